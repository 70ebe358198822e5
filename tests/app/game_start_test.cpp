// The check before a game start (--run): nothing read or written while the game's archive files
// are as recorded, the recorded picks applied again when the game's tables changed, and the
// tables set aside, with why, when they cannot be; the stamps the record keeps for it.

#include "app/game_start.h"
#include "app/apply.h"
#include "app/on_disk.h"
#include "app/player_files.h"
#include "app/start_up.h"
#include "app/state.h"
#include "app/words.h"
#include "app_fixture.h"
#include "fixtures/file_faults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace vantrell {
namespace {

using test::AppFolders;
using test::read_table_set;
using Finding = GameStartFinding;

using test::utf8;

using test::folder_snapshot;
using Snapshot = test::FolderSnapshot;

// gacha_lot.tbl with the 24-byte rows of the 1.x games: a layout this release does not know.
Bytes old_layout_lot() {
    // Keeps the 8 leading bytes and drops the last 4 bytes of each row: three rows, 8 + 3 * 28 =
    // 92 bytes, become 8 + 3 * 24 = 80.
    const Bytes lot = synthetic_gacha_lot_table();
    Bytes old(lot.begin(), lot.begin() + 8);
    // The bound looks at the start of the row alone, so the table must be 8 bytes plus whole rows
    // of 28, or the copy would run past its end.
    for (std::size_t at = 8; at < lot.size(); at += 28) {
        old.insert(old.end(), lot.begin() + static_cast<std::ptrdiff_t>(at),
                   lot.begin() + static_cast<std::ptrdiff_t>(at) + 24);
    }
    return old;
}

// Writes the archive over the game in its usual place, so the executable's path stays the one that
// was recorded. written_later() then makes the files count as changed, even when the new bytes
// equal the old ones; the case with the same tables depends on that.
void write_game(const AppFolders& f, const test::GameArchiveOptions& options) {
    test::write_game_folder(f.root / "game", test::standard_game_archive(options));
    test::written_later(f.root / "game");
}

// Aegis V+ and Stronghold V+, applied; the player has since saved other picks, not applied.
const Selection& applied_picks() {
    // Built once, on the first call, and shared from then on as a constant. value() throws if a
    // sigil's name is not known, so a renamed sigil shows up here and not as a strange difference
    // between tables.
    static const Selection picks = [] {
        Selection s;
        s.picks = {Pick{find_sigil("Aegis V+").value(), 0, false}, Pick{find_sigil("Stronghold V+").value(), 0, false}};
        s.sigil_only = false;
        return s;
    }();
    return picks;
}

// On purpose a different sigil from those in applied_picks(). If the check took the picks from the
// settings instead of the record, the tables would come out differently and the comparison after
// an update would fail.
constexpr std::string_view SAVED_SETTINGS_PICKS = R"("picks": [{"sigil": "War Elemental+", "sub": "HP"}])";

// A folder after an apply of applied_picks(), with the player's settings saved since.
void applied(const AppFolders& f) {
    // A failed ASSERT leaves just this helper, not the test that called it, and can be used here
    // because the function returns void.
    ASSERT_TRUE(apply(applied_picks(), f.paths()).ok());
    // Written after the apply, so the settings are newer than the record. The path goes through
    // nlohmann::json so that the backslashes of a Windows path are escaped.
    f.root.write("mod/picker_settings.json", "{\"game_path\": " + nlohmann::json(utf8(f.game_exe)).dump() + ", " +
                                                 std::string(SAVED_SETTINGS_PICKS) + "}");
}

// The 200 milliseconds are the longest wait for the folder's lock. The test with a held lock
// expects this same number, so the two have to be changed together.
GameStartCheck check(const AppFolders& f) {
    return check_before_game_start(f.mod, test::no_discovery(), std::chrono::milliseconds(200));
}

// The tables an apply of the picks makes of a game, in a folder of their own.
test::TableSet tables_for(const Selection& picks, const test::GameArchiveOptions& game) {
    // Works in a folder without a record or older tables, so the result depends on the picks and
    // the game alone and can serve as the expected value. The tables are read into memory before
    // the folder goes away.
    AppFolders fresh;
    write_game(fresh, game);
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(apply(picks, fresh.paths()).ok());
    return read_table_set(fresh.tables());
}

// An entry without a value is a table that is not on disk, so this is true when none of them is
// there.
bool no_tables(const AppFolders& f) {
    const test::TableSet found = read_table_set(f.tables());
    return std::all_of(found.begin(), found.end(), [](const auto& entry) { return !entry.second; });
}

// Puts the lines into one text for failure messages, so a failed check shows the complete log.
std::string joined(const GameStartCheck& c) {
    std::string text;
    for (const std::string& line : c.log) text += line + "\n";
    return text;
}

bool logged(const GameStartCheck& c, std::string_view text) {
    return std::any_of(c.log.begin(), c.log.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A record as a release before the stamps wrote it.
void drop_stamps(const AppFolders& f) {
    nlohmann::json record = nlohmann::json::parse(test::file_content(applied_record_path(f.mod)).value());
    // erase() returns the number of keys removed. Zero would mean that the record had no stamps to
    // begin with, and the cases built on this helper would then test nothing.
    ASSERT_TRUE(record.erase("game_archives"));
    f.root.write("mod/vantrell_applied.json", record.dump(2));
}

// Cases where nothing is brought up to date: nothing is written, and only what went wrong is said.
TEST(GameStart, WritesNothingWhenThereIsNothingToBringUpToDate) {
    test::GameArchiveOptions update;
    update.gem = updated_gem_table();
    struct Case {
        const char* name;
        // Brings the folder into the state the case is about. The snapshot is taken after it, so
        // what is written here does not count as a change.
        std::function<void(const AppFolders&)> before;
        Finding finding;
        std::string logged;  // empty: nothing to say
    };
    const Case cases[] = {
        {"no record", [](const AppFolders&) {}, Finding::NoTables, ""},
        {"the game as recorded", applied, Finding::UpToDate, ""},
        {"removed by the player, then the game updated",
         [&](const AppFolders& f) {
             applied(f);
             // The request takes the record of the apply just made. After the removal the game
             // changes too, which alone would call for a new apply; the record of the removal has
             // to win, or the tables would come back against the player's wish.
             RemoveRequest removal{f.paths(), applied_picks(), read_applied_record(f.mod)};
             ASSERT_TRUE(run_remove(removal).removed);
             write_game(f, update);
         },
         Finding::NoTables, ""},
        {"the archive files written again with the same tables",
         [](const AppFolders& f) {
             applied(f);
             // Default options give the same tables under new stamps. The stamps can therefore
             // just say that a closer look is needed; the decision comes from comparing the
             // tables.
             write_game(f, {});
         },
         Finding::SameTables, ""},
        {"a record without stamps, the game unchanged",
         [](const AppFolders& f) {
             applied(f);
             // With no stamps to compare, the check has to read the game's tables and finds them
             // as they were.
             drop_stamps(f);
         },
         Finding::SameTables, ""},
        {"the game updated, the mod's tables changed outside Vantrell",
         [&](const AppFolders& f) {
             applied(f);
             // The file no longer has the bytes Vantrell wrote. Applying again would overwrite
             // someone else's work, so the check leaves it alone and says so, even though the game
             // has changed as well.
             f.root.write("mod/GBFR/data/system/table/gem.tbl", "someone else's gem.tbl");
             write_game(f, update);
         },
         Finding::ChangedOutside, std::string(GAME_START_CHANGED_OUTSIDE_LINE)},
        {"the game's folder gone",
         [](const AppFolders& f) {
             applied(f);
             // The check cannot compare anything without the index. The tables stay as they are
             // and are not set aside, because a game that cannot be found says nothing about
             // whether they still fit.
             std::filesystem::remove(f.root / "game" / "data.i");
         },
         Finding::GameNotFound, "could not find the game to read its tables: There is no data.i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolders f;
        c.before(f);
        const Snapshot before = folder_snapshot(f.mod);

        const GameStartCheck result = check(f);
        EXPECT_EQ(result.finding, c.finding);
        // Covers the whole mod folder, so a rewritten record or a new log file would fail the case
        // as well as a changed table.
        EXPECT_EQ(folder_snapshot(f.mod), before);
        if (c.logged.empty()) {
            EXPECT_TRUE(result.log.empty()) << joined(result);
        } else {
            // Exactly one line, so that the problem is said once and without other messages around
            // it.
            EXPECT_EQ(result.log.size(), 1u);
            EXPECT_TRUE(logged(result, c.logged)) << joined(result);
        }
    }
}

TEST(GameStart, AfterAGameUpdateTheRecordedPicksAreAppliedToTheNewTables) {
    test::GameArchiveOptions update;
    update.gem = updated_gem_table();
    // Both kinds of record have to end the same way. With stamps the change shows at once; without
    // them it shows when the tables are read.
    for (const bool stamped : {true, false}) {
        SCOPED_TRACE(stamped ? "a record with stamps" : "a record of an earlier release");
        AppFolders f;
        applied(f);
        if (!stamped) drop_stamps(f);
        const std::optional<std::string> settings = f.settings_file();
        write_game(f, update);

        const GameStartCheck result = check(f);
        EXPECT_EQ(result.finding, Finding::Reapplied);
        // Compared with tables made by a separate apply of the recorded picks to the updated game.
        EXPECT_EQ(read_table_set(f.tables()), tables_for(applied_picks(), update));
        // Proves that the update makes a difference. If both games gave the same tables, the line
        // above would also pass with the old ones left untouched.
        EXPECT_NE(read_table_set(f.tables()), tables_for(applied_picks(), {}));
        // The picks saved after the last apply are neither applied nor overwritten: a game start
        // works from the record alone.
        EXPECT_EQ(f.settings_file(), settings);
        EXPECT_TRUE(logged(result, "--run: The game was updated since the last apply: your picks were applied again"))
            << joined(result);

        // The record is of this write, with stamps: the next start reads nothing more.
        const std::optional<AppliedRecord> record = read_applied_record(f.mod);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->selection, selection_content(applied_picks()));
        EXPECT_EQ(record->game_archives, game_archive_stamps(utf8(f.game_exe)));
        const Snapshot after = folder_snapshot(f.mod);
        // A second check right after the first has to stop at the stamps. If the new record had
        // kept the old ones, each start would go through the tables again.
        EXPECT_EQ(check(f).finding, Finding::UpToDate);
        EXPECT_EQ(folder_snapshot(f.mod), after);
    }
}

TEST(GameStart, TablesThatCannotBeAppliedAreSetAsideAndTheNextStartSaysWhy) {
    AppFolders f;
    applied(f);
    const std::optional<std::string> settings = f.settings_file();
    test::GameArchiveOptions unknown;
    // The archive can be read but the table's rows do not have the known size, so the recorded
    // picks cannot be applied to this game.
    unknown.gacha_lot = old_layout_lot();
    write_game(f, unknown);

    const GameStartCheck result = check(f);
    EXPECT_EQ(result.finding, Finding::SetAside);
    // Tables made for the earlier game must not stay in use with one they were not made for, so
    // they are taken away when new ones cannot be made.
    EXPECT_TRUE(no_tables(f));
    EXPECT_EQ(f.settings_file(), settings);
    EXPECT_TRUE(logged(result, "your picks could not be applied to the changed game")) << joined(result);
    const std::optional<AppliedRecord> record = read_applied_record(f.mod);
    ASSERT_TRUE(record);
    // Setting aside is recorded as a removal with a reason. The flag keeps later starts from
    // trying again, the reason is what the window shows, and the selection is kept so that the
    // picks are not lost.
    EXPECT_TRUE(record->removed);
    EXPECT_EQ(record->selection, selection_content(applied_picks()));
    EXPECT_NE(record->set_aside.find("gacha_lot.tbl does not have the layout"), std::string::npos) << record->set_aside;
    // Set aside, they stay aside: later starts leave them so.
    EXPECT_EQ(check(f).finding, Finding::NoTables);

    // Opens the window's state after the game start, since that is where the player gets to read
    // the reason stored in the record.
    AppState state = create(f.mod, test::no_discovery());
    state.jobs->settle(state);
    EXPECT_TRUE(no_tables(f));
    EXPECT_NE(state.status.find("could not apply your picks to it: " + record->set_aside), std::string::npos)
        << state.status;
    EXPECT_TRUE(state.status.ends_with("press Apply.")) << state.status;
    EXPECT_NE(test::file_content(f.mod / "Vantrell.log").value_or("").find(state.status), std::string::npos);

    // The player's own removal no longer speaks of the game start; an apply, once possible, writes a
    // plain record.
    run_action(state, {UiAction::Kind::RemoveTables});
    state.jobs->settle(state);
    EXPECT_TRUE(read_applied_record(f.mod)->removed);
    EXPECT_EQ(read_applied_record(f.mod)->set_aside, "");
    EXPECT_EQ(create(f.mod, test::no_discovery()).status, "");  // the applied-state line says removed
}

// A removal cut off once its empty set was in place, the record saying so lost with the cut: the
// game start that finishes it must not take the old record's word and write the tables back.
TEST(GameStart, ARemovalTheRecoveryFinishesStaysARemoval) {
    AppFolders f;
    applied(f);
    {
        // Fails the rename that would put the new record in place and lets the other steps
        // through. The tables are removed, while the record on disk still speaks of the apply. The
        // scope ends before the check, which then runs without the fault.
        test::StepHookScope scope([](platform::FileStep step, const std::filesystem::path& target) {
            const bool record = target.filename() == platform::path_from_utf8(APPLIED_RECORD_FILE_NAME);
            return step == platform::FileStep::Rename && record ? std::make_error_code(std::errc::io_error)
                                                                : std::error_code();
        });
        RemoveRequest removal{f.paths(), applied_picks(), read_applied_record(f.mod)};
        ASSERT_TRUE(run_remove(removal).removed);
    }
    // Leaves a record in the swap folder that breaks off in the middle of its first key, as a
    // write that was cut off would. The recovery cannot learn from it that this was a removal.
    ASSERT_FALSE(platform::write_file(table_swap_dir(f.mod) / "companion", "{\"applied"));
    // Makes sure the trap is set: the old record says that the tables are applied, and the game is
    // updated next. Taken together these would lead to a new apply if the recovery did not know
    // better.
    ASSERT_FALSE(read_applied_record(f.mod)->removed);
    test::GameArchiveOptions update;
    update.gem = updated_gem_table();
    write_game(f, update);

    const GameStartCheck result = check(f);
    EXPECT_EQ(result.finding, Finding::NoTables);
    EXPECT_TRUE(no_tables(f));
    EXPECT_TRUE(logged(result, "An earlier removal of Vantrell's tables was cut off")) << joined(result);
}

TEST(GameStart, ALockHeldForTheWholeWaitLooksAtNothing) {
    AppFolders f;
    applied(f);
    test::GameArchiveOptions update;
    update.gem = updated_gem_table();
    // The update would call for a new apply, so the unchanged tables at the end show that the lock
    // stopped the check and not that there was nothing to do.
    write_game(f, update);
    const test::TableSet tables = read_table_set(f.tables());
    {
        // A wait of zero takes the lock now or not at all. It is held until the end of the block,
        // longer than the check is willing to wait.
        const platform::FileLock held = platform::FileLock::acquire(lock_file_path(f.mod), std::chrono::seconds(0));
        ASSERT_TRUE(held.locked());
        // The steady clock does not jump when the system time is set, so the measured wait can be
        // trusted as a lower bound.
        const auto started = std::chrono::steady_clock::now();
        const GameStartCheck result = check(f);
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
        EXPECT_EQ(result.finding, Finding::Busy);
        EXPECT_EQ(result.log, std::vector<std::string>{game_start_busy_line(std::chrono::milliseconds(200))});
    }
    EXPECT_EQ(read_table_set(f.tables()), tables);
}

// The game path as a window start would have it, without writing picker_settings.json.
TEST(GameStart, TheSavedGamePathWhereItNamesSomethingElseDiscovery) {
    AppFolders f;
    const std::string settings_game = utf8(f.game_exe);
    struct Case {
        const char* name;
        // No value means that there is no file at all, which differs from a file whose text cannot
        // be parsed.
        std::optional<std::string> settings;
        std::string game_path;
    };
    const Case cases[] = {
        {"saved", "{\"game_path\": " + nlohmann::json(settings_game).dump() + "}", settings_game},
        // Nothing found instead: the saved path stays, and the read says why it cannot be used.
        {"saved, gone", R"({"game_path": "/nowhere/granblue_fantasy_relink.exe"})",
         "/nowhere/granblue_fantasy_relink.exe"},
        {"not JSON", "{\"game_path\": ", ""},
        {"no settings", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the file of the case before has to go first. Removing a
        // file that is not there is not an error.
        std::filesystem::remove(f.settings());
        if (c.settings) f.root.write("mod/picker_settings.json", *c.settings);
        EXPECT_EQ(game_start_paths(f.mod, test::no_discovery()).game_path, c.game_path);
        // Unlike create(), this must not move, repair or rewrite the settings: even the text that
        // is not JSON stays where it is, with no copy beside it.
        EXPECT_EQ(f.settings_file(), c.settings);
        EXPECT_FALSE(std::filesystem::exists(f.mod / "picker_settings.unreadable.json"));
    }
}

TEST(GameStart, SaysWhatHappenedAndWhatToDo) {
    AppliedRecord record;
    record.applied_at = "2026-12-16 14:03:09";
    record.removed = true;
    record.set_aside = "Could not read the game's tables: The game's archive file data.3 is corrupt.";
    // The time is cut to hours and minutes, so 14:03:09 is said as 14:03. The stored reason is put
    // in unchanged after the colon.
    EXPECT_EQ(set_aside_status(record),
              "When the game was started on 2026-12-16 at 14:03, it had changed since your last apply and Vantrell "
              "could not apply your picks to it: Could not read the game's tables: The game's archive file data.3 is "
              "corrupt. Vantrell set its tables aside, so the game uses its own Transmarvel for now; your picks stay "
              "saved. Once that is sorted out, press Apply.");
    // Without a time the sentence leaves that part out and still reads as a whole.
    record.applied_at.clear();
    EXPECT_TRUE(set_aside_status(record).starts_with("When the game was started, it had changed"))
        << set_aside_status(record);
    // The wait is said in whole seconds and at least one: 300 milliseconds must not be reported as
    // 0 seconds.
    EXPECT_EQ(game_start_busy_line(std::chrono::milliseconds(300)),
              "--run: another Vantrell was still applying in this folder after 1 second, so the game started without "
              "waiting for it, with the tables as they were.");
    EXPECT_EQ(game_start_stopped_line({}),
              "--run: Vantrell could not check its tables before the game (it ran out of memory); the game started "
              "with them as they were.");
}

//-----------------------------------------------------------------------------------------------
// The record's stamps

TEST(AppliedRecordStamps, ReadBackAsWrittenAndARecordWithoutThemOrWithOthersIsStillOne) {
    AppliedRecord record;
    record.vantrell_version = "1.0.0";
    record.applied_at = "2026-12-16 14:03:09";
    // Three kinds of entry: an ordinary stamp, an empty file with a time before zero, and a file
    // that gave no stamp. The first time has 19 digits, more than a double can hold exactly, so it
    // has to be stored and read as a whole number.
    record.game_archives = ArchiveStamps{{"data.i", platform::FileStamp{6'000'000, 1'765'000'000'123'456'789}},
                                         {"data.0", platform::FileStamp{0, -5}},
                                         {"data.3", std::nullopt}};
    record.removed = true;
    record.set_aside = "Could not read the game's tables: why.";
    const std::string text = applied_record_text(record);
    const std::optional<AppliedRecord> back = parse_applied_record(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->game_archives, record.game_archives);
    EXPECT_EQ(back->set_aside, record.set_aside);
    const nlohmann::json json = nlohmann::json::parse(text);
    // A file without a stamp keeps its entry with the name alone, so it is not mixed up with one
    // that was not looked at.
    EXPECT_EQ(json.at("game_archives"), nlohmann::json::parse(R"([
        {"file": "data.i", "size": 6000000, "modified": 1765000000123456789},
        {"file": "data.0", "size": 0, "modified": -5},
        {"file": "data.3"}])"));

    // One bad entry is enough to drop the list, but not the record. The number in the fifth case
    // is 2 to the power of 63, one more than a signed 64-bit integer can hold.
    const std::string others[] = {
        R"({"file": "data.i", "size": 1})",                                   // half a stamp
        R"({"file": "data.i", "size": -1, "modified": 1})",                   // a negative size
        R"({"file": "data.i", "size": 1, "modified": 1.5})",                  // not a whole number
        R"({"size": 1, "modified": 1})",                                      // no name
        R"({"file": "data.i", "size": 1, "modified": 9223372036854775808})",  // past the stamp's range
        R"("data.i")",
    };
    for (const std::string& other : others) {
        SCOPED_TRACE(other);
        nlohmann::json changed = json;
        changed["game_archives"] = nlohmann::json::array({nlohmann::json::parse(other)});
        const std::optional<AppliedRecord> read = parse_applied_record(changed.dump());
        ASSERT_TRUE(read);
        // No list at all, not an empty or partial one. The record then counts as one without
        // stamps, and a game start reads the tables instead of trusting half an answer.
        EXPECT_EQ(read->game_archives, std::nullopt);
    }
    nlohmann::json older = json;
    older.erase("game_archives");
    older.erase("set_aside_at_game_start");
    const std::optional<AppliedRecord> read = parse_applied_record(older.dump());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->game_archives, std::nullopt);
    EXPECT_EQ(read->set_aside, "");
    // Writing the record again does not add a key for stamps it does not have.
    EXPECT_EQ(applied_record_text(*read).find("game_archives"), std::string::npos);
}

// data.i first, then each data.N by name; other files are not the game's archives.
TEST(AppliedRecordStamps, AreOfDataIAndEachDataNBesideTheExecutable) {
    // Names are sorted as text, so data.10 comes before data.2 because '1' is less than '2'. What
    // follows "data." has to be digits to the end, which rules out data.x, the name with nothing
    // after the dot and data.0.bak.
    test::TempDir dir;
    dir.write("game/granblue_fantasy_relink.exe", "MZ");
    dir.write("game/data.i", "index");
    dir.write("game/data.10", "ten");
    dir.write("game/data.2", "two");
    dir.write("game/data.x", "no");
    dir.write("game/data.", "no");
    dir.write("game/data.0.bak", "no");
    const std::string exe = utf8(dir / "game/granblue_fantasy_relink.exe");
    const ArchiveStamps stamps = game_archive_stamps(exe);
    std::vector<std::string> names;
    for (const auto& [name, stamp] : stamps) {
        names.push_back(name);
        EXPECT_TRUE(stamp) << name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"data.i", "data.10", "data.2"}));
    // The 5 bytes of the word "index" written above: the size comes from the file itself.
    EXPECT_EQ(stamps[0].second->size, 5u);
    EXPECT_TRUE(game_archive_stamps("").empty());
    EXPECT_TRUE(game_archive_stamps("granblue_fantasy_relink.exe").empty());
}

}  // namespace
}  // namespace vantrell
