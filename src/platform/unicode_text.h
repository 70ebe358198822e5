#pragma once
// Small UTF-8 text helpers shared by the loader (case-insensitive matching) and the UI filters.

#include <string>
#include <string_view>

namespace vantrell {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool is_valid_utf8(std::string_view text);

// Lower-cases ASCII and the Latin, Greek, Cyrillic and Armenian letters that have a simple
// lower-case form; everything else, including malformed bytes, is copied unchanged.
std::string to_lower_unicode(std::string_view utf8);

}  // namespace vantrell
