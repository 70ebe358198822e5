// The sentences a player reads when the window cannot open.

#include "ui/window_failure.h"

#include <gtest/gtest.h>

namespace vantrell::ui {
namespace {

TEST(WindowFailure, SaysWhatIsMissingAndWhatToDo) {
    struct Case {
        WindowStep step;
        int glfw_error;
        std::string_view glfw_text;
        std::string expected;
    };
    // GLFW's codes: 0x10006 no OpenGL at all, 0x10007 not the version asked for, 0x10008 the
    // window system refused.
    const Case cases[] = {
        {WindowStep::StartWindowSystem, 0x10008, "X11: The DISPLAY environment variable is missing",
         "Vantrell could not open a window: no desktop to show it on was found (X11: The DISPLAY environment "
         "variable is missing). Start Vantrell from the desktop, or run \"Vantrell --apply\" to apply the saved picks "
         "without a window."},
        {WindowStep::CreateWindow, 0x10007, "WGL: OpenGL version 3.0 is not available.",
         "Vantrell needs OpenGL 3.0, which the graphics driver does not provide (WGL: OpenGL version 3.0 is not "
         "available). Install or update the graphics driver of this computer."},
        {WindowStep::CreateWindow, 0x10006, "GLX: No GLXFBConfigs returned",
         "Vantrell needs OpenGL 3.0, which the graphics driver does not provide (GLX: No GLXFBConfigs returned). "
         "Install or update the graphics driver of this computer."},
        {WindowStep::CreateWindow, 0x10008, "Win32: Failed to register window class",
         "Vantrell could not create its window with OpenGL 3.0 (Win32: Failed to register window class). Install "
         "or update the graphics driver of this computer."},
        {WindowStep::StartDrawing, 0, "",
         "Vantrell could not draw in its window with OpenGL 3.0. Install or update the graphics driver of this "
         "computer."},
    };
    for (const Case& c : cases) EXPECT_EQ(window_failure_message(c.step, c.glfw_error, c.glfw_text), c.expected);
}

}  // namespace
}  // namespace vantrell::ui
