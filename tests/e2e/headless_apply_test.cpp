// The real executable, copied into a temporary mod folder, run with `--apply` against a fake
// Reloaded-II installation (APPDATA) and a synthetic game folder.

#include "app/app_fixture.h"
#include "app/player_files.h"
#include "catalogue/share_code.h"
#include "child_process.h"
#include "e2e/built_program.h"
#include "fixtures/recorded_args.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vantrell {
namespace {

using test::read_table_set;

using test::built_executable;

using test::utf8;
std::string json_string(const std::string& text) { return nlohmann::json(text).dump(); }

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A user's machine in miniature: Reloaded-II's configuration under APPDATA with two registered
// applications and an installed loader mod, the game in a folder with spaces and a non-ASCII
// letter, and the mod folder holding a copy of the executable.
struct Machine {
    test::TempDir root;
    std::filesystem::path appdata = root.make_dir("Users/Player/AppData/Roaming");
    std::filesystem::path reloaded_exe = root / "Reloaded-II/Reloaded-II.exe";
    std::filesystem::path game_exe =
        test::write_game_folder(root / "Steam/Granblue Fantasy Relink \xC3\xA9", test::standard_game_archive());
    std::filesystem::path mod = root.make_dir("Reloaded-II/Mods/gbfr.vantrell");
    std::filesystem::path exe = mod / built_executable().filename();

    Machine() {
        root.write("Reloaded-II/Reloaded-II.exe", "");
        nlohmann::json config{{"LauncherPath", utf8(reloaded_exe)},
                              {"ApplicationConfigDirectory", utf8(root / "Reloaded-II/Apps")},
                              {"ModConfigDirectory", utf8(root / "Reloaded-II/Mods")}};
        root.write("Users/Player/AppData/Roaming/Reloaded-Mod-Loader-II/ReloadedII.json", config.dump(2));
        root.write("Reloaded-II/Apps/p5r.exe/AppConfig.json",
                   nlohmann::json{{"AppId", "p5r.exe"}, {"AppLocation", "C:\\Games\\P5R\\P5R.exe"}}.dump());
        set_game_location(game_exe);
        root.write("Reloaded-II/Mods/gbfrelink.utility.manager/ModConfig.json",
                   R"({"ModId": "gbfrelink.utility.manager", "ModDependencies": ["reloaded.sharedlib.hooks"]})");
        root.write("Reloaded-II/Mods/reloaded.sharedlib.hooks/ModConfig.json", "{}");
        std::filesystem::copy_file(built_executable(), exe);
    }

    void set_game_location(const std::filesystem::path& location) const {
        root.write("Reloaded-II/Apps/granblue_fantasy_relink.exe/AppConfig.json",
                   nlohmann::json{{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", utf8(location)}}.dump());
    }

    test::ChildRun run(const std::vector<std::string>& arguments) const {
        // HOME too, so that no Steam installation of the machine running the tests is found.
        return test::run_child(exe, arguments, {{"APPDATA", utf8(appdata)}, {"HOME", utf8(root.path())}});
    }

    std::filesystem::path tables() const { return table_dir(mod); }
    std::filesystem::path settings() const { return mod / "picker_settings.json"; }
    std::optional<std::string> settings_file() const { return test::file_content(settings()); }
    std::optional<std::string> manifest_file() const { return test::file_content(mod / "ModConfig.json"); }
    void write_settings(const std::string& text) const { ASSERT_FALSE(platform::write_file(settings(), text)); }

    // Names in the mod folder, sorted.
    std::vector<std::string> mod_entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(mod)) names.push_back(utf8(e.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(HeadlessApply, FirstStartInAnEmptyFolderWritesManifestTablesAndSettings) {
    Machine m;
    test::ChildRun run = m.run({"--apply"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "");

    EXPECT_EQ(m.manifest_file(), std::string(manifest_text()));
    EXPECT_EQ(read_table_set(m.tables()), test::expected_tables({.placed = {{test::WAR_ELEMENTAL_PLUS, 15}}}));
    // The detected paths become saved ones.
    EXPECT_EQ(m.settings_file(), settings_text(Selection{}, ModPaths{utf8(m.reloaded_exe), utf8(m.game_exe), m.mod}));
}

// A selection the window would not let be applied: nothing is written, the tables of the last
// apply stay as they were, and the sentence goes to standard error and the log.
TEST(HeadlessApply, ASelectionThatCannotRollIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        std::string settings;
        std::string sentence;
    };
    const Case cases[] = {
        {"empty gacha pool", R"({"gacha_mode": true, "gacha_pool": []})",
         "Nothing to apply: gacha mode is on and no sigil of the pool is checked. Check at least one sigil."},
        // The sixteen traits of lists 3 and 4, all Aegis V+ rolls from, excluded: its pool, and one
        // more roll type of the game's skill_type_lot.tbl that draws from those lists alone and so
        // goes by the same name, said once.
        {"a pool without any allowed trait",
         R"({"gacha_mode": true, "gacha_pool": ["Aegis V+"], "gacha_traits_excluded": ["Cascade", "Drain",)"
         R"( "Improved Healing", "Nimble Onslaught", "Precise Wrath", "Quick Cooldown", "Regen", "Uplift",)"
         R"( "Autorevive", "Fast Learner", "Guts", "Low Profile", "Potion Hoarder", "Provoke", "Rupie Tycoon",)"
         R"( "Steady Focus"]})",
         "No allowed 2nd trait left for: Untouchable / Flight over Fight pool. Allow at least one trait from each of "
         "these pools (their groups under \"2nd traits\")."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        ASSERT_EQ(m.run({"--apply"}).exit_code, 0);
        const test::TableSet tables = read_table_set(m.tables());
        m.write_settings(c.settings);

        const test::ChildRun run = m.run({"--apply"});
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, c.sentence + "\n");
        EXPECT_EQ(read_table_set(m.tables()), tables);
        EXPECT_EQ(m.settings_file(), c.settings);
        const std::string log = test::file_content(m.mod / "Vantrell.log").value_or("");
        EXPECT_NE(log.find("--apply: " + c.sentence), std::string::npos) << log;
        EXPECT_NE(log.find("Exit status 1"), std::string::npos);
    }
}

TEST(HeadlessApply, ApplyAmongOtherArgumentsIsHeadless) {
    Machine m;
    test::ChildRun run = m.run({"--verbose", "--apply", "C:\\some file.txt"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(m.settings_file());
}

struct SettingsCase {
    const char* name;
    std::string input;     // the settings file before the run, in no particular layout
    std::string expected;  // the file after the run; @RELOADED@ and @GAME@ stand for the JSON strings
    test::Expected tables;
};

std::vector<SettingsCase> settings_cases() {
    return {
        {"ExactMode",
         "\xEF\xBB\xBF{\"sigil_only\": false, \"picks\": [{\"sub\": \"HP\", \"sigil\": \"War Elemental+\"},"
         " {\"sigil\": \"Aegis V+\"}, {\"sigil\": \"Nope+\"}, {\"sigil\": \"Immortal Shell+\", \"sub\": \"ATK\"}],"
         " \"gacha_traits_excluded\": [\"HP\"], \"gacha_pool\": [\"Aegis V+\"], \"version\": 2}",
         "{\n"
         "  \"gacha_mode\": false,\n"
         "  \"gacha_pool\": [\n"
         "    \"Aegis V+\"\n"
         "  ],\n"
         "  \"gacha_traits_excluded\": [\n"
         "    \"HP\"\n"
         "  ],\n"
         "  \"game_path\": @GAME@,\n"
         "  \"picks\": [\n"
         "    {\n"
         "      \"sigil\": \"War Elemental+\",\n"
         "      \"sub\": \"HP\"\n"
         "    },\n"
         "    {\n"
         "      \"sigil\": \"Aegis V+\",\n"
         "      \"sub\": \"Random\"\n"
         "    },\n"
         "    {\n"
         "      \"sigil\": \"Immortal Shell+\",\n"
         "      \"sub\": \"Random\"\n"
         "    }\n"
         "  ],\n"
         "  \"reloaded_path\": @RELOADED@,\n"
         "  \"sigil_only\": false\n"
         "}",
         // "Nope+" is no sigil; the Removed Immortal Shell+ is written at level 20 without its leftover
         // trait, which takes every table above level 15.
         {.placed = {{test::WAR_ELEMENTAL_PLUS, 15}, {test::AEGIS_V_PLUS, 15}, {test::IMMORTAL_SHELL_PLUS, 20}},
          .pinned = {{test::WAR_ELEMENTAL_PLUS, test::HP_TRAIT}, {test::IMMORTAL_SHELL_PLUS, test::NO_TRAIT}},
          .sigil_only = false}},
        {"GachaModeWithExclusions",
         "{\"gacha_mode\": true, \"gacha_pool\": [\"Stronghold V+\", \"Aegis V+\", \"Attack Power V+\", 5],"
         " \"gacha_traits_excluded\": [\"Stronghold\", \"HP\", \"Aegis\", \"Unknown\"],"
         " \"reloaded_path\": \"\", \"game_path\": \"\"}",
         "{\n"
         "  \"gacha_mode\": true,\n"
         "  \"gacha_pool\": [\n"
         "    \"Aegis V+\",\n"
         "    \"Attack Power V+\",\n"
         "    \"Stronghold V+\"\n"
         "  ],\n"
         "  \"gacha_traits_excluded\": [\n"
         "    \"HP\",\n"
         "    \"Aegis\",\n"
         "    \"Stronghold\"\n"
         "  ],\n"
         "  \"game_path\": @GAME@,\n"
         "  \"picks\": [\n"
         "    {\n"
         "      \"sigil\": \"War Elemental+\",\n"
         "      \"sub\": \"Random\"\n"
         "    }\n"
         "  ],\n"
         "  \"reloaded_path\": @RELOADED@,\n"
         "  \"sigil_only\": true\n"
         "}",
         // The pool in catalogue order; "Unknown" is no trait.
         {.placed = {{test::AEGIS_V_PLUS, 15}, {test::ATTACK_POWER_V_PLUS, 15}, {test::STRONGHOLD_V_PLUS, 15}},
          .excluded = {{test::HP_TRAIT, 0}, {test::AEGIS_TRAIT, 2}, {test::STRONGHOLD_TRAIT, 5}}}},
    };
}

TEST(HeadlessApply, SavedSelectionGivesItsTablesAndTheExactSettingsFile) {
    for (const SettingsCase& c : settings_cases()) {
        SCOPED_TRACE(c.name);
        Machine m;
        m.write_settings(c.input);

        test::ChildRun run = m.run({"--apply"});
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.output, "");

        EXPECT_EQ(read_table_set(m.tables()), test::expected_tables(c.tables));
        std::string expected = replace_all(c.expected, "@GAME@", json_string(utf8(m.game_exe)));
        expected = replace_all(expected, "@RELOADED@", json_string(utf8(m.reloaded_exe)));
        EXPECT_EQ(m.settings_file(), expected);
    }
}

TEST(HeadlessApply, TableDirectoryThatCannotBeWrittenExitsOneAndKeepsSettings) {
    Machine m;
    const std::string settings = "{\"gacha_mode\": true, \"gacha_pool\": [\"Aegis V+\"]}";
    m.write_settings(settings);
    std::filesystem::create_directories(m.tables() / "gem.tbl");  // gem.tbl cannot be written

    test::ChildRun run = m.run({"--apply"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(m.settings_file(), settings);
    EXPECT_TRUE(std::filesystem::is_directory(m.tables() / "gem.tbl"));
}

// What a run without the window asks the player to do about the game path.
const std::string SET_GAME_PATH =
    "\"game_path\" in picker_settings.json in Vantrell's folder to the full path of "
    "granblue_fantasy_relink.exe, then run Vantrell again.";

TEST(HeadlessApply, MissingGameFolderExitsOneAndWritesNothing) {
    Machine m;
    const std::string settings =
        "{\"game_path\": " + json_string(utf8(m.root / "Gone/granblue_fantasy_relink.exe")) + "}";
    m.write_settings(settings);
    // The executable is there, its game folder is not: a saved path that exists is kept.
    std::filesystem::create_directories(m.root / "Gone");
    ASSERT_FALSE(platform::write_file(m.root / "Gone/granblue_fantasy_relink.exe", "MZ"));
    ASSERT_FALSE(platform::write_file(m.mod / "ModConfig.json", "{}"));

    test::ChildRun run = m.run({"--apply"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 1);
    // Nothing can be applied without the game's tables: the one who ran it is told why.
    EXPECT_EQ(run.output, "Could not read the game's tables: There is no data.i beside the game's executable in \"" +
                              utf8(m.root / "Gone") + "\", so it is not the game's folder: set " + SET_GAME_PATH +
                              "\n");
    EXPECT_EQ(m.settings_file(), settings);
    EXPECT_EQ(m.manifest_file(), "{}");
    EXPECT_EQ(m.mod_entries(), (std::vector<std::string>{"ModConfig.json", utf8(m.exe.filename()), "Vantrell.log",
                                                         "picker_settings.json", "vantrell.lock"}));
}

TEST(HeadlessApply, FirstStartWithoutTheGameWritesOnlyTheManifestAndTheLog) {
    Machine m;
    m.set_game_location(m.root / "Gone/granblue_fantasy_relink.exe");

    test::ChildRun run = m.run({"--apply"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "Could not read the game's tables: There is no data.i beside the game's executable in \"" +
                              utf8(m.root / "Gone") + "\", so it is not the game's folder: set " + SET_GAME_PATH +
                              "\n");
    EXPECT_EQ(m.manifest_file(), std::string(manifest_text()));
    EXPECT_EQ(m.mod_entries(),
              (std::vector<std::string>{"ModConfig.json", utf8(m.exe.filename()), "Vantrell.log", "vantrell.lock"}));
}

// --- a selection named on the command line ---

// Aegis V+ and Stronghold V+, both with a random 2nd trait; wrightstones too.
constexpr std::string_view TWO_PICKS_PRESET =
    R"({"name": "Aegis and Stronghold", "sigil_only": false, "picks": [{"sigil": "Aegis V+"}, {"sigil": "Stronghold V+"}]})";

std::string two_picks_code() {
    Selection s;
    s.picks = {Pick{find_sigil("Aegis V+").value(), 0, false}, Pick{find_sigil("Stronghold V+").value(), 0, false}};
    s.sigil_only = false;
    return encode_share_code(s);
}

TEST(HeadlessApply, ACodeOrAPresetIsSavedAsTheCurrentSelectionThenApplied) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"code", {"--apply", "--code", two_picks_code()}},
        {"preset", {"--preset", "aegis AND stronghold", "--apply"}},  // names match without regard to case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        m.root.write("Reloaded-II/Mods/gbfr.vantrell/presets.json",
                     R"({"presets": [{"name": "Other", "picks": [{"sigil": "Attack Power V+"}]}, )" +
                         std::string(TWO_PICKS_PRESET) + "]}");
        m.write_settings(R"({"picks": [{"sigil": "War Elemental+", "sub": "HP"}], "sigil_only": true})");

        const test::ChildRun run = m.run(c.arguments);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(read_table_set(m.tables()),
                  test::expected_tables(
                      {.placed = {{test::AEGIS_V_PLUS, 15}, {test::STRONGHOLD_V_PLUS, 15}}, .sigil_only = false}));
        const nlohmann::json settings = nlohmann::json::parse(m.settings_file().value());
        EXPECT_EQ(settings.at("picks"), nlohmann::json::parse(R"([{"sigil": "Aegis V+", "sub": "Random"},
                                                                   {"sigil": "Stronghold V+", "sub": "Random"}])"));
        EXPECT_EQ(settings.at("sigil_only"), false);
        EXPECT_EQ(settings.at("game_path"), utf8(m.game_exe));
    }
}

TEST(HeadlessApply, ACodeOrAPresetThatCannotBeLoadedWritesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string sentence;
    };
    const Case cases[] = {
        {"not a code",
         {"--apply", "--code", "hello"},
         "This is not a Vantrell code: a code starts with VT1- and holds only letters, digits, - and _."},
        {"unknown preset",
         {"--apply", "--preset", "Nope"},
         "There is no preset named \"Nope\": presets.json holds no presets."},
        {"code without its value",
         {"--apply", "--code"},
         "--code needs the code after it (Vantrell.exe --apply --code <code>); nothing was applied."},
        {"both",
         {"--code", two_picks_code(), "--preset", "Other", "--apply"},
         "Give --code or --preset once, not both and not twice: Vantrell applies one selection per run."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        ASSERT_EQ(m.run({"--apply"}).exit_code, 0);
        const test::TableSet tables = read_table_set(m.tables());
        const std::optional<std::string> settings = m.settings_file();

        const test::ChildRun run = m.run(c.arguments);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, c.sentence + "\n");
        EXPECT_EQ(read_table_set(m.tables()), tables);
        EXPECT_EQ(m.settings_file(), settings);
        EXPECT_FALSE(std::filesystem::exists(m.mod / "presets.json"));
        const std::string log = test::file_content(m.mod / "Vantrell.log").value_or("");
        EXPECT_NE(log.find(c.sentence), std::string::npos) << log;
        EXPECT_NE(log.find("Exit status 1"), std::string::npos);
    }
}

// A code or a preset that reads well but may not be applied (gacha mode with an empty pool) is
// refused like any selection, and the saved selection stays the player's own.
TEST(HeadlessApply, ARefusedCodeOrPresetLeavesTheSavedSelection) {
    Selection empty_pool;
    empty_pool.gacha_mode = true;
    const std::string sentence =
        "Nothing to apply: gacha mode is on and no sigil of the pool is checked. Check at least one sigil.";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"code", {"--apply", "--code", encode_share_code(empty_pool)}},
        {"preset", {"--apply", "--preset", "Empty pool"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        m.root.write("Reloaded-II/Mods/gbfr.vantrell/presets.json",
                     R"({"presets": [{"name": "Empty pool", "gacha_mode": true, "gacha_pool": []}]})");
        ASSERT_EQ(m.run({"--apply"}).exit_code, 0);
        const test::TableSet tables = read_table_set(m.tables());
        const std::optional<std::string> settings = m.settings_file();
        ASSERT_TRUE(settings);

        const test::ChildRun run = m.run(c.arguments);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, sentence + "\n");
        EXPECT_EQ(read_table_set(m.tables()), tables);
        EXPECT_EQ(m.settings_file(), settings);
    }
}

// --- first start without the game, and settings that cannot be read ---

namespace first_start {

std::string log_of(const Machine& m) { return test::file_content(m.mod / "Vantrell.log").value_or(""); }

TEST(HeadlessApply, NoGameAnywhereWritesNoTableExitsOneAndTheLogSaysWhy) {
    Machine m;
    std::filesystem::remove_all(m.root / "Reloaded-II/Apps/granblue_fantasy_relink.exe");

    test::ChildRun run = m.run({"--apply"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 1);
    // The cause first, and a step that needs no window.
    const std::string why = "The game was not found. Steam was not found. Set " + SET_GAME_PATH;
    EXPECT_EQ(run.output, "Could not read the game's tables: " + why + "\n");
    EXPECT_FALSE(std::filesystem::exists(m.mod / "GBFR"));
    EXPECT_FALSE(m.settings_file());
    const std::string log = log_of(m);
    EXPECT_NE(log.find("  Game: not found. Steam was not found.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  The game's tables could not be read: " + why + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  --apply: Could not read the game's tables: " + why + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  Exit status 1\n"), std::string::npos) << log;
}

// Steam's library list cut short before the game's library: standard error names the file and the
// line where it went wrong, and how to get past it without the window.
TEST(HeadlessApply, ABrokenSteamLibraryListIsNamedOnStandardError) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows finds Steam through the registry, not through this folder";
#endif
    Machine m;
    std::filesystem::remove_all(m.root / "Reloaded-II/Apps/granblue_fantasy_relink.exe");
    const std::filesystem::path list = m.root / ".steam/steam/steamapps/libraryfolders.vdf";
    m.root.write(".steam/steam/steamapps/libraryfolders.vdf",
                 "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + utf8(m.root / ".steam/steam") +
                     "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"");

    test::ChildRun run = m.run({"--apply"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 1);
    const std::string cause = "Could not read the game's tables: The game was not found. Steam's library list " +
                              utf8(list) + " could not be read (line ";
    EXPECT_EQ(run.output.substr(0, cause.size()), cause) << run.output;
    EXPECT_NE(run.output.find("Start Steam once so that it writes that file again, or set " + SET_GAME_PATH),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Reloaded-II / game paths"), std::string::npos) << run.output;
}

TEST(HeadlessApply, DamagedSettingsAreKeptAsideWhileTheDefaultsAreAppliedAndSaved) {
    const std::string damaged[] = {
        "{\"gacha_mode\": true,}",      "{\"gacha_mode\": 1e400}",
        "{\"game_path\": \"\\ud800\"}", "{\"picks\": [{\"sigil\": \"Aegis V+\"",
        std::string("{}\0garbage", 10),
    };
    Machine m;
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        m.write_settings(bytes);

        test::ChildRun run = m.run({"--apply"});
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.output, "");
        // Each damaged file is kept under the next free name; no earlier copy is replaced.
        const std::size_t n = static_cast<std::size_t>(&bytes - damaged) + 1;
        const std::string kept =
            n == 1 ? "picker_settings.unreadable.json" : "picker_settings.unreadable-" + std::to_string(n) + ".json";
        EXPECT_EQ(test::file_content(m.mod / kept), bytes);
        if (n > 1) {
            EXPECT_EQ(test::file_content(m.mod / "picker_settings.unreadable.json"), damaged[0]);
        }
        ModPaths detected{utf8(m.reloaded_exe), utf8(m.game_exe), m.mod};
        EXPECT_EQ(m.settings_file(), settings_text(Selection{{{0, 0, true}}}, detected));
        EXPECT_TRUE(std::filesystem::exists(m.tables() / "gem.tbl"));
        EXPECT_NE(log_of(m).find("kept as " + kept), std::string::npos) << log_of(m);
    }
}

}  // namespace first_start

// Another program holding a file open (hold_file), from when it holds it until release().
struct HeldFile {
    test::TempDir signals;
    test::StartedChild holder;

    HeldFile(const std::filesystem::path& file, bool exclusive)
        : holder(test::sibling_program("hold_file"), arguments(file, exclusive), {}) {
        EXPECT_TRUE(holder.started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!platform::entry_exists(signals / "ready") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(platform::entry_exists(signals / "ready"));
    }
    std::vector<std::string> arguments(const std::filesystem::path& file, bool exclusive) const {
        std::vector<std::string> list{utf8(file), utf8(signals / "ready"), utf8(signals / "release")};
        if (exclusive) list.push_back("exclusive");
        return list;
    }
    void release() {
        EXPECT_FALSE(platform::write_file(signals / "release", ""));
        EXPECT_EQ(holder.finish(60).exit_code, 0);
    }
};

// A table held open by another program, as the running game holds it. On Windows nothing of the
// set changes and the player is told to close the game; on Linux an open file never stops a
// rename, and the holder keeps reading what it opened.
TEST(HeadlessApply, ATableHeldOpenByTheRunningGame) {
    Machine m;
    ASSERT_EQ(m.run({"--apply"}).exit_code, 0);
    const test::TableSet before = read_table_set(m.tables());
    const std::string settings = "{\"gacha_mode\": true, \"gacha_pool\": [\"Aegis V+\"]}";
    m.write_settings(settings);

    HeldFile held(m.tables() / "gem.tbl", false);
    const test::ChildRun run = m.run({"--apply"});
    held.release();
    const std::string log = first_start::log_of(m);
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(std::filesystem::exists(table_swap_dir(m.mod)));
#ifdef _WIN32
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(read_table_set(m.tables()), before);
    EXPECT_EQ(m.settings_file(), settings);
    EXPECT_NE(log.find("  --apply: Could not write tables: the game (or another program) has them open. Close the "
                       "game, then apply again; the tables from before are unchanged.\n"),
              std::string::npos)
        << log;
#else
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(read_table_set(m.tables()), before);
    EXPECT_NE(m.settings_file(), settings);
#endif
}

// A settings file that cannot be read for now: held without sharing by another program on Windows
// (a sync tool, a virus scan), unreadable by its permissions on Linux. Start-up, the apply and the
// saving of a selection given as a code leave it byte for byte as it was; the log says why.
TEST(HeadlessApply, ASettingsFileThatCannotBeReadIsNeverSavedOver) {
    Machine m;
    const std::string settings = R"({"picks": [{"sigil": "War Elemental+", "sub": "HP"}], "sigil_only": true})";
    m.write_settings(settings);
#ifdef _WIN32
    HeldFile held(m.settings(), true);
#else
    std::filesystem::permissions(m.settings(), std::filesystem::perms::none);
    if (test::file_content(m.settings())) {
        std::filesystem::permissions(m.settings(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        GTEST_SKIP() << "this user reads a file whatever its permissions";
    }
#endif
    const test::ChildRun run = m.run({"--apply", "--code", two_picks_code()});
#ifdef _WIN32
    held.release();
#else
    std::filesystem::permissions(m.settings(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(m.settings_file(), settings);
    EXPECT_EQ(read_table_set(m.tables()),
              test::expected_tables(
                  {.placed = {{test::AEGIS_V_PLUS, 15}, {test::STRONGHOLD_V_PLUS, 15}}, .sigil_only = false}));
    const std::string log = first_start::log_of(m);
    EXPECT_NE(log.find("picker_settings.json could not be read: "), std::string::npos) << log;
    EXPECT_NE(log.find("will not save over your file until it can be read"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(m.mod / "picker_settings.unreadable.json"));
}

}  // namespace
}  // namespace vantrell
