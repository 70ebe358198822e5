/*
 * Checks, repairs, lower-cases and converts text, with UTF-8 as the form everything ends up in.
 * Validation, lower-casing and repair walk the text with one strict decoder and differ in what
 * they do at a byte it refuses: stop, copy it, or replace it. Marked text is sorted by its leading
 * bytes; 16- and 32-bit units are then decoded and written out again as UTF-8. No state is kept
 * between calls.
 */
#include "platform/unicode_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vantrell {

// `pos` must be below text.size(), since the lead byte is read before any length check. The
// returned length is what callers advance by; on none they choose their own step.
std::optional<DecodedCodePoint> decode_utf8_at(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) return DecodedCodePoint{lead, 1};

    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        // 80 to C1 cannot start a sequence, and F5 to FF would lie beyond U+10FFFF.
        return std::nullopt;
    }
    // Subtracting keeps the check free of overflow, as pos is below the size.
    if (text.size() - pos < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 is an overlong zero, F4 90 80 80 is
    // 0x110000, and ED A0 80 is the surrogate D800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return DecodedCodePoint{value, length};
}

namespace {

// Expects a code point already checked to be at most 0x10FFFF and no surrogate; nothing is
// verified here. U+00E9 becomes C3 A9.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool in(char32_t cp, char32_t first, char32_t last) { return cp >= first && cp <= last; }
bool even(char32_t cp) { return cp % 2 == 0; }

// Simple lower-case mapping for the scripts a game or folder name is likely to use.
char32_t lower(char32_t cp) {
    if (in(cp, U'A', U'Z')) return cp + 0x20;
    if (cp < 0xC0) return cp;
    // Latin-1 Supplement
    if (in(cp, 0xC0, 0xDE) && cp != 0xD7) return cp + 0x20;
    // Latin Extended-A: mostly upper/lower pairs
    if (in(cp, 0x0100, 0x012F) || in(cp, 0x0132, 0x0137) || in(cp, 0x014A, 0x0177)) return even(cp) ? cp + 1 : cp;
    if (cp == 0x0130) return U'i';
    // In these ranges the capital is the odd one: 0x0139 gives 0x013A, while 0x013A stays.
    if (in(cp, 0x0139, 0x0148) || in(cp, 0x0179, 0x017E)) return even(cp) ? cp : cp + 1;
    if (cp == 0x0178) return 0x00FF;
    // Greek
    if (cp == 0x0386) return 0x03AC;
    if (in(cp, 0x0388, 0x038A)) return cp + 37;
    if (cp == 0x038C) return 0x03CC;
    if (in(cp, 0x038E, 0x038F)) return cp + 63;
    if (in(cp, 0x0391, 0x03A1) || in(cp, 0x03A3, 0x03AB)) return cp + 32;
    // Cyrillic
    if (in(cp, 0x0400, 0x040F)) return cp + 80;
    if (in(cp, 0x0410, 0x042F)) return cp + 32;
    if (in(cp, 0x0460, 0x0481) || in(cp, 0x048A, 0x04BF) || in(cp, 0x04D0, 0x052F)) return even(cp) ? cp + 1 : cp;
    if (cp == 0x04C0) return 0x04CF;
    // Odd capitals again, unlike the Cyrillic pairs above: 0x04C1 gives 0x04C2.
    if (in(cp, 0x04C1, 0x04CE)) return even(cp) ? cp : cp + 1;
    // Armenian
    if (in(cp, 0x0531, 0x0556)) return cp + 48;
    // Latin Extended Additional (Vietnamese and others)
    if (in(cp, 0x1E00, 0x1E95) || in(cp, 0x1EA0, 0x1EFF)) return even(cp) ? cp + 1 : cp;
    if (cp == 0x1E9E) return 0x00DF;
    // Letter-like symbols that are plain letters in disguise
    if (cp == 0x2126) return 0x03C9;
    if (cp == 0x212A) return U'k';
    if (cp == 0x212B) return 0x00E5;
    // Fullwidth Latin
    if (in(cp, 0xFF21, 0xFF3A)) return cp + 32;
    return cp;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const auto decoded = decode_utf8_at(text, pos);
        if (!decoded) return false;
        pos += decoded->length;
    }
    return true;
}

// The result can differ in length from the input, so byte offsets do not carry over: the Kelvin
// sign shrinks from three bytes to one, and U+0130 grows from two to three.
std::string to_lower_unicode(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto decoded = decode_utf8_at(utf8, pos);
        if (!decoded) {
            // An undecodable byte is kept as it is, and decoding resumes at the next one.
            out += utf8[pos++];
            continue;
        }
        if (decoded->code_point == 0x0130) {
            // Full lower-casing of dotted capital I keeps the dot as a combining mark.
            out += "i\xCC\x87";
        } else {
            append_utf8(out, lower(decoded->code_point));
        }
        pos += decoded->length;
    }
    return out;
}

std::string replace_invalid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (const auto decoded = decode_utf8_at(bytes, pos)) {
            out.append(bytes.substr(pos, decoded->length));
            pos += decoded->length;
        } else {
            // One U+FFFD for each refused byte, not for each broken sequence: a cut-off E2 82
            // gives two, so the output can outgrow the reserved size.
            out += "\xEF\xBF\xBD";
            ++pos;
        }
    }
    return out;
}

std::string_view encoding_name(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Marked: return "UTF-8";
    case TextEncoding::Utf16Le: return "UTF-16 LE";
    case TextEncoding::Utf16Be: return "UTF-16 BE";
    case TextEncoding::Utf32Le: return "UTF-32 LE";
    case TextEncoding::Utf32Be: return "UTF-32 BE";
    }
    return "UTF-8";
}

namespace {

bool is_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Code units of `width` bytes (2 or 4) in either byte order, as UTF-8; none when malformed.
std::optional<std::string> utf8_from_units(std::string_view bytes, std::size_t width, bool big_endian) {
    if (bytes.size() % width != 0) return std::nullopt;
    const auto unit_at = [&](std::size_t pos) {
        char32_t unit = 0;
        for (std::size_t i = 0; i < width; ++i) {
            // The most significant byte is taken first in either order: little-endian AC 20 reads
            // 20, then AC, giving 0x20AC.
            const auto byte = static_cast<std::uint8_t>(bytes[pos + (big_endian ? i : width - 1 - i)]);
            unit = (unit << 8) | byte;
        }
        return unit;
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size(); pos += width) {
        char32_t cp = unit_at(pos);
        if (width == 2 && cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate takes the low one after it.
            if (pos + 2 >= bytes.size()) return std::nullopt;
            const char32_t low = unit_at(pos + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low half; the loop's own step then moves past the high one.
            pos += 2;
        } else if (is_surrogate(cp) || cp > 0x10FFFF) {
            // Reached by a low surrogate without a high one before it, by any surrogate in 32-bit
            // units, and by values past U+10FFFF.
            return std::nullopt;
        }
        append_utf8(out, cp);
    }
    return out;
}

}  // namespace

// The mark is not part of the returned text. Malformed content still reports the encoding its mark
// named, with no text; unmarked input is taken as UTF-8, and empty input gives empty text.
MarkedText decode_marked_text(std::string_view bytes) {
    const auto marked = [&](std::string_view mark) { return bytes.starts_with(mark); };
    using namespace std::string_view_literals;
    // The longer marks first: FF FE 00 00 is UTF-32, not UTF-16 followed by U+0000.
    if (marked("\xFF\xFE\0\0"sv)) return {TextEncoding::Utf32Le, utf8_from_units(bytes.substr(4), 4, false)};
    // The sv suffix keeps the zero bytes; as a plain C string this mark would be empty and match
    // every input.
    if (marked("\0\0\xFE\xFF"sv)) return {TextEncoding::Utf32Be, utf8_from_units(bytes.substr(4), 4, true)};
    if (marked("\xFF\xFE"sv)) return {TextEncoding::Utf16Le, utf8_from_units(bytes.substr(2), 2, false)};
    if (marked("\xFE\xFF"sv)) return {TextEncoding::Utf16Be, utf8_from_units(bytes.substr(2), 2, true)};
    TextEncoding encoding = TextEncoding::Utf8;
    if (marked("\xEF\xBB\xBF"sv)) {
        encoding = TextEncoding::Utf8Marked;
        bytes.remove_prefix(3);
    }
    if (!is_valid_utf8(bytes)) return {encoding, std::nullopt};
    return {encoding, std::string(bytes)};
}

// Bytes outside A to Z must match exactly, so accented letters differ by case here. Passing both
// ends makes texts of different lengths unequal instead of reading past the shorter one.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace vantrell
