#pragma once
// The program's one UTF-8 decoder and the text helpers built on it: checks of files and of
// environment variables, case-insensitive matching in the loader and the UI's filters, and the
// cleaning of file-dialog output.

#include <cstddef>
#include <cstdint>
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

// True when the two are equal but for the case of ASCII letters, as file names on Windows compare.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

// Well-formed UTF-8: every byte that does not start a well-formed sequence becomes U+FFFD.
std::string replace_invalid_utf8(std::string_view bytes);

// How a text file is encoded, as its byte-order mark says. The rule of .NET's StreamReader, which
// Reloaded-II reads its files with (a file saved as "Unicode" in Notepad is UTF-16 LE with a mark):
// EF BB BF is UTF-8, FF FE 00 00 UTF-32 LE, FF FE UTF-16 LE, FE FF UTF-16 BE, 00 00 FE FF UTF-32 BE,
// and no mark is UTF-8.
enum class TextEncoding : std::uint8_t { Utf8, Utf8Marked, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

// "UTF-8", "UTF-16 LE", ...
std::string_view encoding_name(TextEncoding encoding);

struct MarkedText {
    TextEncoding encoding = TextEncoding::Utf8;
    // The text after its mark, as UTF-8; none when the bytes are not well-formed in that encoding
    // (a malformed UTF-8 sequence, an unpaired surrogate, a code unit cut short, a value past U+10FFFF).
    std::optional<std::string> utf8;
};

// The one place a file's text is turned into UTF-8 whatever its mark. A UTF-8 text comes back as
// it is, its mark removed.
MarkedText decode_marked_text(std::string_view bytes);

}  // namespace vantrell
