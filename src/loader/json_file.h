#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

// Longest JSON file read (Reloaded-II's configuration, an application's or a mod's): real ones are
// a few kilobytes, and anything this large is not one of them.
inline constexpr std::uint64_t JSON_FILE_MAX_BYTES = 1 << 20;

// Reads a whole UTF-8 file, drops leading U+FEFF characters and parses one JSON document.
// Any failure (missing, unreadable, not a regular file, larger than JSON_FILE_MAX_BYTES, not
// UTF-8, not JSON) gives no value.
std::optional<nlohmann::json> read_json_file(const std::filesystem::path& path);

// The same rule over text already in memory, all of it: a NUL byte is an invalid byte like any
// other, not the end of the text.
std::optional<nlohmann::json> parse_json_text(std::string_view text);

// The same rule, saying why the text is not one JSON document: the parser's position and reason
// in words ("line 3, column 5: syntax error while parsing object - unexpected ','...").
struct JsonParse {
    std::optional<nlohmann::json> value;
    std::string problem;  // set exactly when there is no value
};
JsonParse parse_json_document(std::string_view text);

// A member of a top-level object when it is a string; none otherwise.
std::optional<std::string> string_member(const nlohmann::json& value, std::string_view key);

}  // namespace vantrell
