#pragma once
// Internal to the platform layer: shapes an operating-system message for the status line.

#include <string>

namespace vantrell::platform {

// Drops trailing line breaks, spaces and full stops (Windows messages end in ".\r\n"), so the
// text can be placed inside a sentence; falls back to the number when there is no text.
std::string one_line_message(std::string text, int code);

}  // namespace vantrell::platform
