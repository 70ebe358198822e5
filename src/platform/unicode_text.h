#pragma once
// The program's one UTF-8 decoder and the text helpers built on it: checks of files and of
// environment variables, case-insensitive matching in the loader and the UI's filters, and the
// cleaning of file-dialog output.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

struct DecodedCodePoint {
    char32_t code_point = 0;
    std::size_t length = 0;  // bytes
};

// The code point whose encoding starts at `pos` (inside the text); none when the bytes there are not well-formed
// UTF-8: a stray continuation byte, a lead byte that cannot start a sequence, a sequence cut
// short, an overlong form, a surrogate or a value past U+10FFFF.
std::optional<DecodedCodePoint> decode_utf8_at(std::string_view text, std::size_t pos);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool is_valid_utf8(std::string_view text);

// Lower-cases ASCII and the Latin, Greek, Cyrillic and Armenian letters that have a simple
// lower-case form; everything else, including malformed bytes, is copied unchanged.
std::string to_lower_unicode(std::string_view utf8);

// Well-formed UTF-8: every byte that does not start a well-formed sequence becomes U+FFFD.
std::string replace_invalid_utf8(std::string_view bytes);

}  // namespace vantrell
