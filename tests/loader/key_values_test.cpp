/*
 * Checks the KeyValues reader from the outside: each test hands a literal text to parse_key_values
 * and compares the returned document with results written by hand. Accepted texts are judged by
 * ok() and the tree of entries, refused ones by the exact error text, and damaged ones also by the
 * entries that survive. The last test passes parsed entries on to find_text and find_key. The
 * tests share no state beyond the reader's limit constants, so they can run in any order.
 */
#include "loader/key_values.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrell {
namespace {

TEST(KeyValues, ReadsSteamsLibraryListLayout) {
    // Backslashes are escaped twice here, once for C++ and once for the format: four in this
    // source are two in the text and one in the value that is read. The three leading bytes are
    // the UTF-8 mark, which must not become part of the first key.
    const std::string text =
        "\xEF\xBB\xBF\"libraryfolders\"\n"
        "{\n"
        "\t\"0\"\n"
        "\t{\n"
        "\t\t\"path\"\t\t\"C:\\\\Program Files (x86)\\\\Steam\"\n"
        "\t\t\"label\"\t\t\"\"\n"
        "\t\t\"apps\"\n"
        "\t\t{\n"
        "\t\t\t\"228980\"\t\t\"171216654\"\n"
        "\t\t}\n"
        "\t}\n"
        "}\n";
    const KeyValuesDocument document = parse_key_values(text);
    ASSERT_TRUE(document.ok()) << document.error;
    // The size checks are ASSERTs because the lines after them index into the vectors; going on
    // with an empty one would be undefined behaviour instead of a failed test.
    ASSERT_EQ(document.entries.size(), 1u);
    const KeyValue& root = document.entries[0];
    EXPECT_EQ(root.key, "libraryfolders");
    EXPECT_TRUE(root.block);
    ASSERT_EQ(root.children.size(), 1u);
    const KeyValue& library = root.children[0];
    EXPECT_EQ(library.key, "0");
    ASSERT_EQ(library.children.size(), 3u);
    EXPECT_EQ(library.children[0].value, "C:\\Program Files (x86)\\Steam");
    EXPECT_EQ(library.children[1].value, "");
    // An empty text and a block can both have nothing in value, so the block flag is what tells
    // them apart.
    EXPECT_FALSE(library.children[1].block);
    EXPECT_TRUE(library.children[2].block);
    EXPECT_EQ(library.children[2].children.at(0).key, "228980");
    EXPECT_EQ(library.children[2].children.at(0).value, "171216654");
}

TEST(KeyValues, QuotingEscapesBareWordsAndComments) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected_value;  // of the single entry "k"
    };
    // The raw strings pass their backslashes to the parser untouched. In C:\Games\x neither \G nor
    // \x is a known escape, so both backslashes stay. In the comment case the quotes and the brace
    // after // must be skipped, and the key and its value may stand on different lines.
    const Case cases[] = {
        {"escaped quote and backslash", R"("k" "a\"b\\c")", "a\"b\\c"},
        {"control escapes", R"("k" "1\n2\t3\r")", "1\n2\t3\r"},
        {"unknown escape keeps the backslash", R"("k" "C:\Games\x")", "C:\\Games\\x"},
        {"bare words", "k value", "value"},
        {"bare key, quoted value with spaces", "k \"two words\"", "two words"},
        {"comment lines", "// comment \"x\" {\nk // another\n \"v\"", "v"},
        {"a condition after the entry", "\"k\" \"v\" [$WIN32]", "v"},
        {"no space between tokens", "\"k\"\"v\"", "v"},
        {"value over two lines", "\"k\" \"a\nb\"", "a\nb"},
        {"non-ASCII letters", "\"k\" \"Gr\xC3\xA4nblue \xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xAF\"",
         "Gr\xC3\xA4nblue \xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xAF"},
    };
    for (const auto& c : cases) {
        const KeyValuesDocument document = parse_key_values(c.text);
        ASSERT_TRUE(document.ok()) << c.name << ": " << document.error;
        // Exactly one entry also proves that the condition in brackets and the words inside
        // comments did not turn into entries of their own.
        ASSERT_EQ(document.entries.size(), 1u) << c.name;
        EXPECT_EQ(document.entries[0].key, "k") << c.name;
        EXPECT_EQ(document.entries[0].value, c.expected_value) << c.name;
    }
}

TEST(KeyValues, RefusesDamagedTextWithTheLineAndAReason) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected_error;
    };
    std::string deep;
    for (std::size_t i = 0; i < KEY_VALUES_MAX_DEPTH; ++i) deep += "\"a\" {\n";
    std::string deep_enough;
    for (std::size_t i = 0; i + 1 < KEY_VALUES_MAX_DEPTH; ++i) deep_enough += "\"a\" { ";
    deep_enough += std::string(KEY_VALUES_MAX_DEPTH - 1, '}');
    const Case cases[] = {
        {"block not closed", "\"libraryfolders\"\n{\n\"0\" \"x\"\n", "line 4: a block is not closed"},
        {"quote not closed", "\"a\" \"b\n\n", "line 3: a quoted text is not closed"},
        {"stray closing brace", "\"a\" \"b\"\n}", "line 2: a closing brace has no block to close"},
        {"block without a name", "{ \"a\" \"b\" }", "line 1: a block has no name"},
        {"key without a value", "\"a\" { \"b\" }", "line 1: \"b\" has no value"},
        {"key at the end", "\"a\"", "line 1: \"a\" has no value"},
        {"nested too deeply", deep, "line " + std::to_string(KEY_VALUES_MAX_DEPTH) + ": blocks are nested too deeply"},
        {"overlong text", "\"k\" \"" + std::string(KEY_VALUES_MAX_TEXT + 1, 'x') + "\"",
         "line 1: a key or value is longer than the limit"},
        {"overlong bare word", "k " + std::string(KEY_VALUES_MAX_TEXT + 1, 'x'),
         "line 1: a key or value is longer than the limit"},
        {"not UTF-8", "\"k\" \"Gr\xFCn\"", "the file is not UTF-8 text"},
        {"zero byte", std::string("\"k\" \"a\0b\"", 9), "the file holds a zero byte"},
        {"larger than the limit", std::string(KEY_VALUES_MAX_BYTES + 1, ' '), "the file is larger than the limit"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_key_values(c.text).error, c.expected_error) << c.name;
    EXPECT_TRUE(parse_key_values(deep_enough).ok()) << "the deepest nesting allowed";
}

// A text that goes wrong part of the way keeps what was read whole before the fault: the blocks
// still open are kept and marked cut, the entry being read is dropped. A text refused as a whole
// keeps nothing.
TEST(KeyValues, AFaultKeepsTheEntriesReadWholeBeforeIt) {
    // The root block is left open on purpose, while both libraries in it are closed. The cases cut
    // this text or add to it.
    const std::string list = "\"libraryfolders\"\n{\n\t\"0\" { \"path\" \"A\" }\n\t\"1\" { \"path\" \"B\" }\n";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> libraries;  // the "0", "1", ... blocks kept whole under the cut root
        std::vector<std::string> cut_keys;   // the keys of the cut blocks, outermost first
    };
    const Case cases[] = {
        {"cut between libraries", list, {"0", "1"}, {"libraryfolders"}},
        {"cut inside the second library", list.substr(0, list.rfind("\"B\"")), {"0"}, {"libraryfolders", "1"}},
        {"cut inside a quoted key", list + "\t\"2", {"0", "1"}, {"libraryfolders"}},
        {"a key without a value", list + "\t\"2\" }", {"0", "1"}, {"libraryfolders"}},
    };
    for (const auto& c : cases) {
        const KeyValuesDocument document = parse_key_values(c.text);
        EXPECT_FALSE(document.ok()) << c.name;
        std::vector<std::string> whole;
        std::vector<std::string> cut;
        // The walk goes down one level at a time, following the cut block. For the cut inside the
        // second library the root gives cut = {libraryfolders}; one level down "0" is kept as
        // whole and "1" is cut. The children of "1" are empty, because "path" lost its value and
        // was dropped, and that ends the loop.
        const std::vector<KeyValue>* level = &document.entries;
        while (level && !level->empty()) {
            const std::vector<KeyValue>* next = nullptr;
            for (const KeyValue& entry : *level) {
                if (entry.cut) {
                    cut.push_back(entry.key);
                    next = &entry.children;
                } else if (level != &document.entries && cut.size() == 1) {
                    whole.push_back(entry.key);
                }
            }
            level = next;
        }
        EXPECT_EQ(whole, c.libraries) << c.name;
        EXPECT_EQ(cut, c.cut_keys) << c.name;
    }
    // The last brace closes nothing, so the text is faulty although both entries were complete. No
    // block was open at that point, hence nothing is marked cut.
    const std::string nested_first = "\"a\" { \"b\" \"c\" } \"d\" \"e\" }";
    const KeyValuesDocument stray = parse_key_values(nested_first);
    ASSERT_EQ(stray.entries.size(), 2u) << "a stray brace after two whole entries";
    EXPECT_FALSE(stray.entries[0].cut);
    EXPECT_EQ(stray.entries[1].value, "e");
    // Each text has a readable start, yet no entry is kept. The length of 15 carries the zero byte
    // and the closing brace into the string.
    for (const std::string& text : {std::string("\"k\" \"Gr\xFCn\""), std::string("\"k\" { \"a\" \"\0\" }", 15)}) {
        EXPECT_TRUE(parse_key_values(text).entries.empty()) << "refused as a whole";
    }
}

// Steam writes UTF-8; a list a player saved in Notepad as "Unicode" is UTF-16 with its mark.
TEST(KeyValues, AByteOrderMarkPicksTheEncoding) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes of UTF-16, at which a plain C string would stop. The last
    // case ends after the first byte of a quote, so it has 11 bytes, an odd number that cannot be
    // whole UTF-16 units.
    const struct {
        const char* name;
        std::string_view text;
        std::string error;
    } cases[] = {
        {"UTF-16 LE", "\xFF\xFE\"\0k\0\"\0 \0\"\0\xE4\0\"\0"sv, {}},
        {"UTF-16 BE", "\xFE\xFF\0\"\0k\0\"\0 \0\"\0\xE4\0\""sv, {}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\"k\" \"\xC3\xA4\""sv, {}},
        {"UTF-16 LE cut inside a character", "\xFF\xFE\"\0k\0\"\0 \0\""sv, "the file is not UTF-16 LE text"},
    };
    for (const auto& c : cases) {
        const KeyValuesDocument document = parse_key_values(c.text);
        EXPECT_EQ(document.error, c.error) << c.name;
        if (!c.error.empty()) continue;
        ASSERT_EQ(document.entries.size(), 1u) << c.name;
        // Whatever the encoding of the file, values come out as UTF-8.
        EXPECT_EQ(document.entries[0].value, "\xC3\xA4") << c.name;
    }
}

TEST(KeyValues, TooManyEntriesAreRefused) {
    std::string text;
    // The loop runs through the limit itself and so writes one entry too many, one on each line,
    // which puts the error on line limit + 1.
    for (std::size_t i = 0; i <= KEY_VALUES_MAX_ENTRIES; ++i) text += "a b\n";
    EXPECT_EQ(parse_key_values(text).error,
              "line " + std::to_string(KEY_VALUES_MAX_ENTRIES + 1) + ": too many entries");
    // Four characters are one "a b\n", so exactly the limit remains and must be accepted.
    text.resize(text.size() - 4);
    EXPECT_TRUE(parse_key_values(text).ok());
}

TEST(KeyValues, LookUpIgnoresAsciiCaseAndTakesTheFirst) {
    const KeyValuesDocument document = parse_key_values("\"InstallDir\" \"one\" \"installdir\" \"two\" \"b\" {}");
    ASSERT_TRUE(document.ok());
    const std::string* found = find_text(document.entries, "installdir");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, "one");
    // Comparing the pointers shows that both spellings reach the same entry, not merely an equal
    // text.
    EXPECT_EQ(find_text(document.entries, "INSTALLDIR"), found);
    EXPECT_EQ(find_text(document.entries, "b"), nullptr) << "a block is not text";
    EXPECT_NE(find_key(document.entries, "B"), nullptr);
    // A key that is only the beginning of another must not match it.
    EXPECT_EQ(find_key(document.entries, "installdi"), nullptr);
}

}  // namespace
}  // namespace vantrell
