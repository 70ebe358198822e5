// Reading picker_settings.json: a table of file texts and the selection and paths they give.

#include "app/player_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrell {
namespace {

// These two stand for paths detected before the settings are read. A case that expects them back
// shows that the file's value was missing, empty or not a string.
constexpr const char* DETECTED_LOADER = "C:\\Reloaded-II\\Reloaded-II.exe";
constexpr const char* DETECTED_GAME = "D:\\Steam\\granblue_fantasy_relink.exe";

// Positions in the sigil catalogue, which Pick and the pool flags use in place of names. The cases
// name the same sigils by text, so a reordered catalogue breaks these numbers.
constexpr std::size_t WAR_ELEMENTAL = 0;     // Random, pool = all 72 traits in order
constexpr std::size_t NATURAL_DEFENSES = 6;  // no second trait, not gacha-eligible
constexpr std::size_t ALPHA = 11;            // fixed second trait
// This entry and the next share a sigil id, yet the case that picks both expects both to be kept:
// duplicates are recognised by catalogue entry and not by id.
constexpr std::size_t IMMORTAL_SHELL_PLUS = 15;
constexpr std::size_t IMMORTAL_SHELL_CRAB = 16;  // same sigil id as 15
constexpr std::size_t AEGIS_V = 22;              // Random, pool = lists 3 and 4
constexpr std::size_t STRONGHOLD_V = 51;

// The state expected after reading. Its defaults are what a missing or unreadable file gives, so a
// case states only what differs, and {} means that the file changed nothing.
struct Expected {
    // The values are the catalogue position, the second trait choice and the editing flag. Choice
    // 0 means none or random; otherwise it is the place in the sigil's pool counted from 1. HP has
    // trait index 2, so for War Elemental+, whose pool is all 72 traits, it becomes 3. The default
    // pick has the flag set, while picks read from a file don't.
    std::vector<Pick> picks{Pick{0, 0, true}};
    // Flags have no order or repeats, so the order and duplicates of names in the file don't
    // matter. Unknown names and values that aren't strings are skipped.
    std::vector<std::size_t> pool;      // catalogue positions with the flag set
    // The file lists what is forbidden, so a missing list allows every trait. Names must match in
    // case: "HP" counts and "hp" is ignored.
    std::vector<std::size_t> excluded;  // trait indices
    bool gacha_mode = false;
    bool sigil_only = true;
    std::string reloaded_path = DETECTED_LOADER;
    std::string game_path = DETECTED_GAME;

    // Like the other with_ helpers, this changes a copy and returns it, so calls can be chained
    // and DEFAULTS stays as it is.
    Expected with_picks(std::vector<Pick> v) const {
        Expected e = *this;
        e.picks = std::move(v);
        return e;
    }
    Expected with_pool(std::vector<std::size_t> v) const {
        Expected e = *this;
        e.pool = std::move(v);
        return e;
    }
    Expected with_excluded(std::vector<std::size_t> v) const {
        Expected e = *this;
        e.excluded = std::move(v);
        return e;
    }
    Expected with_gacha_mode(bool v) const {
        Expected e = *this;
        e.gacha_mode = v;
        return e;
    }
    Expected with_sigil_only(bool v) const {
        Expected e = *this;
        e.sigil_only = v;
        return e;
    }
    Expected with_paths(std::string reloaded, std::string game) const {
        Expected e = *this;
        e.reloaded_path = std::move(reloaded);
        e.game_path = std::move(game);
        return e;
    }
};

const Expected DEFAULTS{};

struct ReadCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* name;
    // nullopt stands for a file that doesn't exist, which is not the same input as an empty file,
    // though both give the defaults.
    std::optional<std::string> text;
    Expected expected;
};

// Puts the given number of UTF-8 byte order marks in a row. One or three at the very start of the
// text are accepted; one after a space makes the whole text unreadable.
std::string bom(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "\xEF\xBB\xBF";
    return out;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<ReadCase>& read_cases() {
    // A text that can't be parsed gives the defaults as a whole: one invalid byte in a path also
    // loses a valid gacha_mode. In a text that parses, each wrong value falls back alone, so
    // "sigil_only": 0 stays true and doesn't count as false. A repeated key takes its last value,
    // but of two picks of the same sigil the first one wins. If no pick is usable, the default
    // pick takes their place.
    static const std::vector<ReadCase> cases = {
        {"MissingFile", std::nullopt, {}},
        {"EmptyFile", "", {}},
        {"BrokenJson", "{\"gacha_mode\": true", {}},
        {"TextAfterTheValue", "{\"gacha_mode\": true} x", {}},
        {"TopLevelArray", "[{\"gacha_mode\": true}]", {}},
        {"TopLevelString", "\"gacha_mode\"", {}},
        {"InvalidUtf8InAString", "{\"gacha_mode\": true, \"game_path\": \"C:\\\\\xFF.exe\"}", {}},
        {"OneByteOrderMark", bom(1) + "{\"gacha_mode\": true}", DEFAULTS.with_gacha_mode(true)},
        {"ThreeByteOrderMarks", bom(3) + "{\"gacha_mode\": true}", DEFAULTS.with_gacha_mode(true)},
        // Built by appending: GCC 12 warns falsely (-Wrestrict) about "text" + std::string.
        {"ByteOrderMarkAfterSpace", std::string(" ").append(bom(1)).append("{\"gacha_mode\": true}"), {}},
        {"FlagsTaken", "{\"gacha_mode\": true, \"sigil_only\": false}",
         DEFAULTS.with_gacha_mode(true).with_sigil_only(false)},
        {"SigilOnlyAsNumberZero", "{\"sigil_only\": 0}", DEFAULTS.with_sigil_only(true)},
        {"SigilOnlyAsNull", "{\"sigil_only\": null}", DEFAULTS.with_sigil_only(true)},
        {"GachaModeAsString", "{\"gacha_mode\": \"true\"}", DEFAULTS.with_gacha_mode(false)},
        {"GachaModeAsNumber", "{\"gacha_mode\": 1}", DEFAULTS.with_gacha_mode(false)},
        {"LaterDuplicateKeyCounts",
         "{\"gacha_mode\": true, \"gacha_mode\": false, \"sigil_only\": true, \"sigil_only\": false}",
         DEFAULTS.with_sigil_only(false)},
        {"UnknownKeysIgnored", "{\"version\": 3, \"picks_v2\": [], \"sigil_only\": false}",
         DEFAULTS.with_sigil_only(false)},
        {"EmptyPathsKeepDetected", "{\"reloaded_path\": \"\", \"game_path\": \"\"}", {}},
        {"NonStringPathsKeepDetected", "{\"reloaded_path\": 5, \"game_path\": [\"x\"]}", {}},
        {"SavedPathsWin", "{\"reloaded_path\": \"E:\\\\Tools\\\\Reloaded-II.exe\", \"game_path\": \"relink.exe\"}",
         DEFAULTS.with_paths("E:\\Tools\\Reloaded-II.exe", "relink.exe")},
        {"NonAsciiAndEscapedPath",
         "{\"game_path\": \"D:\\\\Spiele\\\\\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\x96\xE3\x83\xAB "
         "\\u00e9\\\"x\\\"\\\\game.exe\"}",
         DEFAULTS.with_paths(DETECTED_LOADER,
                             "D:\\Spiele\\\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\x96\xE3\x83\xAB \xC3\xA9\"x\"\\game.exe")},
        {"PathsNotTrimmed", "{\"game_path\": \" game.exe \"}", DEFAULTS.with_paths(DETECTED_LOADER, " game.exe ")},
        {"PicksEmptyArrayGiveDefaultPick", "{\"picks\": []}", {}},
        {"PicksAllUnknownGiveDefaultPick",
         "{\"picks\": [{\"sigil\": \"war elemental+\"}, {\"sigil\": 7}, \"Aegis V+\", {\"sub\": \"HP\"}]}",
         {}},
        {"PicksNotAnArray", "{\"picks\": {\"sigil\": \"Aegis V+\"}}", {}},
        {"PicksInFileOrderNotEditing",
         "{\"picks\": [{\"sigil\": \"Stronghold V+\", \"sub\": \"Random\"}, {\"sigil\": \"Aegis V+\", \"sub\": "
         "\"Random\"}]}",
         DEFAULTS.with_picks({{STRONGHOLD_V, 0, false}, {AEGIS_V, 0, false}})},
        {"DuplicatePickFirstWins",
         "{\"picks\": [{\"sigil\": \"War Elemental+\", \"sub\": \"HP\"}, {\"sigil\": \"War Elemental+\", \"sub\": "
         "\"ATK\"}]}",
         DEFAULTS.with_picks({{WAR_ELEMENTAL, 3, false}})},
        {"SameSigilIdDifferentEntriesBothKept",
         "{\"picks\": [{\"sigil\": \"Immortal Shell+\"}, {\"sigil\": \"Immortal Shell+ (with Crabvestment "
         "Returns)\"}]}",
         DEFAULTS.with_picks({{IMMORTAL_SHELL_PLUS, 0, false}, {IMMORTAL_SHELL_CRAB, 0, false}})},
        {"SubChoices",
         "{\"picks\": [{\"sigil\": \"Aegis V+\", \"sub\": \"Autorevive\"},"
         " {\"sigil\": \"War Elemental+\", \"sub\": \"Supplementary DMG\"},"
         " {\"sigil\": \"Alpha+\", \"sub\": \"HP\"},"
         " {\"sigil\": \"Stronghold V+\", \"sub\": \"HP\"},"
         " {\"sigil\": \"Natural Defenses\", \"sub\": 3}]}",
         DEFAULTS.with_picks({{AEGIS_V, 9, false},
                              {WAR_ELEMENTAL, 72, false},
                              {ALPHA, 0, false},
                              {STRONGHOLD_V, 0, false},
                              {NATURAL_DEFENSES, 0, false}})},
        {"SubUnknownOrWrongCase",
         "{\"picks\": [{\"sigil\": \"Aegis V+\", \"sub\": \"autorevive\"}, {\"sigil\": \"War Elemental+\", \"sub\": "
         "\"Nope\"}]}",
         DEFAULTS.with_picks({{AEGIS_V, 0, false}, {WAR_ELEMENTAL, 0, false}})},
        {"GachaPool",
         "{\"gacha_pool\": [\"Stronghold V+\", \"Natural Defenses\", \"Nope\", 12, null, \"Stronghold V+\", \"Aegis "
         "V+\"]}",
         DEFAULTS.with_pool({NATURAL_DEFENSES, AEGIS_V, STRONGHOLD_V})},
        {"GachaPoolNotAnArray", "{\"gacha_pool\": \"Aegis V+\"}", {}},
        {"TraitsExcluded", "{\"gacha_traits_excluded\": [\"HP\", \"Aegis\", \"hp\", 2, \"HP\", \"Stronghold\"]}",
         DEFAULTS.with_excluded({2, 25, 70})},
        {"TraitsExcludedNotAnArray", "{\"gacha_traits_excluded\": {\"HP\": true}}", {}},
    };
    return cases;
}

// The fixture holds nothing; it only ties each ReadCase to a test run of its own.
class SettingsRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsRead, GivesSelectionAndPaths) {
    const ReadCase& c = GetParam();
    // Starts with values that differ from the defaults, so a field that the reader forgets to
    // reset shows up even in the cases where the file gives nothing.
    Selection selection;
    selection.picks = {{5, 5, false}, {7, 0, true}};  // must be replaced, not appended to
    selection.gacha_pool[40] = true;
    selection.trait_allowed[0] = 0;
    selection.sigil_only = false;
    selection.gacha_mode = true;
    // Paths work the other way round from the selection: what is already there must survive unless
    // the file holds a string that isn't empty.
    ModPaths paths{DETECTED_LOADER, DETECTED_GAME, "mods/vantrell"};

    apply_settings_text(c.text, selection, paths);

    const Expected& e = c.expected;
    EXPECT_EQ(selection.picks, e.picks);
    // Turns the listed positions into the full set of flags, so a flag set by mistake, such as
    // number 40 from above, fails the comparison too.
    std::array<bool, SIGIL_COUNT> pool{};
    for (std::size_t i : e.pool) pool[i] = true;
    EXPECT_EQ(selection.gacha_pool, pool);
    // Starts from every trait allowed and takes out the excluded ones, the same form that the
    // reader must produce.
    TraitMask mask = all_traits_allowed();
    for (std::size_t i : e.excluded) mask[i] = 0;
    EXPECT_EQ(selection.trait_allowed, mask);
    EXPECT_EQ(selection.gacha_mode, e.gacha_mode);
    EXPECT_EQ(selection.sigil_only, e.sigil_only);
    EXPECT_EQ(paths.reloaded_path, e.reloaded_path);
    EXPECT_EQ(paths.game_path, e.game_path);
    // The mod folder isn't part of the settings, so it must stay the same in each case.
    EXPECT_EQ(paths.mod_folder, std::filesystem::path("mods/vantrell"));
}

// The last argument names each run after its case instead of its index, so a failure reads like
// Files/SettingsRead.GivesSelectionAndPaths/MissingFile.
INSTANTIATE_TEST_SUITE_P(Files, SettingsRead, ::testing::ValuesIn(read_cases()),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrell
