// The sentences a player reads when the window cannot open.

#include "app/words.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

// Each failure has its own sentence, with the system's message in brackets and the next step for
// the player after it.
TEST(WindowSentences, SayWhatIsMissingAndWhatToDo) {
    struct Case {
        WindowFailure failure;
        // May be empty, as for DrawFailed, and then the brackets are left out as well.
        std::string_view system_text;
        std::string expected;
    };
    // The first NoOpenGl3 message ends in a full stop, which is dropped so that the sentence reads
    // "available)." and not "available.).". The second has none and is shown whole.
    const Case cases[] = {
        {WindowFailure::NoDesktop, "X11: The DISPLAY environment variable is missing",
         "Vantrell could not open a window: no desktop to show it on was found (X11: The DISPLAY environment "
         "variable is missing). Start Vantrell from the desktop, or run \"Vantrell --apply\" to apply the saved picks "
         "without a window (\"Vantrell --remove\" takes its tables out)."},
        {WindowFailure::NoOpenGl3, "WGL: OpenGL version 3.0 is not available.",
         "Vantrell needs OpenGL 3.0, which the graphics driver does not provide (WGL: OpenGL version 3.0 is not "
         "available). Install or update the graphics driver of this computer."},
        {WindowFailure::NoOpenGl3, "GLX: No GLXFBConfigs returned",
         "Vantrell needs OpenGL 3.0, which the graphics driver does not provide (GLX: No GLXFBConfigs returned). "
         "Install or update the graphics driver of this computer."},
        {WindowFailure::CreateFailed, "Win32: Failed to register window class",
         "Vantrell could not create its window with OpenGL 3.0 (Win32: Failed to register window class). Install "
         "or update the graphics driver of this computer."},
        {WindowFailure::DrawFailed, "",
         "Vantrell could not draw in its window with OpenGL 3.0. Install or update the graphics driver of this "
         "computer."},
    };
    for (const Case& c : cases) EXPECT_EQ(window_failure_sentence(c.failure, c.system_text), c.expected);
    // This line is the plain form: a fixed prefix and the system's message unchanged, with no
    // advice.
    EXPECT_EQ(window_system_error_line("X11: Failed to open display"), "GLFW error: X11: Failed to open display");
}

}  // namespace
}  // namespace vantrell
