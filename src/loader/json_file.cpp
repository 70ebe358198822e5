#include "loader/json_file.h"

#include "platform/platform.h"
#include "platform/unicode_text.h"

namespace vantrell {

namespace {

// Where a byte offset of the text lies, as an editor counts it (lines and columns from 1).
std::string position_in_words(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's messages start with their own identifiers ("[json.exception.parse_error.101] parse
// error at "); the player gets the rest.
std::string parser_message(const nlohmann::json::exception& error) {
    std::string message = error.what();
    if (message.starts_with("[json.exception.")) {
        if (const std::size_t end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
    }
    constexpr std::string_view PREFIX = "parse error at ";
    if (message.starts_with(PREFIX)) message.erase(0, PREFIX.size());
    return message;
}

}  // namespace

JsonParse parse_json_document(std::string_view text) {
    if (!is_valid_utf8(text)) return {std::nullopt, "it is not UTF-8 text"};
    // Some editors write one byte-order mark, some tools stack several.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    while (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    // The parser takes a NUL byte for the end of the text; JSON text never holds one.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return {std::nullopt, position_in_words(text, nul) + ": a NUL byte, which JSON text cannot hold"};
    }
    try {
        return {nlohmann::json::parse(text.begin(), text.end()), {}};
    } catch (const nlohmann::json::exception& error) {
        return {std::nullopt, parser_message(error)};
    }
}

std::optional<nlohmann::json> parse_json_text(std::string_view text) { return parse_json_document(text).value; }

std::optional<nlohmann::json> read_json_file(const std::filesystem::path& path) {
    const platform::FileBytes file = platform::read_file(path, JSON_FILE_MAX_BYTES);
    if (!file.ok()) return std::nullopt;
    return parse_json_text(file.bytes);
}

std::optional<std::string> string_member(const nlohmann::json& value, std::string_view key) {
    if (!value.is_object()) return std::nullopt;
    const auto member = value.find(key);
    if (member == value.end() || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

}  // namespace vantrell
