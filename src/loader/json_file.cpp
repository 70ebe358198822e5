/*
 * Turns the raw bytes of a JSON file into a value, or into a reason with its place, and then
 * checks and picks members out of such values. Bytes are decoded to UTF-8, stripped of leading
 * marks, searched for NUL, parsed and measured for depth, in that order, and a refusal at one step
 * ends the work. Line and column refer to the decoded text. The member readers keep no state and
 * treat a value that is not an object as an ordinary case.
 */
#include "loader/json_file.h"

#include "platform/platform.h"
#include "platform/unicode_text.h"

namespace vantrell {

namespace {

struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

// Where a byte offset of the text lies, as an editor counts it: lines and characters from 1.
TextPosition position_at(std::string_view text, std::size_t offset) {
    TextPosition at;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++at.column;  // a character's first byte
        }
    }
    return at;
}

JsonParse refused_at(std::string_view text, std::size_t offset, std::string reason) {
    const TextPosition at = position_at(text, offset);
    JsonParse parse;
    parse.problem = "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " + reason;
    parse.fault = JsonTextFault::NotJson;
    parse.line = at.line;
    parse.column = at.column;
    // Moved last, because the message above still needs to copy the reason.
    parse.reason = std::move(reason);
    return parse;
}

// nlohmann's messages start with their own identifiers and position ("[json.exception.
// parse_error.101] parse error at line 1, column 4: "); the reason is the rest.
std::string parser_reason(const nlohmann::json::exception& error) {
    // Each cut below takes the first match only, so a "] " or ": " inside the reason itself
    // survives. A message without these prefixes comes back unchanged.
    std::string message = error.what();
    if (message.starts_with("[json.exception.")) {
        if (const std::size_t end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
    }
    if (message.starts_with("parse error at ")) {
        if (const std::size_t end = message.find(": "); end != std::string::npos) message.erase(0, end + 2);
    } else if (message.starts_with("parse error: ")) {
        message.erase(0, std::string_view("parse error: ").size());
    }
    return message;
}

// The offset of the first bracket that opens a level deeper than JSON_MAX_DEPTH, outside strings;
// none when the text stays within it.
std::optional<std::size_t> too_deep_at(std::string_view text) {
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string and
                // brackets after it still count as text.
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // Levels 1 to 64 pass; the bracket that opens the 65th is the one reported.
            if (++depth > JSON_MAX_DEPTH) return i;
        } else if (c == ']' || c == '}') {
            --depth;  // the text parsed: brackets are balanced
        }
    }
    return std::nullopt;
}

}  // namespace

JsonParse parse_json_document(std::string_view bytes) {
    const MarkedText decoded = decode_marked_text(bytes);
    if (!decoded.utf8) {
        const std::string name(encoding_name(decoded.encoding));
        return {std::nullopt, "it is not " + name + " text", JsonTextFault::NotText, 0, 0, name};
    }
    std::string_view text = *decoded.utf8;
    // Positions are counted after the marks are gone, so a fault in the first visible character is
    // at column 1.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    while (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    // The parser takes a NUL byte for the end of the text; JSON text never holds one.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return refused_at(text, nul, "a NUL byte, which JSON text cannot hold");
    }
    try {
        nlohmann::json value = nlohmann::json::parse(text.begin(), text.end());
        // Runs after the parse because the scan relies on balanced brackets: in other text a stray
        // closing one would wrap the unsigned depth around.
        if (const auto deep = too_deep_at(text)) {
            return refused_at(text, *deep, "nested more than " + std::to_string(JSON_MAX_DEPTH) + " levels deep");
        }
        return {std::move(value), {}};
    } catch (const nlohmann::json::parse_error& error) {
        // `byte` counts the characters read, the one the parser stopped at included.
        return refused_at(text, error.byte > 0 ? error.byte - 1 : 0, parser_reason(error));
    } catch (const nlohmann::json::exception& error) {
        // These exceptions carry no byte offset, so line and column stay 0.
        const std::string reason = parser_reason(error);
        return {std::nullopt, reason, JsonTextFault::NotJson, 0, 0, reason};
    }
}

std::optional<nlohmann::json> parse_json_text(std::string_view text) { return parse_json_document(text).value; }

JsonFileProblem text_problem(const JsonParse& parse, const std::filesystem::path& file) {
    JsonFileProblem problem;
    problem.file = platform::path_to_utf8(file);
    // With a value the fault stays None and just the file name is filled in.
    if (parse.value) return problem;
    problem.fault = parse.fault == JsonTextFault::NotText ? JsonFileFault::NotText : JsonFileFault::NotJson;
    problem.line = parse.line;
    problem.column = parse.column;
    problem.reason = parse.reason;
    return problem;
}

std::optional<nlohmann::json> read_json_file(const std::filesystem::path& path) {
    const platform::FileBytes file = platform::read_file(path, JSON_FILE_MAX_BYTES);
    if (!file.ok()) return std::nullopt;
    return parse_json_text(file.bytes);
}

namespace {

bool has_type(const nlohmann::json& value, JsonMemberType type) {
    switch (type) {
    case JsonMemberType::Object: return value.is_null() || value.is_object();
    case JsonMemberType::Text: return value.is_null() || value.is_string();
    case JsonMemberType::TextList:
        if (value.is_null()) return true;
        if (!value.is_array()) return false;
        for (const auto& item : value) {
            if (!item.is_null() && !item.is_string()) return false;
        }
        return true;
    // Null fails here, while the other four types accept it.
    case JsonMemberType::Flag: return value.is_boolean();
    case JsonMemberType::FlagOrNull: return value.is_null() || value.is_boolean();
    }
    return false;
}

}  // namespace

std::optional<JsonFileProblem> wrong_member(const nlohmann::json& value, std::span<const JsonMemberRule> rules) {
    JsonFileProblem problem;
    problem.fault = JsonFileFault::WrongMember;
    if (!value.is_object()) return problem;
    // The order of the rules, not of the file, decides which member is reported when several are
    // wrong. A missing member is no fault: a rule says what type a member has, not that it must be
    // there.
    for (const JsonMemberRule& rule : rules) {
        const auto member = value.find(rule.name);
        if (member == value.end() || has_type(*member, rule.type)) continue;
        problem.member = rule.name;
        problem.expected = rule.type;
        return problem;
    }
    return std::nullopt;
}

std::optional<std::string> string_member(const nlohmann::json& value, std::string_view key) {
    if (!value.is_object()) return std::nullopt;
    const auto member = value.find(key);
    if (member == value.end() || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

std::optional<std::string> named_member(const nlohmann::json& value, std::string_view key) {
    auto text = string_member(value, key);
    if (text && text->empty()) return std::nullopt;
    return text;
}

std::optional<std::vector<std::string>> string_list_member(const nlohmann::json& value, std::string_view key) {
    if (!value.is_object()) return std::nullopt;
    const auto member = value.find(key);
    if (member == value.end() || !member->is_array()) return std::nullopt;
    std::vector<std::string> out;
    // An array without strings gives an empty list, which is not the same as none: [null, "a", 3]
    // gives just "a".
    for (const auto& item : *member) {
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

}  // namespace vantrell
