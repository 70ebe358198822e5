/*
 * Reads KeyValues text in two layers: a lexer cuts the decoded text into words and braces, and a
 * recursive parser pulls these one at a time and builds the tree of entries. The lexer keeps the
 * position and line, so the parser can name the line of a fault without counting itself. The first
 * fault stops the whole parse, and what was read before it stays in the document. The lookups
 * search one level of that tree.
 */
#include "loader/key_values.h"

#include "platform/unicode_text.h"

#include <exception>

namespace vantrell {
namespace {

enum class TokenKind { End, Open, Close, Text, Error };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // Text: the unescaped word; Error: the reason
};

// Works byte by byte on UTF-8: the characters it looks for are ASCII, and no byte of a longer
// character equals one, so other text passes through whole. It holds a view, so the text must
// outlive it.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    std::size_t line() const { return line_; }

    Token next() {
        skip_space_and_comments();
        if (pos_ >= text_.size()) return {TokenKind::End, {}};
        const char c = text_[pos_];
        if (c == '{') return ++pos_, Token{TokenKind::Open, {}};
        if (c == '}') return ++pos_, Token{TokenKind::Close, {}};
        if (c == '"') return quoted();
        return bare();
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;

    static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // The comment and condition loops leave the newline they stop at to the next round, so each
    // newline is counted once.
    void skip_space_and_comments() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') ++line_;
            if (is_space(c)) {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else if (c == '[') {
                // A platform condition such as [$WIN32] after an entry: kept by no Steam file we
                // read, and ignored rather than taken as a key.
                while (pos_ < text_.size() && text_[pos_] != ']' && text_[pos_] != '\n') ++pos_;
                if (pos_ < text_.size() && text_[pos_] == ']') ++pos_;
            } else {
                return;
            }
        }
    }

    Token too_long() const { return {TokenKind::Error, "a key or value is longer than the limit"}; }

    Token quoted() {
        ++pos_;  // opening quote
        std::string out;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return {TokenKind::Text, std::move(out)};
            if (c == '\n') ++line_;
            if (c == '\\' && pos_ < text_.size()) {
                const char e = text_[pos_];
                switch (e) {
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                // The byte after the backslash is left for the next round, which adds it, checks
                // the length and counts it if it is a newline. So D:\Games and D:\\Games in the
                // file both give D:\Games.
                default: out += '\\'; continue;  // not an escape: the backslash is kept as written
                }
                ++pos_;
            } else {
                out += c;
            }
            // Counted in bytes after unescaping: 32768 pass, one more is refused.
            if (out.size() > KEY_VALUES_MAX_TEXT) return too_long();
        }
        return {TokenKind::Error, "a quoted text is not closed"};
    }

    Token bare() {
        std::string out;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // A bare word has no escapes, and // or [ inside it is part of it: a//b is one word.
            if (is_space(c) || c == '{' || c == '}' || c == '"') break;
            out += c;
            ++pos_;
            if (out.size() > KEY_VALUES_MAX_TEXT) return too_long();
        }
        return {TokenKind::Text, std::move(out)};
    }
};

class Parser {
public:
    explicit Parser(std::string_view text) : lexer_(text) {}

    KeyValuesDocument run() {
        KeyValuesDocument document;
        if (!entries(document.entries, 0)) document.error = "line " + std::to_string(error_line_) + ": " + error_;
        return document;
    }

private:
    Lexer lexer_;
    std::size_t count_ = 0;
    std::string error_;
    std::size_t error_line_ = 0;

    // The line is where the lexer stands now, after the token that failed: for a quote that is
    // never closed, the last line of the text.
    bool fail(std::string reason) {
        error_ = std::move(reason);
        error_line_ = lexer_.line();
        return false;
    }

    // Reads entries up to the end of the text (depth 0) or the closing brace of a block.
    bool entries(std::vector<KeyValue>& out, std::size_t depth) {
        for (;;) {
            Token key = lexer_.next();
            switch (key.kind) {
            case TokenKind::Error: return fail(std::move(key.text));
            case TokenKind::End:
                if (depth == 0) return true;
                return fail("a block is not closed");
            case TokenKind::Close:
                if (depth > 0) return true;
                return fail("a closing brace has no block to close");
            case TokenKind::Open: return fail("a block has no name");
            case TokenKind::Text: break;
            }
            // The count spans the whole parse, so nested entries and the blocks themselves share
            // one limit.
            if (++count_ > KEY_VALUES_MAX_ENTRIES) return fail("too many entries");
            KeyValue entry;
            entry.key = std::move(key.text);
            Token value = lexer_.next();
            switch (value.kind) {
            case TokenKind::Error: return fail(std::move(value.text));
            case TokenKind::End:
            case TokenKind::Close: return fail("\"" + entry.key + "\" has no value");
            case TokenKind::Text: entry.value = std::move(value.text); break;
            case TokenKind::Open:
                // The top level is depth 0, so 15 nested blocks pass and a 16th is refused, which
                // bounds the recursion.
                if (depth + 1 >= KEY_VALUES_MAX_DEPTH) return fail("blocks are nested too deeply");
                entry.block = true;
                if (!entries(entry.children, depth + 1)) {
                    // Each enclosing call does the same on the way out, so the path to the fault
                    // is kept: for "a" { "b" "1" "c" the block a stays, marked cut, with b inside,
                    // and c is dropped.
                    entry.cut = true;
                    out.push_back(std::move(entry));
                    return false;
                }
                break;
            }
            out.push_back(std::move(entry));
        }
    }
};

}  // namespace

KeyValuesDocument parse_key_values(std::string_view text) {
    // Checked on the raw bytes first, so an oversized text is never decoded. The refusals in this
    // function carry no line, unlike the parser's.
    if (text.size() > KEY_VALUES_MAX_BYTES) return {{}, "the file is larger than the limit"};
    const MarkedText decoded = decode_marked_text(text);
    if (!decoded.utf8) return {{}, "the file is not " + std::string(encoding_name(decoded.encoding)) + " text"};
    if (decoded.utf8->find('\0') != std::string::npos) return {{}, "the file holds a zero byte"};
    try {
        return Parser(*decoded.utf8).run();
    } catch (const std::exception&) {  // out of memory: the limits above keep this far away
        return {{}, "the file could not be read into memory"};
    }
}

const KeyValue* find_key(const std::vector<KeyValue>& entries, std::string_view key) {
    // The first of several equal keys wins. The pointer goes into the vector and lasts only while
    // that is left unchanged.
    for (const KeyValue& entry : entries) {
        if (equal_ignoring_ascii_case(entry.key, key)) return &entry;
    }
    return nullptr;
}

const std::string* find_text(const std::vector<KeyValue>& entries, std::string_view key) {
    // If the first entry with the key is a block, a later text entry of the same name is not
    // found.
    const KeyValue* entry = find_key(entries, key);
    return entry && !entry->block ? &entry->value : nullptr;
}

}  // namespace vantrell
