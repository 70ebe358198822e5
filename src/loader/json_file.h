#pragma once
// JSON files from outside the program (Reloaded-II's settings, an application's or a mod's
// manifest) and the program's own JSON files, read by one rule: the text is decoded as its
// byte-order mark says (UTF-8 without one, UTF-16 or UTF-32 with one, as .NET reads files), then
// parsed as one strict JSON document (no comments, no trailing commas).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// Longest JSON file read (Reloaded-II's configuration, an application's or a mod's): real ones are
// a few kilobytes, and anything this large is not one of them.
inline constexpr std::uint64_t JSON_FILE_MAX_BYTES = 1 << 20;

// Deepest nesting read, as .NET's JSON reader allows by default: a deeper document is refused
// rather than walked.
inline constexpr std::size_t JSON_MAX_DEPTH = 64;

// Why a text is not one JSON document.
enum class JsonTextFault : std::uint8_t {
    None,
    NotText,  // not well-formed in the encoding its byte-order mark names (or UTF-8 without one)
    NotJson,  // the parser stopped: at `line`, `column` for `reason`
};

struct JsonParse {
    std::optional<nlohmann::json> value;
    // Set exactly when there is no value: the position and reason in words ("line 3, column 5:
    // syntax error while parsing object - unexpected ','...", "it is not UTF-16 LE text").
    std::string problem;
    JsonTextFault fault = JsonTextFault::None;
    std::size_t line = 0;  // NotJson: where the parser stopped, from 1 (0 when it gave no place)
    std::size_t column = 0;
    std::string reason{};  // NotJson: the parser's reason without its position; NotText: the encoding's name
};

// Decodes as the byte-order mark says, drops leading U+FEFF characters (some tools stack several
// marks) and parses one JSON document, all of the text: a NUL byte is an invalid byte like any
// other, not the end of the text.
JsonParse parse_json_document(std::string_view text);

// The same rule, without the reason.
std::optional<nlohmann::json> parse_json_text(std::string_view text);

// Why a JSON file gave nothing.
enum class JsonFileFault : std::uint8_t {
    None,
    Missing,      // no such file
    Unreadable,   // the system refused or failed to read it, or it is not a regular file
    TooLarge,     // larger than JSON_FILE_MAX_BYTES
    NotText,      // see JsonTextFault
    NotJson,      // see JsonTextFault
    WrongMember,  // JSON, but `member` is not of the type the reading program takes (`expected`);
                  // an empty `member`: the document is not an object
};

// The JSON types a member can be expected to have. A .NET program reading the file into typed
// fields fails on any other type; null is taken for the types that allow it.
enum class JsonMemberType : std::uint8_t {
    Object,      // or null
    Text,        // or null
    TextList,    // an array of texts (or nulls), or null
    Flag,        // true or false
    FlagOrNull,  // true, false or null
};

struct JsonFileProblem {
    JsonFileFault fault = JsonFileFault::None;
    std::string file{};    // the file, UTF-8
    std::size_t line = 0;  // NotJson: where the parser stopped, from 1 (0 when it gave no place)
    std::size_t column = 0;
    std::string reason{};  // NotJson: the parser's reason; NotText: the encoding the mark names ("UTF-16 LE")
    std::string member{};  // WrongMember: the member's name; empty when the document is not an object
    JsonMemberType expected = JsonMemberType::Object;  // WrongMember: the type it should have

    bool operator==(const JsonFileProblem&) const = default;
};

// A whole file of at most JSON_FILE_MAX_BYTES read by parse_json_document's rule; none when it
// cannot be read or parsed.
std::optional<nlohmann::json> read_json_file(const std::filesystem::path& path);

// What parse_json_document's result says about a file's text, for a JsonFileProblem.
JsonFileProblem text_problem(const JsonParse& parse, const std::filesystem::path& file);

// The members a reader takes, by name (exact, case included) and type.
struct JsonMemberRule {
    std::string_view name;
    JsonMemberType type;
};

// The first of these members present with another type, as a WrongMember problem (without the
// file); none when all are right. A value that is not an object is a WrongMember with no member.
std::optional<JsonFileProblem> wrong_member(const nlohmann::json& value, std::span<const JsonMemberRule> rules);

// A member of a top-level object when it is a string; none otherwise.
std::optional<std::string> string_member(const nlohmann::json& value, std::string_view key);

// The same, but an empty string counts as none: a folder or program named "" names nothing.
std::optional<std::string> named_member(const nlohmann::json& value, std::string_view key);

// The strings of an array member, in order (nulls and other values left out); none when the member
// is not an array.
std::optional<std::vector<std::string>> string_list_member(const nlohmann::json& value, std::string_view key);

}  // namespace vantrell
