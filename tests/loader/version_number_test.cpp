/*
 * Feeds literal texts to parse_version_number to pin what it accepts and how the parsed results
 * order against each other.
 */
#include "loader/version_number.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

TEST(VersionNumber, ParsesDottedDigits) {
    // Leading zeros go and a suffix starting with - or + is dropped: 007.1 reads back as 7.1,
    // 1.3.0+build7 as 1.3.0.
    const std::pair<const char*, const char*> cases[] = {
        {"2.0.1", "2.0.1"},
        {"10.20.300", "10.20.300"},
        {"2", "2"},
        {"2.0.1-beta", "2.0.1"},
        {"1.3.0+build7", "1.3.0"},
        {"007.1", "7.1"},
        {"999999999.0", "999999999.0"},
    };
    for (const auto& [text, expected] : cases) {
        const auto version = parse_version_number(text);
        ASSERT_TRUE(version) << text;
        EXPECT_EQ(version->text(), expected) << text;
    }
    // A part may have nine digits but not ten, and a trailing space or dot spoils the whole text.
    for (const char* bad : {"", "v2.0.1", "2..1", "2.0.", ".2", "2.0.1 ", "2,0", "1000000000.0", "-beta"}) {
        EXPECT_FALSE(parse_version_number(bad)) << bad;
    }
}

TEST(VersionNumber, ComparesNumericallyPartByPart) {
    struct Case {
        const char* a;
        const char* b;
        int expected;  // sign of a <=> b
    };
    // Missing parts count as zero, so 2.0 equals 2.0.0 but is below 2.0.0.1. 2.0.10 beats 2.0.9,
    // which a plain text comparison would reverse.
    const Case cases[] = {
        {"2.0.1", "2.0.1", 0}, {"2.0.10", "2.0.9", 1}, {"1.10.0", "1.9.9", 1},     {"2.0", "2.0.0", 0},
        {"2.0.0.1", "2.0", 1}, {"1.3.2", "2.0.1", -1}, {"2.0.1-beta", "2.0.1", 0}, {"3", "2.99.99", 1},
    };
    for (const auto& c : cases) {
        const auto a = parse_version_number(c.a);
        const auto b = parse_version_number(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        const auto order = *a <=> *b;
        const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
        EXPECT_EQ(sign, c.expected) << c.a << " vs " << c.b;
    }
}

}  // namespace
}  // namespace vantrell
