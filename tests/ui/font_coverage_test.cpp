// Every character the program's texts use has a glyph in every font of the window: the fonts bake
// only the ranges those texts need, and the characters are taken here from the sources
// themselves (every string literal under src/), not from those ranges.

#include "platform/unicode_text.h"
#include "ui/prebuilt_fonts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace vantrell::ui {
namespace font_coverage {

// The characters above ASCII in the string literals of one source file: written as themselves or
// as \u and \U escapes. Comments and character literals are skipped; \x escapes are bytes of
// encodings the program reads, not text it shows.
void collect_literal_characters(const std::string& source, std::set<char32_t>& out) {
    std::size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            if (i != std::string::npos) i += 2;
        } else if (c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(source[i - 1])) &&
                   std::isalnum(static_cast<unsigned char>(source[i + 1])) && source[i + 2] != '\'') {
            ++i;                 // a digit separator
        } else if (c == '\'') {  // a character literal
            for (++i; i < source.size() && source[i] != '\''; ++i) {
                if (source[i] == '\\') ++i;
            }
            ++i;
        } else if (c == '"') {
            for (++i; i < source.size() && source[i] != '"';) {
                if (source[i] == '\\' && (source[i + 1] == 'u' || source[i + 1] == 'U')) {
                    const std::size_t digits = source[i + 1] == 'u' ? 4 : 8;
                    out.insert(static_cast<char32_t>(std::stoul(source.substr(i + 2, digits), nullptr, 16)));
                    i += 2 + digits;
                } else if (source[i] == '\\') {
                    i += 2;
                } else if (static_cast<unsigned char>(source[i]) >= 0x80) {
                    // Malformed bytes would show as the replacement character.
                    const std::optional<DecodedCodePoint> decoded = decode_utf8_at(source, i);
                    out.insert(decoded ? decoded->code_point : U'\uFFFD');
                    i += decoded ? decoded->length : 1;
                } else {
                    ++i;
                }
            }
            ++i;
        } else {
            ++i;
        }
        if (i == std::string::npos) break;
    }
}

std::set<char32_t> program_text_characters(std::size_t& files) {
    std::set<char32_t> found;
    files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VANTRELL_SOURCE_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        collect_literal_characters(source, found);
        ++files;
    }
    return found;
}

TEST(WindowFonts, EveryCharacterOfTheProgramsTextsHasAGlyphInEveryFont) {
    std::size_t files = 0;
    std::set<char32_t> characters = program_text_characters(files);
    ASSERT_GT(files, 50u);
    // The scan finds what the texts are known to use, so an empty set is no pass.
    EXPECT_TRUE(characters.count(U'\u2014')) << "the dash";
    EXPECT_TRUE(characters.count(U'\u2026')) << "the ellipsis";
    for (char32_t c = 0x20; c < 0x7F; ++c) characters.insert(c);

    const BakedFonts baked = window_fonts(1.0f);
    const struct {
        const char* role;
        const ImFont* font;
    } fonts[] = {
        {"body", baked.fonts.body},       {"strong", baked.fonts.strong},   {"heading", baked.fonts.heading},
        {"section", baked.fonts.section}, {"summary", baked.fonts.summary}, {"note", baked.fonts.note},
        {"mono", baked.fonts.mono},
    };
    for (const auto& f : fonts) {
        ASSERT_NE(f.font, nullptr) << f.role;
        for (char32_t c : characters) {
            EXPECT_NE(f.font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                << f.role << " has no glyph for U+" << std::hex << static_cast<std::uint32_t>(c);
        }
    }
}

// The scan itself, on a small source: what counts as shown text and what does not.
TEST(WindowFonts, TheSourceScanFindsTheCharactersOfStringLiteralsOnly) {
    const struct {
        const char* source;
        std::set<char32_t> expected;
    } cases[] = {
        {"auto a = \"caf\xC3\xA9 \\u2026\";", {U'\u00E9', U'\u2026'}},
        {"// \xC3\xA9 in a comment\n/* \xE2\x80\x94 */ auto b = \"plain\";", {}},
        {"auto c = U'\\u00D7'; auto d = \"\\xEF\\xBB\\xBF\";", {}},
        {"auto e = \"a \\\" quote \xE2\x80\x94 then\"; int f = 1'000;", {U'\u2014'}},
        {"auto g = \"\\U0001F600\";", {U'\U0001F600'}},
    };
    for (const auto& c : cases) {
        std::set<char32_t> found;
        collect_literal_characters(c.source, found);
        EXPECT_EQ(found, c.expected) << c.source;
    }
}

}  // namespace font_coverage
}  // namespace vantrell::ui
