#include "loader/json_file.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

using nlohmann::json;

TEST(ParseJsonText, AcceptsOneDocumentAfterAnyNumberOfByteOrderMarks) {
    struct Case {
        const char* name;
        std::string_view text;
        std::optional<json> expected;
    };
    const Case cases[] = {
        {"object", R"({"a": 1})", json{{"a", 1}}},
        {"one byte-order mark", "\xEF\xBB\xBF{\"a\": 1}", json{{"a", 1}}},
        {"three byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF{\"a\": 1}", json{{"a", 1}}},
        {"surrounding white space", " \r\n\t{\"a\": 1}\n\n", json{{"a", 1}}},
        {"non-ASCII string", "{\"a\": \"Gr\xC3\xBCn\"}", json{{"a", "Gr\xC3\xBCn"}}},
        {"top-level array", "[1, 2]", json::array({1, 2})},
        {"top-level string", "\"text\"", json("text")},
        {"empty", "", std::nullopt},
        {"only a byte-order mark", "\xEF\xBB\xBF", std::nullopt},
        {"byte-order mark after white space", " \xEF\xBB\xBF{}", std::nullopt},
        {"half a byte-order mark", "\xEF\xBB{}", std::nullopt},
        {"garbage", "LauncherPath = C:\\Reloaded", std::nullopt},
        {"two documents", "{}{}", std::nullopt},
        {"trailing comma", R"({"a": 1,})", std::nullopt},
        {"comment", "// settings\n{}", std::nullopt},
        {"truncated", R"({"a": )", std::nullopt},
        {"latin-1 text inside a string", "{\"a\": \"Gr\xFCn\"}", std::nullopt},
        {"invalid UTF-8 outside strings", "{\"a\": 1}\xFF", std::nullopt},
        {"UTF-16 text", std::string_view("\xFF\xFE{\0}\0", 6), std::nullopt},
        // A NUL byte is an invalid byte like any other, not the end of the text.
        {"NUL and garbage after the value", std::string_view("{} \0 garbage", 12), std::nullopt},
        {"NUL after the value", std::string_view("{}\0", 3), std::nullopt},
        {"NUL inside the value", std::string_view("{\"a\": \"b\0\"}", 11), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_json_text(c.text), c.expected) << c.name;
}

TEST(ParseJsonText, ALaterDuplicateKeyWins) {
    const auto value = parse_json_text(R"({"LauncherPath": "first", "LauncherPath": "second"})");
    ASSERT_TRUE(value);
    EXPECT_EQ(string_member(*value, "LauncherPath"), "second");
}

TEST(StringMember, OnlyStringMembersOfATopLevelObjectCount) {
    const json object = {{"LauncherPath", "C:\\R\\Reloaded-II.exe"},
                         {"Empty", ""},
                         {"Number", 5},
                         {"Null", nullptr},
                         {"Nested", {{"LauncherPath", "x"}}}};
    EXPECT_EQ(string_member(object, "LauncherPath"), "C:\\R\\Reloaded-II.exe");
    EXPECT_EQ(string_member(object, "Empty"), "");
    EXPECT_EQ(string_member(object, "Number"), std::nullopt);
    EXPECT_EQ(string_member(object, "Null"), std::nullopt);
    EXPECT_EQ(string_member(object, "Nested"), std::nullopt);
    EXPECT_EQ(string_member(object, "Missing"), std::nullopt);
    EXPECT_EQ(string_member(object, "launcherpath"), std::nullopt);  // keys are case-sensitive
    EXPECT_EQ(string_member(json::array({"LauncherPath"}), "LauncherPath"), std::nullopt);
    EXPECT_EQ(string_member(json("LauncherPath"), "LauncherPath"), std::nullopt);
}

TEST(ReadJsonFile, ReadsFilesByTheSameRuleAndFailsQuietly) {
    test::TempDir dir;
    const auto with_marks =
        dir.write("\xE6\x97\xA5\xE6\x9C\xAC/ReloadedII.json", "\xEF\xBB\xBF\xEF\xBB\xBF{\"a\": \"b\"}");
    EXPECT_EQ(read_json_file(with_marks), (json{{"a", "b"}}));
    EXPECT_EQ(read_json_file(dir.write("bad.json", "{\"a\": \"\xE9\"}")), std::nullopt);
    EXPECT_EQ(read_json_file(dir.write("empty.json", "")), std::nullopt);
    EXPECT_EQ(read_json_file(dir / "missing.json"), std::nullopt);
    EXPECT_EQ(read_json_file(dir.make_dir("folder.json")), std::nullopt);
}

TEST(ReadJsonFile, FilesAboveTheLimitAreNotRead) {
    test::TempDir dir;
    const std::string object = "{\"a\": 1}";
    const auto at_limit = dir.write("at.json", std::string(JSON_FILE_MAX_BYTES - object.size(), ' ') + object);
    EXPECT_EQ(read_json_file(at_limit), (json{{"a", 1}}));
    const auto over = dir.write("over.json", std::string(JSON_FILE_MAX_BYTES + 1 - object.size(), ' ') + object);
    EXPECT_EQ(read_json_file(over), std::nullopt);
}

}  // namespace
}  // namespace vantrell
