#include "platform/run_command.h"

namespace vantrell::platform {

WrappedCommand wrapped_command(const std::vector<std::string>& arguments, std::string_view option) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] != option) continue;
        if (i + 1 == arguments.size()) return {WrappedRequest::MissingCommand, 0};
        return {WrappedRequest::Command, i + 1};
    }
    return {};
}

//---------------------------------------------------------------------------------------------
// Windows command lines

namespace {

bool is_blank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::size_t skip_blanks(std::wstring_view line, std::size_t pos) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    return pos;
}

// The end of the program's name, which has rules of its own; the name goes to `name` when given.
std::size_t program_name_end(std::wstring_view line, std::wstring* name) {
    std::size_t pos = 0;
    if (!line.empty() && line[0] == L'"') {
        const std::size_t close = line.find(L'"', 1);
        const std::size_t end = close == std::wstring_view::npos ? line.size() : close;
        if (name) name->assign(line.substr(1, end - 1));
        return close == std::wstring_view::npos ? line.size() : close + 1;
    }
    while (pos < line.size() && !is_blank(line[pos])) ++pos;
    if (name) name->assign(line.substr(0, pos));
    return pos;
}

// The end of the word that starts at `pos` (not a blank): the next blank outside quotes, or the
// end. Its value goes to `word` when given.
std::size_t word_end(std::wstring_view line, std::size_t pos, std::wstring* word) {
    std::size_t backslashes = 0;  // in a row, just before this character
    int quotes = 0;               // 1 inside a quoted part; 2 while a run of quotes closes one
    while (pos < line.size()) {
        const wchar_t c = line[pos];
        if (is_blank(c) && quotes == 0) break;
        ++pos;
        if (c == L'\\') {
            ++backslashes;
            if (word) word->push_back(c);
            continue;
        }
        if (c != L'"') {
            backslashes = 0;
            if (word) word->push_back(c);
            continue;
        }
        // Half of the backslashes before a quote stand for themselves; an odd one out makes the
        // quote literal, else the quote opens or closes a quoted part.
        if (word) word->resize(word->size() - backslashes / 2 - backslashes % 2);
        if (backslashes % 2 == 0) {
            ++quotes;
        } else if (word) {
            word->push_back(L'"');
        }
        backslashes = 0;
        // More quotes right after it: of the run, every third one (counting the quotes that opened
        // and closed the part) is a literal quote.
        while (pos < line.size() && line[pos] == L'"') {
            ++pos;
            if (++quotes == 3) {
                if (word) word->push_back(L'"');
                quotes = 0;
            }
        }
        if (quotes == 2) quotes = 0;
    }
    return pos;
}

}  // namespace

std::vector<std::wstring> split_windows_command_line(std::wstring_view command_line) {
    std::vector<std::wstring> words(1);
    std::size_t pos = skip_blanks(command_line, program_name_end(command_line, &words[0]));
    while (pos < command_line.size()) {
        pos = skip_blanks(command_line, word_end(command_line, pos, &words.emplace_back()));
    }
    return words;
}

std::optional<std::wstring_view> windows_command_line_from(std::wstring_view command_line, std::size_t first) {
    if (first == 0) return command_line;
    std::size_t pos = skip_blanks(command_line, program_name_end(command_line, nullptr));
    for (std::size_t word = 1; word < first && pos < command_line.size(); ++word) {
        pos = skip_blanks(command_line, word_end(command_line, pos, nullptr));
    }
    if (pos == command_line.size()) return std::nullopt;
    return command_line.substr(pos);
}

}  // namespace vantrell::platform
