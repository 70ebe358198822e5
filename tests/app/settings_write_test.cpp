// Writing picker_settings.json: the exact text, escaping, round trips and the file itself.

#include "app/player_files.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrell {
namespace {

// Checks how a Selection and the two paths of a ModPaths become JSON text, and how that text
// becomes a selection again. The SettingsWrite tests work in memory: they compare settings_text
// with text written out by hand, search it for a fragment, or feed it to apply_settings_text. The
// SettingsFile tests go through save_settings and load_settings in a temporary folder, with the
// third member of ModPaths naming the folder that holds the file. Sigils and traits are catalogue
// indices here but names in the text, so reordering the catalogue breaks these expectations.
ModPaths empty_paths() { return ModPaths{"", "", "."}; }

// The default selection holds one pick open in the editor, yet its entry has only "sigil" and
// "sub": the editing flag is not written. Keys are in alphabetical order, an empty list stays on
// one line, and no newline follows the last brace.
TEST(SettingsWrite, DefaultSelectionIsTheFourteenLineFile) {
    const std::string expected =
        "{\n"
        "  \"gacha_mode\": false,\n"
        "  \"gacha_pool\": [],\n"
        "  \"gacha_traits_excluded\": [],\n"
        "  \"game_path\": \"\",\n"
        "  \"picks\": [\n"
        "    {\n"
        "      \"sigil\": \"War Elemental+\",\n"
        "      \"sub\": \"Random\"\n"
        "    }\n"
        "  ],\n"
        "  \"reloaded_path\": \"\",\n"
        "  \"sigil_only\": true\n"
        "}";
    EXPECT_EQ(settings_text(Selection{}, empty_paths()), expected);
}

TEST(SettingsWrite, FullSelectionInKeyOrderWithNamesAndEscapes) {
    Selection s;
    s.gacha_mode = true;
    s.sigil_only = false;
    // The flags are set as 22, then 6, but the text lists them by index: Natural Defenses before
    // Aegis V+.
    s.gacha_pool[22] = true;  // Aegis V+
    s.gacha_pool[6] = true;   // Natural Defenses: not gacha-eligible, still written
    // A 0 means excluded, so "gacha_traits_excluded" names the traits whose flag is off, again by
    // index: HP (2) before Stronghold (70).
    s.trait_allowed[70] = 0;  // Stronghold
    s.trait_allowed[2] = 0;   // HP
    // Picks keep the order of the list, unlike the flags above. A sub counts from 1, and 0 is
    // written as "Random"; so is a sub that names no trait of the entry's pool, as with the last
    // two picks.
    s.picks = {
        {51, 0, true},    // Stronghold V+, random
        {0, 3, false},    // War Elemental+ pinned to the third trait of its pool: HP
        {11, 5, false},   // Alpha+: fixed trait, a stored sub means nothing
        {22, 99, false},  // Aegis V+ with a sub beyond its pool
    };
    ModPaths paths{"C:\\Reloaded-II\\Reloaded-II.exe",
                   std::string("D:\\\"Relink\"\\\x01\x1f\b\f\n\r\t\x7f") + "\xC3\xA9\xE3\x82\xB0.exe", "."};

    const std::string expected = std::string(
                                     "{\n"
                                     "  \"gacha_mode\": true,\n"
                                     "  \"gacha_pool\": [\n"
                                     "    \"Natural Defenses\",\n"
                                     "    \"Aegis V+\"\n"
                                     "  ],\n"
                                     "  \"gacha_traits_excluded\": [\n"
                                     "    \"HP\",\n"
                                     "    \"Stronghold\"\n"
                                     "  ],\n"
                                     "  \"game_path\": \"D:\\\\\\\"Relink\\\"\\\\\\u0001\\u001f\\b\\f\\n\\r\\t\x7f") +
                                 "\xC3\xA9\xE3\x82\xB0.exe\",\n"
                                 "  \"picks\": [\n"
                                 "    {\n"
                                 "      \"sigil\": \"Stronghold V+\",\n"
                                 "      \"sub\": \"Random\"\n"
                                 "    },\n"
                                 "    {\n"
                                 "      \"sigil\": \"War Elemental+\",\n"
                                 "      \"sub\": \"HP\"\n"
                                 "    },\n"
                                 "    {\n"
                                 "      \"sigil\": \"Alpha+\",\n"
                                 "      \"sub\": \"Random\"\n"
                                 "    },\n"
                                 "    {\n"
                                 "      \"sigil\": \"Aegis V+\",\n"
                                 "      \"sub\": \"Random\"\n"
                                 "    }\n"
                                 "  ],\n"
                                 "  \"reloaded_path\": \"C:\\\\Reloaded-II\\\\Reloaded-II.exe\",\n"
                                 "  \"sigil_only\": false\n"
                                 "}";
    EXPECT_EQ(settings_text(s, paths), expected);
}

TEST(SettingsWrite, EmptyPickListIsAnEmptyArray) {
    Selection s;
    // A new Selection already holds one pick, so the list has to be emptied first.
    s.picks.clear();
    std::string text = settings_text(s, empty_paths());
    EXPECT_NE(text.find("\n  \"picks\": [],\n"), std::string::npos) << text;
}

TEST(SettingsWrite, InvalidUtf8InAPathIsReplacedNotThrown) {
    // The byte 0xFF cannot occur in UTF-8. It has to come out as EF BF BD, the encoding of U+FFFD,
    // with the rest of the path kept.
    ModPaths paths{"C:\\R\xFF.exe", "", "."};
    std::string text;
    ASSERT_NO_THROW(text = settings_text(Selection{}, paths));
    EXPECT_NE(text.find("\"reloaded_path\": \"C:\\\\R\xEF\xBF\xBD.exe\""), std::string::npos) << text;
}

// What a save writes, a later start reads back unchanged (apart from the editor state).
TEST(SettingsWrite, RoundTripKeepsSelectionAndPaths) {
    struct Case {
        const char* name;
        Selection selection;
        ModPaths paths;
    };
    std::vector<Case> cases;
    {
        Selection s;
        // Entries 15 and 16 share a sigil id, so they come back as two different picks only
        // because the text tells them apart by name. The first pick is open in the editor, which
        // the text does not carry.
        s.picks = {{0, 72, true}, {15, 0, false}, {16, 0, false}, {22, 9, false}, {167, 0, false}};
        cases.push_back({"PinnedAndSharedIdPicks", s, {"R:\\Reloaded\\Reloaded-II.exe", "G:\\Games\\Relink\\", "."}});
    }
    {
        Selection s;
        s.gacha_mode = true;
        s.sigil_only = false;
        // Every third sigil and every fifth trait, so that set and unset flags alternate and a
        // shifted index would show up in the comparison.
        for (std::size_t i = 0; i < SIGIL_COUNT; i += 3) s.gacha_pool[i] = true;
        for (std::size_t i = 0; i < TRAIT_COUNT; i += 5) s.trait_allowed[i] = 0;
        cases.push_back(
            {"GachaPoolAndExclusions",
             s,
             {"/opt/reloaded/Reloaded-II.exe", "/home/\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6/relink \"x\".exe", "."}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Selection read;
        // Both paths start with other values, so the checks below fail if the text's paths do not
        // replace them. The selection likewise starts with its default pick, which must be
        // replaced, not added to.
        ModPaths paths{"detected-loader", "detected-game", "."};
        apply_settings_text(settings_text(c.selection, c.paths), read, paths);
        std::vector<Pick> expected_picks = c.selection.picks;
        // Picks read from text are closed in the editor, whatever they were when written.
        for (Pick& p : expected_picks) p.editing = false;
        EXPECT_EQ(read.picks, expected_picks);
        EXPECT_EQ(read.gacha_pool, c.selection.gacha_pool);
        EXPECT_EQ(read.trait_allowed, c.selection.trait_allowed);
        EXPECT_EQ(read.gacha_mode, c.selection.gacha_mode);
        EXPECT_EQ(read.sigil_only, c.selection.sigil_only);
        EXPECT_EQ(paths.reloaded_path, c.paths.reloaded_path);
        EXPECT_EQ(paths.game_path, c.paths.game_path);
    }
}

TEST(SettingsFile, SaveWritesTheTextAndLoadReadsItBack) {
    test::TempDir folder;
    // A non-ASCII folder name, as a user's mod folder may have.
    std::filesystem::path mod = folder.path() / platform::path_from_utf8("Mods \xC3\xA9\xE3\x82\xB0");
    std::filesystem::create_directories(mod);
    // A longer old file: the new text must replace it whole.
    ASSERT_FALSE(platform::write_file(settings_path(mod), std::string(4000, ' ') + "{}"));

    Selection s;
    s.picks = {{22, 9, true}};
    s.gacha_mode = true;
    // The mod folder itself is not part of the text; it only tells save_settings where to write.
    ModPaths paths{"C:\\R\\Reloaded-II.exe", "C:\\G\\granblue_fantasy_relink.exe", mod};
    save_settings(s, paths);

    EXPECT_EQ(test::file_content(settings_path(mod)), settings_text(s, paths));
    // Only the settings file is there: no temporary file is left behind.
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(mod)) entries.push_back(entry.path().filename());
    EXPECT_EQ(entries, std::vector<std::filesystem::path>{platform::path_from_utf8(SETTINGS_FILE_NAME)});

    Selection loaded;
    // Only the folder is given, so both paths must come from the file.
    ModPaths loaded_paths{"", "", mod};
    load_settings(loaded, loaded_paths);
    // Saved open in the editor, read back closed.
    EXPECT_EQ(loaded.picks, (std::vector<Pick>{{22, 9, false}}));
    EXPECT_TRUE(loaded.gacha_mode);
    EXPECT_EQ(loaded_paths.reloaded_path, paths.reloaded_path);
    EXPECT_EQ(loaded_paths.game_path, paths.game_path);
}

TEST(SettingsFile, LoadFromAFolderWithoutFileGivesDefaults) {
    test::TempDir folder;
    Selection loaded;
    // Set away from its default to show that loading without a file resets the selection instead
    // of leaving it alone. The detected path has to survive, since there is no saved one to
    // replace it.
    loaded.gacha_mode = true;
    ModPaths paths{"detected", "", folder.path()};
    load_settings(loaded, paths);
    EXPECT_EQ(loaded.picks, (std::vector<Pick>{{0, 0, true}}));
    EXPECT_FALSE(loaded.gacha_mode);
    EXPECT_EQ(paths.reloaded_path, "detected");
}

TEST(SettingsFile, SaveIntoAMissingFolderFailsSilently) {
    test::TempDir folder;
    std::filesystem::path mod = folder.path() / "does-not-exist";
    ModPaths paths{"", "", mod};
    // The result is dropped on purpose: the test asks only that nothing is thrown and that the
    // save does not create the folder.
    EXPECT_NO_THROW(save_settings(Selection{}, paths));
    EXPECT_FALSE(std::filesystem::exists(mod));
}

}  // namespace
}  // namespace vantrell
