#pragma once
// Internal to the platform layer on Windows: UTF-8 text to the UTF-16 that wide Win32 calls take,
// and back. The one place that converts between the two.
#ifdef _WIN32

#include <optional>
#include <string>
#include <string_view>

namespace vantrell::platform {

// Malformed bytes become U+FFFD rather than failing: a path that cannot be converted then
// simply names nothing.
std::wstring wide_from_utf8(std::string_view text);

// How unpaired surrogates (possible in file names and the registry) are taken.
enum class Surrogates { Replace, Refuse };

// Replace gives U+FFFD for each; Refuse gives none for the whole text.
std::optional<std::string> utf8_from_wide(std::wstring_view wide, Surrogates surrogates);

}  // namespace vantrell::platform

#endif
