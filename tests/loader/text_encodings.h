#pragma once
// A UTF-8 text as other programs save it: with a UTF-8 byte-order mark, or as UTF-16 in either
// byte order with its mark (Notepad's "Unicode" is UTF-16 LE). Written here, apart from the
// program's decoder, so tests compare with bytes made another way.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrell::test {

enum class Saved { Utf8, Utf8Marked, Utf16LeMarked, Utf16BeMarked };

inline const char* saved_name(Saved saved) {
    switch (saved) {
    case Saved::Utf8: return "UTF-8";
    case Saved::Utf8Marked: return "UTF-8 with BOM";
    case Saved::Utf16LeMarked: return "UTF-16 LE with BOM";
    case Saved::Utf16BeMarked: return "UTF-16 BE with BOM";
    }
    return "?";
}

inline constexpr Saved ALL_SAVED[] = {Saved::Utf8, Saved::Utf8Marked, Saved::Utf16LeMarked, Saved::Utf16BeMarked};

// The code points of well-formed UTF-8 text (the tests' own texts).
inline std::u32string code_points(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<std::uint8_t>(utf8[i]);
        const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? byte : byte & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3F);
        out += cp;
        i += length;
    }
    return out;
}

inline std::string utf16_bytes(std::string_view utf8, bool big_endian) {
    std::string out;
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += big_endian ? high : low;
        out += big_endian ? low : high;
    };
    unit(0xFEFF);
    for (const char32_t cp : code_points(utf8)) {
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

inline std::string saved_as(std::string_view utf8, Saved saved) {
    switch (saved) {
    case Saved::Utf8: return std::string(utf8);
    case Saved::Utf8Marked: return "\xEF\xBB\xBF" + std::string(utf8);
    case Saved::Utf16LeMarked: return utf16_bytes(utf8, false);
    case Saved::Utf16BeMarked: return utf16_bytes(utf8, true);
    }
    return std::string(utf8);
}

}  // namespace vantrell::test
