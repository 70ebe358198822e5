// The parts of the platform layer that are the same on every system.

#include "platform/platform.h"
#include "platform/message_text.h"

#include <limits>

namespace vantrell::platform {

std::error_code write_file(const std::filesystem::path& path, std::string_view text) {
    return write_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::filesystem::path>> list_directory(const std::filesystem::path& folder) {
    return list_directory(folder, std::numeric_limits<std::size_t>::max());
}

std::optional<std::vector<std::filesystem::path>> list_directory(const std::filesystem::path& folder,
                                                                 std::size_t max_entries) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, error);
    if (error) return std::nullopt;
    std::vector<std::filesystem::path> entries;
    // An entry that fails to read ends the listing there; what was read so far is kept.
    for (; it != std::filesystem::directory_iterator() && entries.size() < max_entries; it.increment(error)) {
        entries.push_back(it->path());
    }
    return entries;
}

std::string one_line_message(std::string text, int code) {
    while (!text.empty() && (text.back() == '.' || text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    if (text.empty()) text = "error " + std::to_string(code);
    return text;
}

namespace {

// Quotes one argument so the Microsoft C runtime's parser gives it back unchanged: backslashes
// are literal except in front of a double quote, where they pair up and escape it.
void append_quoted(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    for (auto it = argument.begin();; ++it) {
        std::size_t backslashes = 0;
        while (it != argument.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        if (it == argument.end()) {
            // Doubled so they do not escape the closing quote.
            line.append(backslashes * 2, L'\\');
            break;
        }
        if (*it == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        line += *it;
    }
    line += L'"';
}

}  // namespace

std::wstring windows_command_line(const std::wstring& executable, const std::vector<std::wstring>& arguments) {
    // The program name is read up to the next quote with no escapes, and a Windows path cannot
    // hold a quote, so plain quoting is exact.
    std::wstring line = L"\"" + executable + L"\"";
    for (const auto& argument : arguments) {
        line += L' ';
        append_quoted(line, argument);
    }
    return line;
}

}  // namespace vantrell::platform
