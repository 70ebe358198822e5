#include "platform/unicode_text.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

TEST(IsValidUtf8, AcceptsWellFormedAndRejectsMalformedText) {
    struct Case {
        const char* name;
        std::string_view text;
        bool valid;
    };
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

}  // namespace
}  // namespace vantrell
