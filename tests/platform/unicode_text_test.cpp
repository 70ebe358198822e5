/*
 * Feeds tables of byte strings to four UTF-8 helpers: one decodes a single code point at a given
 * offset, one judges a whole text, one lower-cases and one swaps bad bytes for a replacement
 * character. Each test walks its own table in a loop, and no state passes from row to row or from
 * test to test. Nearly all text beyond ASCII is spelled as byte escapes, so a row shows exactly
 * which bytes go in and which must come out.
 */
#include "platform/unicode_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace vantrell {
namespace {

// The one decoder behind every helper below, at the edges of each length and on the awkward
// inputs: overlong forms, surrogates, values past U+10FFFF, cut-short and stray bytes.
TEST(DecodeUtf8At, DecodesWellFormedSequencesAndRefusesEveryMalformedOne) {
    struct Case {
        const char* name;
        std::string_view text;
        std::size_t pos;
        // Empty means the decoder must refuse the bytes at pos. Otherwise both the code point and
        // the number of bytes it took are compared.
        std::optional<DecodedCodePoint> expected;
    };
    // The rows sit on both sides of each limit: DF BF is U+07FF, the last value two bytes can
    // hold, and E0 A0 80 is U+0800, the first that needs three. E0 80 AF would give 0x2F, which
    // fits in one byte, so it is overlong. F4 90 80 80 would give 0x110000, one past the highest
    // code point. The nul row passes its length, because a string_view made from a plain literal
    // ends at the first zero byte and would be empty.
    const Case cases[] = {
        {"ascii", "a", 0, DecodedCodePoint{U'a', 1}},
        {"nul", std::string_view("\0", 1), 0, DecodedCodePoint{0, 1}},
        {"last one-byte", "\x7F", 0, DecodedCodePoint{0x7F, 1}},
        {"first two-byte", "\xC2\x80", 0, DecodedCodePoint{0x80, 2}},
        {"last two-byte", "\xDF\xBF", 0, DecodedCodePoint{0x7FF, 2}},
        {"first three-byte", "\xE0\xA0\x80", 0, DecodedCodePoint{0x800, 3}},
        {"before the surrogates", "\xED\x9F\xBF", 0, DecodedCodePoint{0xD7FF, 3}},
        {"after the surrogates", "\xEE\x80\x80", 0, DecodedCodePoint{0xE000, 3}},
        {"last three-byte", "\xEF\xBF\xBF", 0, DecodedCodePoint{0xFFFF, 3}},
        {"first four-byte", "\xF0\x90\x80\x80", 0, DecodedCodePoint{0x10000, 4}},
        {"highest code point", "\xF4\x8F\xBF\xBF", 0, DecodedCodePoint{0x10FFFF, 4}},
        {"inside a text", "ab\xE2\x80\xA6", 2, DecodedCodePoint{0x2026, 3}},
        {"overlong nul", "\xC0\x80", 0, std::nullopt},
        {"overlong two-byte", "\xC1\xBF", 0, std::nullopt},
        {"overlong three-byte slash", "\xE0\x80\xAF", 0, std::nullopt},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", 0, std::nullopt},
        {"first surrogate", "\xED\xA0\x80", 0, std::nullopt},
        {"last surrogate", "\xED\xBF\xBF", 0, std::nullopt},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, std::nullopt},
        {"lead byte F5", "\xF5\x80\x80\x80", 0, std::nullopt},
        {"lead byte FF", "\xFF", 0, std::nullopt},
        {"stray continuation byte", "\x80", 0, std::nullopt},
        {"two-byte cut short", "\xC3", 0, std::nullopt},
        {"three-byte cut short", "x\xE6\x97", 1, std::nullopt},
        {"four-byte cut short", "\xF0\x9F\x8E", 0, std::nullopt},
        {"continuation replaced by ascii", "\xE6\x97z", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto decoded = decode_utf8_at(c.text, c.pos);
        // ASSERT, not EXPECT: it leaves the test on a mismatch, so the lines below never
        // dereference an empty expected value.
        ASSERT_EQ(decoded.has_value(), c.expected.has_value()) << c.name;
        // Past the assertion both sides agree, so an empty result here is an expected refusal with
        // nothing more to compare.
        if (!decoded) continue;
        EXPECT_EQ(decoded->code_point, c.expected->code_point) << c.name;
        EXPECT_EQ(decoded->length, c.expected->length) << c.name;
    }
}

TEST(IsValidUtf8, AcceptsWellFormedAndRejectsMalformedText) {
    struct Case {
        const char* name;
        std::string_view text;
        bool valid;
    };
    // One bad sequence anywhere spoils the whole text, as in "a\x80z", where both neighbours are
    // fine. An empty text is valid, a zero byte counts as an ordinary character, and the byte
    // order mark EF BB BF passes as the code point U+FEFF. FC, the Latin-1 ü, can never start a
    // sequence in UTF-8.
    const Case cases[] = {
        {"empty", "", true},
        {"ascii", "granblue_fantasy_relink.exe", true},
        {"two-byte", "Gr\xC3\xBCn", true},
        {"three-byte", "\xE6\x97\xA5\xE6\x9C\xAC", true},
        {"four-byte", "\xF0\x9F\x8E\xB2", true},
        {"byte order mark", "\xEF\xBB\xBF{}", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"nul byte", std::string_view("a\0b", 3), true},
        {"overlong nul", "\xC0\x80", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"truncated at end", "abc\xE6\x97", false},
        {"stray continuation byte", "a\x80z", false},
        {"latin-1 byte", "Gr\xFCn", false},
        {"invalid lead byte", "\xFE", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.name;
}

TEST(ToLowerUnicode, LowerCasesLettersOfCommonScripts) {
    struct Case {
        std::string_view input;
        std::string_view expected;
    };
    // The result may be longer than the input: İ is two bytes (C4 B0) and becomes i plus a
    // combining dot, three bytes (69 CC 87). In the last row the literals are split after \xFF
    // because a hex escape swallows every hex digit that follows, and A and B are hex digits.
    // There the letters between the bad bytes are still lowered.
    const Case cases[] = {
        {"GRANBLUE_FANTASY_RELINK.EXE", "granblue_fantasy_relink.exe"},
        {"C:\\Games\\Granblue Fantasy Relink", "c:\\games\\granblue fantasy relink"},
        {"\xC3\x80\xC3\x89\xC3\x8E\xC3\x95\xC3\x9C", "\xC3\xA0\xC3\xA9\xC3\xAE\xC3\xB5\xC3\xBC"},  // ÀÉÎÕÜ
        {"\xC3\x97\xC3\x9F", "\xC3\x97\xC3\x9F"},                                                  // × ß unchanged
        {"\xC5\x81\xC5\x90\xC5\xB8", "\xC5\x82\xC5\x91\xC3\xBF"},                                  // ŁŐŸ
        {"\xC4\xB0", "i\xCC\x87"},                                                                 // İ
        {"\xCE\xA3\xCE\x91\xCE\x92\xCE\x86", "\xCF\x83\xCE\xB1\xCE\xB2\xCE\xAC"},                  // ΣΑΒΆ
        {"\xD0\x9F\xD0\xA0\xD0\x98\xD0\x81", "\xD0\xBF\xD1\x80\xD0\xB8\xD1\x91"},                  // ПРИЁ
        {"\xEF\xBC\xA7\xEF\xBC\xA2", "\xEF\xBD\x87\xEF\xBD\x82"},                                  // ＧＢ
        {"\xE6\x97\xA5\xE6\x9C\xAC 1-2_3", "\xE6\x97\xA5\xE6\x9C\xAC 1-2_3"},                      // 日本 unchanged
        {"\xFF"
         "AB\xC3",
         "\xFF"
         "ab\xC3"},  // malformed bytes kept
    };
    for (const auto& c : cases) EXPECT_EQ(to_lower_unicode(c.input), c.expected) << c.input;
}

TEST(ReplaceInvalidUtf8, KeepsWellFormedTextAndReplacesEachBadByte) {
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    // Each bad byte turns into its own EF BF BD (U+FFFD), so the text grows: "end" plus two
    // leftover bytes goes from 5 bytes to 9. E9 announces a three-byte sequence, but the t after
    // it is no continuation byte, so only E9 is replaced and the t survives. In the surrogate row
    // ED is refused, which leaves A0 and 80 as strays, hence three replacements.
    const Case cases[] = {
        {"C:/Games/Reloaded-II.exe", "C:/Games/Reloaded-II.exe"},
        {"/home/ren\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac.exe", "/home/ren\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac.exe"},
        {"/x/\xe9t\xe9.exe", "/x/\xef\xbf\xbdt\xef\xbf\xbd.exe"},  // Latin-1 bytes
        {"a\xc0\xafz", "a\xef\xbf\xbd\xef\xbf\xbdz"},              // overlong '/'
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // surrogate
        {"end\xe6\x97", "end\xef\xbf\xbd\xef\xbf\xbd"},            // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(replace_invalid_utf8(c.in), c.out);
}

}  // namespace
}  // namespace vantrell
