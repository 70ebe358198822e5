#pragma once
// The sentences about the window: why it cannot open and what to do, and the run log's line for
// an error the window system reported.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrell {

enum class WindowFailure : std::uint8_t {
    NoDesktop,     // the window system could not be started
    NoOpenGl3,     // the driver offers no OpenGL 3.0
    CreateFailed,  // the window or its OpenGL context could not be made otherwise
    DrawFailed,    // the drawing backends could not start
};

// system_text: the window system's own words, empty when it gave none.
std::string window_failure_sentence(WindowFailure failure, std::string_view system_text);

// "GLFW error: <its words>"
std::string window_system_error_line(std::string_view system_text);

}  // namespace vantrell
