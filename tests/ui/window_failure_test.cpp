// Which failure a step and GLFW's error code stand for; the sentences are the app's.

#include "ui/window_failure.h"

#include <gtest/gtest.h>

namespace vantrell::ui {
namespace {

TEST(WindowFailure, TheStepAndGlfwsCodeTellWhatIsMissing) {
    struct Case {
        WindowStep step;
        int glfw_error;
        WindowFailure expected;
    };
    // GLFW's codes: 0x10006 no OpenGL at all, 0x10007 not the version asked for, 0x10008 the
    // window system refused.
    const Case cases[] = {
        {WindowStep::StartWindowSystem, 0x10008, WindowFailure::NoDesktop},
        {WindowStep::StartWindowSystem, 0, WindowFailure::NoDesktop},
        {WindowStep::CreateWindow, 0x10007, WindowFailure::NoOpenGl3},
        {WindowStep::CreateWindow, 0x10006, WindowFailure::NoOpenGl3},
        {WindowStep::CreateWindow, 0x10008, WindowFailure::CreateFailed},
        {WindowStep::CreateWindow, 0, WindowFailure::CreateFailed},
        {WindowStep::StartDrawing, 0, WindowFailure::DrawFailed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window_failure(c.step, c.glfw_error), c.expected) << static_cast<int>(c.step) << ", " << c.glfw_error;
    }
}

}  // namespace
}  // namespace vantrell::ui
