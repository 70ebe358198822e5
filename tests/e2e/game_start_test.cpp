// The real program as Steam's launch option runs it, "<Vantrell>" --run %command%, in front of a
// stand-in game that records its arguments and the eight tables it finds: the tables brought up
// to date first (or left, or set aside), then the game with its command line untouched and its
// exit status passed back.

#include "app/game_start.h"
#include "app/app_fixture.h"
#include "app/on_disk.h"
#include "app/start_up.h"
#include "app/words.h"
#include "child_process.h"
#include "e2e/built_program.h"
#include "fixtures/recorded_args.h"
#include "fixtures/stand_in_game.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrell {
namespace {

using test::built_executable;
using test::folder_snapshot;
using test::read_table_set;

using test::utf8;

// What the game gets from the applied picks (Aegis V+ and Stronghold V+, wrightstones too), on
// the first game or on the updated one.
test::TableSet applied_tables(bool updated) {
    test::TableSet tables = test::expected_tables(
        {.placed = {{test::AEGIS_V_PLUS, 15}, {test::STRONGHOLD_V_PLUS, 15}}, .sigil_only = false});
    if (updated) (*tables["gem.tbl"])[8] ^= 0x01;
    return tables;
}

test::TableSet no_tables() {
    test::TableSet tables = applied_tables(false);
    for (auto& [name, content] : tables) content.reset();
    return tables;
}

constexpr std::string_view APPLIED_SETTINGS =
    R"({"picks": [{"sigil": "Aegis V+"}, {"sigil": "Stronghold V+"}], "sigil_only": false, "game_path": )";
// What the player saved after that apply, without applying it.
constexpr std::string_view SAVED_SETTINGS =
    R"({"picks": [{"sigil": "War Elemental+", "sub": "HP"}], "sigil_only": true, "game_path": )";

// A player's machine in miniature: the game in a folder with spaces, Vantrell in a mod folder with
// its settings naming the game, no Reloaded-II to find.
struct LaunchMachine {
    test::TempDir root;
    std::filesystem::path appdata = root.make_dir("AppData/Roaming");
    std::filesystem::path game_folder = root / "Steam/steamapps/common/Granblue Fantasy Relink";
    std::filesystem::path game_exe = test::write_game_folder(game_folder, test::standard_game_archive());
    std::filesystem::path mod = root.make_dir("Reloaded-II/Mods/gbfr.vantrell");
    std::filesystem::path exe = mod / built_executable().filename();
    std::filesystem::path game_record = root / "stand_in_game.json";

    LaunchMachine() {
        std::filesystem::copy_file(built_executable(), exe);
        write_settings(APPLIED_SETTINGS);
    }

    void write_settings(std::string_view start) const {
        root.write("Reloaded-II/Mods/gbfr.vantrell/picker_settings.json",
                   std::string(start) + nlohmann::json(utf8(game_exe)).dump() + "}");
    }
    std::optional<std::string> settings_file() const { return test::file_content(mod / "picker_settings.json"); }
    std::string log() const { return test::file_content(mod / "Vantrell.log").value_or(""); }

    void write_game(const test::GameArchiveOptions& options) const {
        test::write_game_folder(game_folder, test::standard_game_archive(options));
        test::written_later(game_folder);
    }
    void update_game() const {
        test::GameArchiveOptions update;
        update.gem = updated_gem_table();
        write_game(update);
    }

    test::ChildRun run(const std::vector<std::string>& arguments, test::Environment environment = {}) const {
        // HOME too, so that no Steam installation of the machine running the tests is found.
        environment.insert(environment.end(), {{"APPDATA", utf8(appdata)},
                                               {"HOME", utf8(root.path())},
                                               {test::STAND_IN_RECORD_VARIABLE, utf8(game_record)},
                                               {test::STAND_IN_TABLES_VARIABLE, utf8(table_dir(mod))}});
        return test::run_child(exe, arguments, environment);
    }
    // Vantrell --run <the stand-in game> <arguments...>
    test::ChildRun run_game(const std::vector<std::string>& arguments, test::Environment environment = {}) const {
        std::vector<std::string> line{"--run", utf8(test::sibling_program("stand_in_game"))};
        line.insert(line.end(), arguments.begin(), arguments.end());
        return run(line, std::move(environment));
    }
    std::optional<test::StandInRecord> game_saw() const { return test::read_stand_in_record(game_record); }
};

// Another program holding the folder's lock (hold_lock) until released.
struct HeldLock {
    test::TempDir signals;
    test::StartedChild holder;

    explicit HeldLock(const std::filesystem::path& mod)
        : holder(test::sibling_program("hold_lock"),
                 {utf8(lock_file_path(mod)), "0", utf8(signals / "said"), utf8(signals / "release")}, {}) {
        EXPECT_TRUE(holder.started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!test::file_content(signals / "said") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(test::file_content(signals / "said"), "locked");
    }
    ~HeldLock() {
        EXPECT_FALSE(platform::write_file(signals / "release", ""));
        EXPECT_EQ(holder.finish(60).exit_code, 0);
    }
};

// What a game start does to the mod folder, case by case; the game always runs.
TEST(GameStart, BringsTheTablesUpToDateOrLeavesThemAndTheGameAlwaysRuns) {
    enum class Written { Nothing, NothingButTheLog, Tables, SetAside };
    struct Case {
        const char* name;
        bool apply_first;
        std::function<void(const LaunchMachine&)> before;
        test::TableSet seen;  // by the game
        Written written;
        std::string logged;  // in Vantrell.log after the run; empty: no log written
    };
    const Case cases[] = {
        {"the game updated since the apply", true, [](const LaunchMachine& m) { m.update_game(); },
         applied_tables(true), Written::Tables,
         "--run: The game was updated since the last apply: your picks were applied again to its new tables."},
        {"nothing changed", true, [](const LaunchMachine&) {}, applied_tables(false), Written::Nothing, ""},
        {"no record", false, [](const LaunchMachine& m) { m.update_game(); }, no_tables(), Written::Nothing, ""},
        {"tables removed by the player", true,
         [](const LaunchMachine& m) {
             RemoveRequest removal;
             removal.paths.game_path = utf8(m.game_exe);
             removal.paths.mod_folder = m.mod;
             removal.record = read_applied_record(m.mod);
             ASSERT_TRUE(run_remove(removal).removed);
             m.update_game();
         },
         no_tables(), Written::Nothing, ""},
        {"tables changed outside Vantrell", true,
         [](const LaunchMachine& m) {
             m.root.write("Reloaded-II/Mods/gbfr.vantrell/GBFR/data/system/table/gem.tbl", "someone else's gem.tbl");
             m.update_game();
         },
         [] {
             test::TableSet tables = applied_tables(false);
             tables["gem.tbl"] = "someone else's gem.tbl";
             return tables;
         }(),
         Written::NothingButTheLog, std::string(GAME_START_CHANGED_OUTSIDE_LINE)},
        {"a table layout this release does not know", true,
         [](const LaunchMachine& m) {
             // gacha_lot.tbl with the 24-byte rows of the 1.x games.
             const Bytes lot = synthetic_gacha_lot_table();
             Bytes old(lot.begin(), lot.begin() + 8);
             for (std::size_t at = 8; at < lot.size(); at += 28) {
                 old.insert(old.end(), lot.begin() + static_cast<std::ptrdiff_t>(at),
                            lot.begin() + static_cast<std::ptrdiff_t>(at) + 24);
             }
             test::GameArchiveOptions options;
             options.gacha_lot = old;
             m.write_game(options);
         },
         no_tables(), Written::SetAside, "your picks could not be applied to the changed game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchMachine m;
        if (c.apply_first) {
            ASSERT_EQ(m.run({"--apply"}).exit_code, 0);
        }
        m.write_settings(SAVED_SETTINGS);
        c.before(m);
        const std::optional<std::string> settings = m.settings_file();
        const test::TableSet tables = read_table_set(table_dir(m.mod));
        const std::optional<AppliedRecord> record = read_applied_record(m.mod);
        test::FolderSnapshot before = folder_snapshot(m.mod);

        const test::ChildRun run = m.run_game({"-windowed", "two words"}, {{test::STAND_IN_EXIT_VARIABLE, "7"}});
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_code, 7);
        EXPECT_EQ(run.output, "");
        const std::optional<test::StandInRecord> saw = m.game_saw();
        ASSERT_TRUE(saw);
        EXPECT_EQ(saw->arguments, (std::vector<std::string>{"-windowed", "two words"}));
        test::TableSet seen;
        for (std::size_t i = 0; i < TABLE_COUNT; ++i) {
            const std::string name(table_file_name(static_cast<TableId>(i)));
            const test::StandInTable& table = (*saw->tables)[i];
            // The game's record holds hashes; the expected bytes are hashed the same way.
            seen[name] = table.hash.empty() ? std::nullopt : std::optional<std::string>(table.hash);
        }
        test::TableSet expected_seen;
        for (const auto& [name, content] : c.seen) {
            expected_seen[name] = content
                                      ? std::optional<std::string>(test::stand_in_table_hash(
                                            {reinterpret_cast<const std::uint8_t*>(content->data()), content->size()}))
                                      : std::nullopt;
        }
        EXPECT_EQ(seen, expected_seen);

        // Whatever it did, the player's saved selection is left byte for byte.
        EXPECT_EQ(m.settings_file(), settings);
        const std::string log = m.log();
        switch (c.written) {
        case Written::Nothing: EXPECT_EQ(folder_snapshot(m.mod), before); break;
        case Written::NothingButTheLog: {
            test::FolderSnapshot after = folder_snapshot(m.mod);
            before.erase("Vantrell.log");
            after.erase("Vantrell.log");
            EXPECT_EQ(after, before);
            break;
        }
        case Written::Tables: {
            EXPECT_EQ(read_table_set(table_dir(m.mod)), c.seen);
            const std::optional<AppliedRecord> now = read_applied_record(m.mod);
            ASSERT_TRUE(now);
            EXPECT_EQ(now->selection, record->selection);
            EXPECT_NE(now->game_tables, record->game_tables);
            break;
        }
        case Written::SetAside: {
            EXPECT_EQ(read_table_set(table_dir(m.mod)), c.seen);
            const std::optional<AppliedRecord> now = read_applied_record(m.mod);
            ASSERT_TRUE(now);
            EXPECT_TRUE(now->removed);
            EXPECT_EQ(now->selection, record->selection);
            EXPECT_NE(now->set_aside.find("does not have the layout this version of Vantrell expects"),
                      std::string::npos)
                << now->set_aside;
            // The next start of the window says what happened and what to do.
            AppState state = create(m.mod, test::no_discovery());
            state.jobs->settle(state);
            EXPECT_EQ(state.status, set_aside_status(*now));
            break;
        }
        }
        // Without a line to log, the snapshots above show that no log was written either.
        if (!c.logged.empty()) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
            EXPECT_NE(log.find(" --run in "), std::string::npos) << log;
        }
    }
}

// The game's command line arrives as it was given, however it is quoted, and its exit status
// comes back; on Windows, as the rest of Vantrell's own command line.
TEST(GameStart, HandsTheCommandLineOverUntouchedAndPassesTheExitStatusBack) {
    LaunchMachine m;
    ASSERT_EQ(m.run({"--apply"}).exit_code, 0);
    struct Case {
        std::vector<std::string> arguments;
        int exit_status;
    };
    const Case cases[] = {
        {{}, 0},
        {{"two words", "say \"hi\"", "100%", "%command%", "C:\\Games\\", "trailing\\\\", ""}, 3},
        // Words after the command that Vantrell would read as its own are the game's.
        {{"--run", "--apply", "--code", "VT1-x", "-"}, 200},
        {{"\xC3\xA9t\xC3\xA9", "a\tb", "\"", "\\\"", " "}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exit_status);
        std::filesystem::remove(m.game_record);
        const test::ChildRun run =
            m.run_game(c.arguments, {{test::STAND_IN_EXIT_VARIABLE, std::to_string(c.exit_status)}});
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_code, c.exit_status);
        EXPECT_EQ(run.output, "");
        const std::optional<test::StandInRecord> saw = m.game_saw();
        ASSERT_TRUE(saw);
        EXPECT_EQ(saw->arguments, c.arguments);
    }
    // Options of Vantrell's own may come before --run.
    std::filesystem::remove(m.game_record);
    const test::ChildRun run = m.run({"--verbose", "--run", utf8(test::sibling_program("stand_in_game")), "x"},
                                     {{test::STAND_IN_EXIT_VARIABLE, "5"}});
    EXPECT_EQ(run.exit_code, 5);
    ASSERT_TRUE(m.game_saw());
    EXPECT_EQ(m.game_saw()->arguments, std::vector<std::string>{"x"});
}

TEST(GameStart, WithoutACommandOrWithOneThatCannotStartItSaysSo) {
    LaunchMachine m;
    ASSERT_EQ(m.run({"--apply"}).exit_code, 0);
    const test::ChildRun alone = m.run({"--run"});
    ASSERT_TRUE(alone.started);
    EXPECT_EQ(alone.exit_code, 2);
    EXPECT_EQ(alone.output, std::string(RUN_WITHOUT_COMMAND_SENTENCE) + "\n");

    const std::string missing = utf8(m.root / "no such game");
    const test::ChildRun run = m.run({"--run", missing, "x"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 127);
    EXPECT_NE(run.output.find("The game's command \"" + missing + "\" could not be started: "), std::string::npos)
        << run.output;
    EXPECT_NE(m.log().find("The game's command \"" + missing + "\" could not be started: "), std::string::npos)
        << m.log();
}

// Another Vantrell applying in the folder: a bounded wait, then the game runs with the tables as
// they are, and the log says why they were not brought up to date.
TEST(GameStart, ALockHeldByAnotherRunDelaysTheGameOnlyForTheWait) {
    LaunchMachine m;
    ASSERT_EQ(m.run({"--apply"}).exit_code, 0);
    m.update_game();
    const test::TableSet tables = read_table_set(table_dir(m.mod));
    test::ChildRun run;
    {
        HeldLock held(m.mod);
        run = m.run_game({"x"}, {{LOCK_WAIT_VARIABLE, "300"}, {test::STAND_IN_EXIT_VARIABLE, "4"}});
    }
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 4);
    ASSERT_TRUE(m.game_saw());
    EXPECT_EQ(read_table_set(table_dir(m.mod)), tables);
    EXPECT_NE(m.log().find(game_start_busy_line(std::chrono::milliseconds(300))), std::string::npos) << m.log();
}

}  // namespace
}  // namespace vantrell
