#include "loader/json_file.h"

#include "platform/platform.h"
#include "platform/unicode_text.h"

namespace vantrell {

std::optional<nlohmann::json> parse_json_text(std::string_view text) {
    if (!is_valid_utf8(text)) return std::nullopt;
    // Some editors write one byte-order mark, some tools stack several.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    while (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    // JSON has no place for a raw NUL byte, but nlohmann's reader takes one as the end of the text
    // and would accept whatever follows it.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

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
