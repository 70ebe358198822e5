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

// The rules look at spaces, tabs, quotes and backslashes only, so UTF-8 text is split by its
// bytes exactly as its UTF-16 form is split by its units.
template <typename Char>
using Text = std::basic_string_view<Char>;

template <typename Char>
bool is_blank(Char c) {
    return c == Char(' ') || c == Char('\t');
}

template <typename Char>
std::size_t skip_blanks(Text<Char> line, std::size_t pos) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    return pos;
}

// The end of the program's name, which has rules of its own; the name goes to `name` when given.
template <typename Char>
std::size_t program_name_end(Text<Char> line, std::basic_string<Char>* name) {
    if (!line.empty() && line[0] == Char('"')) {
        const std::size_t close = line.find(Char('"'), 1);
        const std::size_t end = close == Text<Char>::npos ? line.size() : close;
        if (name) name->assign(line.substr(1, end - 1));
        return close == Text<Char>::npos ? line.size() : close + 1;
    }
    std::size_t pos = 0;
    while (pos < line.size() && !is_blank(line[pos])) ++pos;
    if (name) name->assign(line.substr(0, pos));
    return pos;
}

// The end of the word that starts at `pos` (not a blank): the next blank outside quotes, or the
// end. Its value goes to `word` when given.
template <typename Char>
std::size_t word_end(Text<Char> line, std::size_t pos, std::basic_string<Char>* word) {
    std::size_t backslashes = 0;  // in a row, just before this character
    int quotes = 0;               // 1 inside a quoted part; 2 while a run of quotes closes one
    while (pos < line.size()) {
        const Char c = line[pos];
        if (is_blank(c) && quotes == 0) break;
        ++pos;
        if (c == Char('\\')) {
            ++backslashes;
            if (word) word->push_back(c);
            continue;
        }
        if (c != Char('"')) {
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
            word->push_back(Char('"'));
        }
        backslashes = 0;
        // More quotes right after it: of the run, every third one (counting the quotes that opened
        // and closed the part) is a literal quote.
        while (pos < line.size() && line[pos] == Char('"')) {
            ++pos;
            if (++quotes == 3) {
                if (word) word->push_back(Char('"'));
                quotes = 0;
            }
        }
        if (quotes == 2) quotes = 0;
    }
    return pos;
}

template <typename Char>
std::vector<std::basic_string<Char>> split(Text<Char> line) {
    std::vector<std::basic_string<Char>> words(1);
    std::size_t pos = skip_blanks(line, program_name_end(line, &words[0]));
    while (pos < line.size()) pos = skip_blanks(line, word_end(line, pos, &words.emplace_back()));
    return words;
}

template <typename Char>
std::optional<Text<Char>> rest_from(Text<Char> line, std::size_t first) {
    if (first == 0) return line;
    std::size_t pos = skip_blanks(line, program_name_end<Char>(line, nullptr));
    for (std::size_t word = 1; word < first && pos < line.size(); ++word) {
        pos = skip_blanks(line, word_end<Char>(line, pos, nullptr));
    }
    if (pos == line.size()) return std::nullopt;
    return line.substr(pos);
}

}  // namespace

std::vector<std::wstring> split_windows_command_line(std::wstring_view command_line) { return split(command_line); }

std::vector<std::string> split_windows_command_line(std::string_view command_line) { return split(command_line); }

std::optional<std::wstring_view> windows_command_line_from(std::wstring_view command_line, std::size_t first) {
    return rest_from(command_line, first);
}

std::optional<std::string_view> windows_command_line_from(std::string_view command_line, std::size_t first) {
    return rest_from(command_line, first);
}

}  // namespace vantrell::platform
