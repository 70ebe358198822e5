/*
 * Checks strict JSON reading in layers. parse_json_text gives a value or nothing,
 * parse_json_document adds the kind of fault, its place and a message, and read_json_file applies
 * the same rule to a file up to a size limit. string_member then takes a text out of a parsed
 * value. Most tests run a table of inputs, with as much weight on what must be refused as on what
 * is accepted.
 */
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
    // Marks count only at the very start, so one after a space is refused, and so is half a mark.
    // The NUL cases pass their length, since a view made from a plain literal would end at the
    // first NUL: "{} \0 garbage" is 12 bytes, counting the NUL as one.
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
        // A NUL byte is an invalid byte like any other, not the end of the text.
        {"NUL and garbage after the value", std::string_view("{} \0 garbage", 12), std::nullopt},
        {"NUL after the value", std::string_view("{}\0", 3), std::nullopt},
        {"NUL inside the value", std::string_view("{\"a\": \"b\0\"}", 11), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_json_text(c.text), c.expected) << c.name;
}

// A byte-order mark picks the encoding, as .NET's StreamReader does; the text must be
// well-formed in it.
TEST(ParseJsonText, AByteOrderMarkPicksTheEncoding) {
    using namespace std::string_view_literals;
    // The sv literals used here keep the NUL bytes that UTF-16 and UTF-32 text is full of.
    struct Case {
        const char* name;
        std::string_view text;
        std::optional<json> expected;
        std::string_view problem;  // when refused
    };
    // {"a": "é😀"} in each encoding: é is U+00E9, 😀 U+1F600 (a surrogate pair in UTF-16).
    const json value = {{"a", "\xC3\xA9\xF0\x9F\x98\x80"}};
    // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00, stored little-endian as 3D
    // D8 00 DE. The UTF-32 LE mark FF FE 00 00 begins with the UTF-16 LE mark FF FE, so the longer
    // one has to be recognised first. The bytes 00 00 11 00 make 0x110000, one past the last code
    // point. A second mark after the first is skipped in UTF-16 as well.
    const Case cases[] = {
        {"UTF-16 LE", "\xFF\xFE{\0\"\0a\0\"\0:\0\"\0\xE9\0\x3D\xD8\x00\xDE\"\0}\0"sv, value, {}},
        {"UTF-16 BE", "\xFE\xFF\0{\0\"\0a\0\"\0:\0\"\0\xE9\xD8\x3D\xDE\x00\0\"\0}"sv, value, {}},
        {"UTF-32 LE", "\xFF\xFE\0\0{\0\0\0}\0\0\0"sv, json::object(), {}},
        {"UTF-32 BE", "\0\0\xFE\xFF\0\0\0{\0\0\0}"sv, json::object(), {}},
        {"UTF-16 LE, then a UTF-8 mark's character", "\xFF\xFE\xFF\xFE{\0}\0"sv, json::object(), {}},
        {"UTF-16 LE, a high surrogate alone", "\xFF\xFE{\0\"\0a\0\"\0:\0\"\0\x3D\xD8\"\0}\0"sv, std::nullopt,
         "it is not UTF-16 LE text"},
        {"UTF-16 BE, a low surrogate first", "\xFE\xFF\0[\0\"\xDE\x00\xD8\x3D\0\"\0]"sv, std::nullopt,
         "it is not UTF-16 BE text"},
        {"UTF-16 LE, an odd byte at the end", "\xFF\xFE{\0}\0\n"sv, std::nullopt, "it is not UTF-16 LE text"},
        {"UTF-32 LE, past U+10FFFF", "\xFF\xFE\0\0\0\0\x11\0"sv, std::nullopt, "it is not UTF-32 LE text"},
        {"UTF-8 mark, then Latin-1", "\xEF\xBB\xBF{\"a\": \"\xE9\"}"sv, std::nullopt, "it is not UTF-8 text"},
    };
    for (const auto& c : cases) {
        const JsonParse parse = parse_json_document(c.text);
        EXPECT_EQ(parse.value, c.expected) << c.name;
        EXPECT_EQ(parse.problem, c.problem) << c.name;
        // Text that is malformed in its encoding counts as NotText, apart from the NotJson of a
        // syntax error.
        EXPECT_EQ(parse.fault, c.expected ? JsonTextFault::None : JsonTextFault::NotText) << c.name;
    }
}

// Where the parser stopped, as an editor counts lines and characters, and its reason apart.
TEST(ParseJsonText, SaysWhereAndWhyTheTextIsNotJson) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
        std::size_t column;
        std::string_view reason_starts;
    };
    std::string deep;
    for (std::size_t i = 0; i <= JSON_MAX_DEPTH; ++i) deep += i == 40 ? "[\n" : "[";
    // The brackets are all closed, so depth is the only thing wrong with this text.
    deep += std::string(JSON_MAX_DEPTH + 1, ']');
    const Case cases[] = {
        {"trailing comma", "{\n  \"a\": 1,\n}", 3, 1, "syntax error while parsing object key - unexpected '}'"},
        {"comment", "{\n  // the launcher\n  \"a\": 1\n}", 2, 3, "syntax error while parsing object key"},
        {"cut short inside a text", "{\n  \"a\": \"Z:\\\\ho", 2, 15,
         "syntax error while parsing value - invalid string"},
        {"cut short after a member", "{\n  \"a\": 1,\n", 3, 1,
         "syntax error while parsing object key - unexpected end"},
        {"empty", "", 1, 1, "syntax error while parsing value - unexpected end of input"},
        // Columns count characters: the fault is the 9th, the 10th byte.
        {"after a two-byte letter", "{\"\xC3\xA9\": 1,}", 1, 9, "syntax error while parsing object key"},
        {"a NUL byte", std::string("{\n}\0", 4), 2, 2, "a NUL byte"},
        {"nested too deeply", deep, 2, JSON_MAX_DEPTH - 40, "nested more than 64 levels deep"},
    };
    for (const auto& c : cases) {
        const JsonParse parse = parse_json_document(c.text);
        EXPECT_FALSE(parse.value) << c.name;
        EXPECT_EQ(parse.fault, JsonTextFault::NotJson) << c.name;
        EXPECT_EQ(parse.line, c.line) << c.name;
        EXPECT_EQ(parse.column, c.column) << c.name;
        // Only the start is compared, so the rest of the parser's wording may vary.
        EXPECT_TRUE(parse.reason.starts_with(c.reason_starts)) << c.name << ": " << parse.reason;
        EXPECT_EQ(parse.problem,
                  "line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": " + parse.reason)
            << c.name;
    }
    // One bracket less at each end leaves exactly 64 levels, which must still be accepted.
    deep.erase(0, 1);
    deep.pop_back();
    EXPECT_TRUE(parse_json_document(deep).value) << "the deepest nesting allowed";
}

TEST(ParseJsonText, ALaterDuplicateKeyWins) {
    // The JSON standard leaves the meaning of repeated keys open, so the choice is pinned down
    // here.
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
    // An empty text is still a text and differs from a missing member; whether it is usable is
    // left to the caller.
    EXPECT_EQ(string_member(object, "Empty"), "");
    EXPECT_EQ(string_member(object, "Number"), std::nullopt);
    EXPECT_EQ(string_member(object, "Null"), std::nullopt);
    // The member is an object, and the text inside it is not searched for.
    EXPECT_EQ(string_member(object, "Nested"), std::nullopt);
    EXPECT_EQ(string_member(object, "Missing"), std::nullopt);
    EXPECT_EQ(string_member(object, "launcherpath"), std::nullopt);  // keys are case-sensitive
    // An array that contains the word and a bare string equal to it have no members, so both give
    // nothing.
    EXPECT_EQ(string_member(json::array({"LauncherPath"}), "LauncherPath"), std::nullopt);
    EXPECT_EQ(string_member(json("LauncherPath"), "LauncherPath"), std::nullopt);
}

TEST(ReadJsonFile, ReadsFilesByTheSameRuleAndFailsQuietly) {
    test::TempDir dir;
    // The folder name is not ASCII, so the path has to keep its characters on the way to the file
    // system.
    const auto with_marks =
        dir.write("\xE6\x97\xA5\xE6\x9C\xAC/ReloadedII.json", "\xEF\xBB\xBF\xEF\xBB\xBF{\"a\": \"b\"}");
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(read_json_file(with_marks), (json{{"a", "b"}}));
    EXPECT_EQ(read_json_file(dir.write("bad.json", "{\"a\": \"\xE9\"}")), std::nullopt);
    EXPECT_EQ(read_json_file(dir.write("empty.json", "")), std::nullopt);
    EXPECT_EQ(read_json_file(dir / "missing.json"), std::nullopt);
    // A folder in place of a file gives nothing, just like a missing file, and must not throw.
    EXPECT_EQ(read_json_file(dir.make_dir("folder.json")), std::nullopt);
}

TEST(ReadJsonFile, FilesAboveTheLimitAreNotRead) {
    test::TempDir dir;
    const std::string object = "{\"a\": 1}";
    // The object is 8 bytes long, so the leading spaces bring the file to exactly the limit. White
    // space before a value is valid JSON, so size alone can make the difference.
    const auto at_limit = dir.write("at.json", std::string(JSON_FILE_MAX_BYTES - object.size(), ' ') + object);
    EXPECT_EQ(read_json_file(at_limit), (json{{"a", 1}}));
    // One space more puts the same valid text a single byte over the limit.
    const auto over = dir.write("over.json", std::string(JSON_FILE_MAX_BYTES + 1 - object.size(), ' ') + object);
    EXPECT_EQ(read_json_file(over), std::nullopt);
}

}  // namespace
}  // namespace vantrell
