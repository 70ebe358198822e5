#pragma once
// Valve's text KeyValues format, as Steam writes libraryfolders.vdf and appmanifest_*.acf:
//   "key" "value"            a text entry
//   "key" { ...entries... }  a block
// Keys and values are quoted (with \\ \" \n \t \r escapes) or bare words; // starts a comment.
// Written by hand, with strict limits, because the files come from outside the program.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

inline constexpr std::size_t KEY_VALUES_MAX_BYTES = 4 * 1024 * 1024;
inline constexpr std::size_t KEY_VALUES_MAX_DEPTH = 16;
inline constexpr std::size_t KEY_VALUES_MAX_ENTRIES = 100000;
inline constexpr std::size_t KEY_VALUES_MAX_TEXT = 32 * 1024;  // one key or value

struct KeyValue {
    std::string key;
    std::string value;               // a text entry's value
    std::vector<KeyValue> children;  // a block's entries, in file order
    bool block = false;
    bool cut = false;  // a block the text went wrong inside (see KeyValuesDocument)
};

struct KeyValuesDocument {
    // The top level. For a text that went wrong part of the way (cut short, a stray brace), the
    // entries read completely before the fault, with each block still open at the fault kept and
    // marked cut; the entry being read is dropped.
    std::vector<KeyValue> entries;
    std::string error;  // why the text was refused ("line 3: ..."); empty when read

    bool ok() const { return error.empty(); }
};

// Never throws. The text is decoded as its byte-order mark says (UTF-8 without one; Steam writes
// UTF-8, a player's editor may save UTF-16). Text that is not well-formed, holds a zero byte or
// is over the limit gives no entries.
KeyValuesDocument parse_key_values(std::string_view text);

// The first entry with this key, compared without regard to ASCII case (as Steam does); null when none.
const KeyValue* find_key(const std::vector<KeyValue>& entries, std::string_view key);
// A text entry's value under that key; null when missing or a block.
const std::string* find_text(const std::vector<KeyValue>& entries, std::string_view key);

}  // namespace vantrell
