// What a first start says when the game's tables cannot be read, the search for the game at
// apply time, the keeping of a settings file that cannot be read, and the run log.

#include "app/apply.h"
#include "app/player_files.h"
#include "app/start_up.h"
#include "app/state.h"
#include "app/words.h"
#include "app_fixture.h"
#include "fixtures/recorded_args.h"
#include "patch/gacha_tables.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace vantrell {
namespace {

using test::AppFolders;
using Kind = UiAction::Kind;

using test::utf8;

using test::log_text;

// Reloaded-II's configuration under a fake APPDATA, with an applications folder that registers
// the game only when asked to.
struct Reloaded {
    // Held by reference, so the TempDir has to outlive this struct. The tests pass the root of an
    // AppFolders declared before it.
    const test::TempDir& root;
    DiscoverySources sources;

    // Writes a configuration that points at an empty applications folder, so right after
    // construction Reloaded-II can be found but no game is registered in it. The launcher's path
    // is just a string here; the constructor creates no file for it.
    explicit Reloaded(const test::TempDir& r) : root(r) {
        const std::filesystem::path apps = root.make_dir("reloaded/Apps");
        nlohmann::json config{{"LauncherPath", utf8(root / "reloaded/Reloaded-II.exe")},
                              {"ApplicationConfigDirectory", utf8(apps)}};
        root.write("appdata/Reloaded-Mod-Loader-II/ReloadedII.json", config.dump());
        sources = DiscoverySources{utf8(root / "appdata"), {}};
    }
    // Changes the disk and not the struct, so a test can call it before create(), for a game known
    // at start-up, or after it, for a game registered while Vantrell is already running.
    void register_game(const std::filesystem::path& exe) const {
        root.write("reloaded/Apps/granblue_fantasy_relink.exe/AppConfig.json",
                   nlohmann::json{{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", utf8(exe)}}.dump());
    }
};

// gacha_lot.tbl as the 1.x game had it: rows of 24 bytes instead of 28.
Bytes gacha_lot_with_short_rows() {
    // The first 8 bytes are copied as they are, then the first 24 bytes of each 28-byte row; the
    // last 4 of the row are dropped. A table with two rows, 8 + 2 * 28 = 64 bytes, comes out as 8
    // + 2 * 24 = 56.
    const Bytes lot = synthetic_gacha_lot_table();
    Bytes old(lot.begin(), lot.begin() + 8);
    // The bound asks for a whole row, which keeps the iterators below inside the table even if
    // some bytes were left over at its end.
    for (std::size_t at = 8; at + 28 <= lot.size(); at += 28) {
        old.insert(old.end(), lot.begin() + static_cast<std::ptrdiff_t>(at),
                   lot.begin() + static_cast<std::ptrdiff_t>(at) + 24);
    }
    return old;
}

// --- the game's tables at start-up ---

struct StartCase {
    // Goes to SCOPED_TRACE, so that a failure in the loop says which case it came from.
    const char* name;
    // Sets up the game for the mod folder's settings; returns the game path to save.
    std::function<std::string(AppFolders&)> game;
    // Looked up with find() in the whole sentence, so the wording around the phrase may change
    // without breaking the case.
    const char* reason;  // a phrase of the sentence the player reads
};

TEST(FirstStart, GameTablesThatCannotBeReadAreReportedWithTheirReasonAndNothingIsWritten) {
    const StartCase cases[] = {
        {"no game path", [](AppFolders&) { return std::string(); }, "The game path is not set"},
        {"no data.i",
         [](AppFolders& f) {
             // The executable stays where it is, so the saved path is still good and the index
             // beside it is the one thing that cannot be found.
             std::filesystem::remove(f.game_exe.parent_path() / "data.i");
             return utf8(f.game_exe);
         },
         "There is no data.i beside the game's executable"},
        {"damaged data.i",
         [](AppFolders& f) {
             // Cutting the file to 40 bytes leaves it present but too short to be read, which has
             // to be reported as damage and not as a file that is not there.
             std::filesystem::resize_file(f.game_exe.parent_path() / "data.i", 40);
             return utf8(f.game_exe);
         },
         "data.i is damaged"},
        {"unexpected layout",
         [](AppFolders& f) {
             // The archive is well formed here and just the rows of gacha_lot.tbl are short, so
             // the read gets past data.i and fails on the table's layout. It goes to a folder of
             // its own, and the returned path leads there instead of to f.game_exe.
             test::GameArchiveOptions options;
             options.gacha_lot = gacha_lot_with_short_rows();
             return utf8(test::write_game_folder(f.root / "old game", test::standard_game_archive(options)));
         },
         "does not have the layout this version of Vantrell expects"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case: the setups delete and cut files, and one case must not see
        // what another did.
        AppFolders f;
        // Runs before the settings are written, because the path it returns is what goes into
        // them.
        const std::string game_path = c.game(f);
        f.root.write("mod/picker_settings.json", nlohmann::json{{"game_path", game_path}}.dump());

        AppState state = create(f.mod, test::no_discovery());

        // ASSERT and not EXPECT, because the lines below dereference game_tables. A failed read
        // still leaves an object there, which carries the error.
        ASSERT_TRUE(state.game_tables);
        EXPECT_FALSE(tables_readable(state.game_tables));
        // The expected text is built from the error held in the state, so the check on the log
        // further down compares against the very sentence that the case's phrase was found in.
        const std::string why = game_data_sentence(*state.game_tables->result.error);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(state.status, START_STATUS);
        // With no table to take the capacity from, the state has to hold the default, so the rest
        // of the program still has a number to work with.
        EXPECT_EQ(state.lot_capacity, DEFAULT_LOT_CAPACITY);
        EXPECT_FALSE(std::filesystem::exists(f.mod / "GBFR"));
        EXPECT_NE(test::written_log(state).find("The game's tables could not be read: " + why), std::string::npos);
    }
}

// The counterpart of the failing cases: the same start with an intact game folder takes
// lot_capacity from the table instead of the default, and the apply that follows hands back the
// tables that the start had read.
TEST(FirstStart, ReadableTablesAreReadOnceAndGiveTheCapacity) {
    AppFolders f;
    f.root.write("mod/picker_settings.json", nlohmann::json{{"game_path", utf8(f.game_exe)}}.dump());

    AppState state = create(f.mod, test::no_discovery());

    ASSERT_TRUE(tables_readable(state.game_tables));
    EXPECT_EQ(state.lot_capacity, test::SYNTHETIC_LOT_CAPACITY);
    // An apply with nothing changed uses the same read.
    const ApplyOutcome outcome = run_apply(apply_request(state, ApplyCaller::ApplyButton));
    EXPECT_TRUE(outcome.applied);
    EXPECT_EQ(outcome.tables, state.game_tables);
}

TEST(FirstStart, FixingTheGamePathThenRecheckingOrLeavingTheFieldReadsTheTablesAgain) {
    // Both actions have to lead to a new read: the button, and leaving the path's field after an
    // edit. Each gets its own folder and its own failed start.
    for (Kind kind : {Kind::RecheckRequirements, Kind::GamePathChanged}) {
        SCOPED_TRACE(static_cast<int>(kind));
        AppFolders f;
        // The path names a folder that was not made, so the start has a game path but cannot read
        // tables from it.
        f.root.write("mod/picker_settings.json",
                     nlohmann::json{{"game_path", utf8(f.root / "elsewhere/granblue_fantasy_relink.exe")}}.dump());
        AppState state = create(f.mod, test::no_discovery());
        ASSERT_FALSE(tables_readable(state.game_tables));

        // Sets the field directly, as typing in the window would. Changing the string reads
        // nothing by itself; the action below is what starts the read.
        state.paths.game_path = utf8(f.game_exe);
        run_action(state, {kind});
        state.jobs->settle(state);  // read off the frame, taken in at a later one

        EXPECT_TRUE(tables_readable(state.game_tables));
        EXPECT_EQ(state.lot_capacity, test::SYNTHETIC_LOT_CAPACITY);
    }
}

// Here the path stays the same and the file behind it changes. A re-check that skipped the read
// because the path was the same as last time would leave the old error standing.
TEST(FirstStart, ARepairedGameFolderIsReadAgainAtRecheck) {
    AppFolders f;
    const std::filesystem::path index = f.game_exe.parent_path() / "data.i";
    // Taken before the file is cut, so the very same bytes can be put back later.
    const std::string good = test::file_content(index).value();
    f.root.write("mod/picker_settings.json", nlohmann::json{{"game_path", utf8(f.game_exe)}}.dump());
    std::filesystem::resize_file(index, 40);
    AppState state = create(f.mod, test::no_discovery());
    ASSERT_FALSE(tables_readable(state.game_tables));

    // write_file gives back an error, so false means that the bytes were written.
    ASSERT_FALSE(platform::write_file(index, good));  // "Verify integrity of game files"
    run_action(state, {Kind::RecheckRequirements});
    state.jobs->settle(state);

    EXPECT_TRUE(tables_readable(state.game_tables));
}

// After a headless create() the tables have been read and the manifest is in place, but there is
// no GBFR folder yet: writing the mod's tables is left to the apply.
TEST(FirstStart, TheHeadlessStartLeavesTheTablesToItsApply) {
    AppFolders f;
    f.root.write("mod/picker_settings.json", nlohmann::json{{"game_path", utf8(f.game_exe)}}.dump());

    AppState state = create(f.mod, test::no_discovery(), RunMode::Headless);

    EXPECT_TRUE(tables_readable(state.game_tables));
    EXPECT_EQ(test::file_content(f.manifest()), std::string(manifest_text()));
    EXPECT_FALSE(std::filesystem::exists(f.mod / "GBFR"));
}

// --- the game path at apply time ---

TEST(ApplyWithoutGamePath, AGameRegisteredInReloadedAfterStartUpIsFoundAndUsed) {
    // Apply and Apply-and-run must both search for the game before they read its tables, so the
    // two go through the same checks.
    for (Kind kind : {Kind::Apply, Kind::ApplyAndRun}) {
        SCOPED_TRACE(kind == Kind::Apply ? "Apply" : "ApplyAndRun");
        AppFolders f;
        Reloaded reloaded(f.root);
        AppState state = create(f.mod, reloaded.sources);
        // These two lines prove the starting point: the start found no game. Without them the test
        // would also pass if the path had been known all along and the apply had searched for
        // nothing.
        ASSERT_EQ(state.paths.game_path, "");
        ASSERT_FALSE(tables_readable(state.game_tables));

        // The registration appears after create(), so the path can be found just by a new search
        // made when the apply is asked for.
        reloaded.register_game(f.game_exe);
        run_action(state, {kind});
        state.jobs->settle(state);

        EXPECT_EQ(state.paths.game_path, utf8(f.game_exe));
        EXPECT_TRUE(tables_readable(state.game_tables));
        EXPECT_TRUE(std::filesystem::exists(f.tables() / "gem.tbl"));
        // Reads the file on disk and not the state: the path found by the search has to be saved
        // too, or the next start would have to find it again.
        const auto saved = nlohmann::json::parse(f.settings_file().value());
        EXPECT_EQ(saved["game_path"], utf8(f.game_exe));
        EXPECT_NE(log_text(f).find("found the game through Reloaded-II at " + utf8(f.game_exe)), std::string::npos);
    }
}

TEST(ApplyWithoutGamePath, NoGameAnywhereWritesNothingStartsNothingAndSaysWhereToSetIt) {
    // ApplyAndRun matters most here: a failed apply must also hold back the start of the game.
    for (Kind kind : {Kind::Apply, Kind::ApplyAndRun}) {
        SCOPED_TRACE(kind == Kind::Apply ? "Apply" : "ApplyAndRun");
        AppFolders f;
        Reloaded reloaded(f.root);
        AppState state = create(f.mod, reloaded.sources);
        // Gives the state a launcher that could be started. If it were run it would leave
        // RECORDED_ARGS_FILE in r2, so the last check of the loop shows that nothing was started,
        // and not just that there was nothing to start.
        state.paths.reloaded_path = utf8(test::install_record_args(f.root.make_dir("r2"), "Reloaded-II"));

        run_action(state, {kind});
        state.jobs->settle(state);

        // The whole line is compared, because it has to name both the cause and the place in the
        // window where the player can put it right.
        EXPECT_EQ(state.status,
                  "Could not read the game's tables: The game path is not set: open \"Reloaded-II / game paths\" "
                  "and set Game .exe to the full path of granblue_fantasy_relink.exe.");
        EXPECT_FALSE(std::filesystem::exists(f.mod / "GBFR"));
        // The failed apply does not save the settings either, so no picker_settings.json appears
        // as a side effect.
        EXPECT_FALSE(f.settings_file());
        EXPECT_FALSE(std::filesystem::exists(f.root / "r2" / test::RECORDED_ARGS_FILE));
    }
}

// --- a settings file that cannot be read ---

struct DamagedSettings {
    const char* name;
    // A std::string and not a char pointer, since one case has a NUL byte in the middle and its
    // length has to be kept.
    std::string bytes;
    const char* problem;  // what the status line quotes of the parser's reason
};

const DamagedSettings DAMAGED[] = {
    {"stray comma", "{\n  \"gacha_mode\": true,\n}", "line 3, column 1"},
    {"number out of range", R"({"gacha_mode": 1e400})", "number overflow"},
    {"lone surrogate escape", R"({"game_path": "\ud800"})", "surrogate"},
    {"cut off", R"({"picks": [{"sigil": "Aegis V+")", "unexpected end of input"},
    {"NUL then garbage", std::string("{}\0garbage", 10), "line 1, column 3: a NUL byte"},
    {"not UTF-8", "{\"game_path\": \"C:\\\\Spiele\\\\\xFC\"}", "not UTF-8"},
};

TEST(UnreadableSettings, AreKeptAsTheirOwnFileAndTheStatusSaysWhyAndWhere) {
    for (const DamagedSettings& c : DAMAGED) {
        SCOPED_TRACE(c.name);
        AppFolders f;
        f.root.write("mod/picker_settings.json", c.bytes);

        AppState state = create(f.mod, test::no_discovery());

        // Compared byte for byte: the copy is the player's own text, not a version written anew by
        // Vantrell.
        EXPECT_EQ(test::file_content(f.mod / "picker_settings.unreadable.json"), c.bytes);
        // The damaged file was moved and not copied, so its old name is free until the next save.
        EXPECT_FALSE(f.settings_file());
        // The defaults are a single pick with index 0 in both lists and its flag set, the same
        // value that the save below is compared with.
        EXPECT_EQ(state.selection.picks, (std::vector<Pick>{{0, 0, true}}));
        // rfind with position 0 looks at the start of the text alone, so a result of 0 means that
        // the status begins with these words.
        EXPECT_EQ(state.status.rfind("Your picker_settings.json could not be read (", 0), 0u) << state.status;
        EXPECT_NE(state.status.find(c.problem), std::string::npos) << state.status;
        EXPECT_NE(state.status.find("kept as picker_settings.unreadable.json in the mod folder."), std::string::npos)
            << state.status;
        EXPECT_NE(test::written_log(state).find(state.status), std::string::npos);

        // The defaults are what the next save writes.
        run_action(state, {Kind::SaveSettings});
        state.jobs->settle(state);
        EXPECT_EQ(f.settings_file(), settings_text(Selection{{{0, 0, true}}}, state.paths));
        // The save writes to the original name, so the kept copy has to come through it unchanged.
        EXPECT_EQ(test::file_content(f.mod / "picker_settings.unreadable.json"), c.bytes);
    }
}

// presets.json is read at start-up with the same care: a damaged file is kept aside and said after
// the settings' own sentence; a preset naming what this release does not know loses that part.
TEST(PresetsAtStart, AreReadAndWhatCannotBeReadIsKeptAndSaid) {
    struct Case {
        const char* name;
        std::string presets;
        std::string settings;      // empty: none
        std::size_t presets_read;  // presets in the store
        std::string status_start;  // the status line begins with this
        std::string status_part;   // and holds this
        std::string kept_as;       // the copy kept beside it, if any
        std::string log_part;      // the run log holds this
    };
    // In the unknown sigil case preset A is still read, without the sigil that is not known, so
    // the store holds 1 preset although a copy is kept. In the case where both files are damaged,
    // the expected part begins with the full stop that ends the settings' sentence, which proves
    // the order of the two.
    const Case cases[] = {
        {"good", R"({"presets": [{"name": "A", "picks": [{"sigil": "Aegis V+"}]}, {"name": "B"}]})", "", 2,
         std::string(START_STATUS), "", "", "Presets read from presets.json: 2."},
        {"not_json", R"({"presets": [)", "", 0, "Your presets.json could not be read (",
         "kept as presets.unreadable.json in the mod folder.", "presets.unreadable.json", "presets.unreadable.json"},
        {"unknown_sigil", R"({"presets": [{"name": "A", "picks": [{"sigil": "Aegis V+"}, {"sigil": "Nope+"}]}]})", "",
         1, "Parts of presets.json were left out (", "kept as presets.unreadable.json", "presets.unreadable.json",
         "presets.json: preset \"A\" names the sigil \"Nope+\", unknown to this release."},
        // Both files damaged: both sentences, the settings' first.
        {"both_damaged", "[1,", "{", 0, "Your picker_settings.json could not be read (",
         ". Your presets.json could not be read (", "presets.unreadable.json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolders f;
        f.root.write("mod/presets.json", c.presets);
        if (!c.settings.empty()) f.root.write("mod/picker_settings.json", c.settings);

        AppState state = create(f.mod, test::no_discovery());

        EXPECT_EQ(state.presets.presets.size(), c.presets_read);
        EXPECT_TRUE(state.status.starts_with(c.status_start)) << state.status;
        EXPECT_NE(state.status.find(c.status_part), std::string::npos) << state.status;
        if (!c.kept_as.empty()) {
            // The copy is the complete file, also when just one part of it was left out, so the
            // part that was dropped can still be looked up there.
            EXPECT_EQ(test::file_content(f.mod / c.kept_as), c.presets);
        }
        EXPECT_NE(test::written_log(state).find(c.log_part), std::string::npos) << log_text(f);
    }
}

TEST(PresetsAtStart, AFailedSaveIsSaidAndTheNextSaveWritesThemAll) {
    AppFolders f;
    AppState state = create(f.mod, test::no_discovery());
    // Makes a folder named presets.json with another folder inside it. A file cannot take the
    // place of a folder that is not empty, so the save has to fail on every platform without
    // touching access rights.
    std::filesystem::create_directories(f.mod / "presets.json" / "in the way");
    run_action(state, UiAction{.kind = Kind::SavePresetAs, .text = "First"});
    state.jobs->settle(state);
    EXPECT_TRUE(state.status.starts_with("The presets could not be saved (")) << state.status;
    EXPECT_NE(log_text(f).find(state.status), std::string::npos);

    // Clears the way, so the second save meets no obstacle.
    std::filesystem::remove_all(f.mod / "presets.json");
    run_action(state, UiAction{.kind = Kind::SavePresetAs, .text = "Second"});
    state.jobs->settle(state);
    const nlohmann::json file = nlohmann::json::parse(test::file_content(f.mod / "presets.json").value());
    // "First" stayed in memory when its save failed, and a save writes the whole store, so both
    // presets end up in the file.
    EXPECT_EQ(file.at("presets").size(), 2u);
}

TEST(UnreadableSettings, AKeptCopyIsNeverReplaced) {
    AppFolders f;
    f.root.write("mod/picker_settings.json", DAMAGED[0].bytes);
    (void)create(f.mod, test::no_discovery());
    // Damaged in a different way from the first file, so the two copies can be told apart by their
    // bytes. The plain name is taken by now, and the second start has to move on to the next
    // number.
    f.root.write("mod/picker_settings.json", DAMAGED[3].bytes);

    const AppState state = create(f.mod, test::no_discovery());

    EXPECT_EQ(test::file_content(f.mod / "picker_settings.unreadable.json"), DAMAGED[0].bytes);
    EXPECT_EQ(test::file_content(f.mod / "picker_settings.unreadable-2.json"), DAMAGED[3].bytes);
    EXPECT_NE(state.status.find("kept as picker_settings.unreadable-2.json in the mod folder."), std::string::npos)
        << state.status;
}

// A read of picker_settings.json fails as one held open without sharing, or by a scan, would.
struct SettingsReadFault {
    // Static, because the hook is a static function and has no object to look at. The state is
    // shared by the whole process, so two of these must not be alive at once: the first to go
    // would switch the fault off for both.
    static inline bool on = false;
    // Called with the step about to be taken and the file it is for. An empty error lets the step
    // go ahead. Writes are let through even for the settings file, so if that file stays unchanged
    // it is because Vantrell held back and not because the hook stopped it.
    static std::error_code hook(platform::FileStep step, const std::filesystem::path& target) {
        if (!on || step != platform::FileStep::Read || target.filename() != "picker_settings.json") return {};
        return std::make_error_code(std::errc::permission_denied);
    }
    SettingsReadFault() {
        on = true;
        platform::set_file_step_hook(&hook);
    }
    ~SettingsReadFault() {
        // Switched off before the hook is taken out, so a call that comes in between lets its step
        // go ahead.
        on = false;
        platform::set_file_step_hook(nullptr);
    }
};

TEST(UnreadableSettings, AFileThatCannotBeReadForNowIsLeftAloneAndNotSavedOver) {
    AppFolders f;
    // gacha_mode is true here while the defaults have it false, so one field is enough to tell
    // whether the state came from this file or from the defaults.
    const std::string saved = nlohmann::json{{"gacha_mode", true}, {"picks", {{{"sigil", "Aegis V+"}}}}}.dump();
    f.root.write("mod/picker_settings.json", saved);
    // The lambda sets how long the fault lasts: it is lifted when the lambda returns, while the
    // state lives on. The checks after it therefore use the same session with a file that can be
    // read again.
    AppState state = [&] {
        SettingsReadFault fault;
        AppState started = create(f.mod, test::no_discovery());
        EXPECT_EQ(started.status,
                  "picker_settings.json could not be read: " +
                      platform::error_text(std::make_error_code(std::errc::permission_denied)) +
                      ". Vantrell started from the defaults and will not save over your file until it can be read; "
                      "close the program holding it and press Re-check.");
        EXPECT_NE(test::written_log(started).find(started.status), std::string::npos);
        EXPECT_FALSE(started.selection.gacha_mode);
        // This flag is what separates a file that cannot be opened for now from a damaged one: the
        // file keeps its name, and saves are held back until a read succeeds.
        EXPECT_TRUE(started.settings_held);

        // An apply writes the tables, not the settings; a pick change saves nothing. The start's
        // check has ended before the player clicks, so the apply's line names the missing loader.
        started.jobs->settle(started);
        started.paths.game_path = platform::path_to_utf8(f.game_exe);  // typed in the window
        run_action(started, {Kind::Apply});
        started.jobs->settle(started);
        // Checks the pointer first: with no finished apply there would be no result to look at.
        EXPECT_TRUE(started.last_apply && started.last_apply->applied);
        // No discovery here, so no loader mod either: the line names that link too.
        EXPECT_EQ(started.status,
                  "Applied. Restart the game to use the new picks, but the loader mod gbfrelink.utility.manager is not "
                  "installed in Reloaded-II: install it there. " +
                      std::string(SETTINGS_HELD_CLAUSE));
        // Adds a pick and then changes it, two actions that would normally lead to a save. The
        // status has to say that nothing was saved.
        run_action(started, {Kind::AddPick, SigilGroup::Unique});
        run_action(started, {Kind::SavePick, SigilGroup::Unique, 1});
        started.jobs->settle(started);
        EXPECT_EQ(started.status, SETTINGS_HELD_CLAUSE);
        // The fault is still on, so this re-check fails to read the file as well and must not lift
        // the hold.
        run_action(started, {Kind::RecheckRequirements});
        started.jobs->settle(started);
        EXPECT_TRUE(started.settings_held);
        return started;
    }();
    // After an apply, two pick changes and a re-check the file still has its first bytes, and no
    // copy was made, because a file that is just locked is not damaged.
    EXPECT_EQ(f.settings_file(), saved);
    EXPECT_FALSE(std::filesystem::exists(f.mod / "picker_settings.unreadable.json"));

    // Once it can be read, "Re-check" brings the saved picks back and saves are allowed again.
    run_action(state, {Kind::RecheckRequirements});
    state.jobs->settle(state);
    EXPECT_FALSE(state.settings_held);
    EXPECT_EQ(state.status, SETTINGS_READ_AGAIN_STATUS);
    // The saved value has replaced the default, so the save below writes what was read from the
    // file and does not lose the player's settings.
    EXPECT_TRUE(state.selection.gacha_mode);
    run_action(state, {Kind::SaveSettings});
    state.jobs->settle(state);
    EXPECT_EQ(f.settings_file(), settings_text(state.selection, state.paths));
}

TEST(UnreadableSettings, AnOlderCopyThatCannotBeReplacedLeavesTheNewOneBesideIt) {
    AppFolders f;
    // A folder of that name cannot be replaced by a file, nor can the numbered name already taken.
    f.root.write("mod/picker_settings.unreadable.json/note.txt", "in the way");
    f.root.write("mod/picker_settings.unreadable-2.json", "an older copy");
    f.root.write("mod/picker_settings.json", DAMAGED[0].bytes);

    AppState state = create(f.mod, test::no_discovery());
    // The copy was made by create(). Saving afterwards shows that writing the new settings leaves
    // the copies alone.
    run_action(state, {Kind::SaveSettings});

    EXPECT_EQ(test::file_content(f.mod / "picker_settings.unreadable-3.json"), DAMAGED[0].bytes);
    EXPECT_EQ(test::file_content(f.mod / "picker_settings.unreadable-2.json"), "an older copy");
    EXPECT_NE(state.status.find("kept as picker_settings.unreadable-3.json in the mod folder."), std::string::npos)
        << state.status;
}

// The text is valid JSON, so nothing is moved aside: values that do not fit are passed over and
// the file stays under its own name. An unknown sigil is treated differently in presets.json,
// where a copy is kept.
TEST(UnreadableSettings, WrongTypesAndUnknownNamesAreReadAsWellAsPossibleNotKept) {
    AppFolders f;
    f.root.write("mod/picker_settings.json", R"({"gacha_mode": "yes", "picks": [{"sigil": "No Such Sigil"}]})");

    AppState state = create(f.mod, test::no_discovery());

    EXPECT_FALSE(std::filesystem::exists(f.mod / "picker_settings.unreadable.json"));
    EXPECT_TRUE(f.settings_file());
    EXPECT_EQ(state.status, START_STATUS);
}

// --- the run log ---

TEST(RunLog, SaysWhereThePathsCameFromAndEveryApplyResultWithATime) {
    AppFolders f;
    Reloaded reloaded(f.root);
    // Registered before create(), so the start itself finds both paths and the log can say where
    // they came from.
    reloaded.register_game(f.game_exe);
    AppState state = create(f.mod, reloaded.sources);
    run_action(state, {Kind::Apply});
    state.jobs->settle(state);

    const std::string log = log_text(f);
    const std::string lines[] = {
        "Reloaded-II: " + utf8(f.root / "reloaded/Reloaded-II.exe") + " (found through Reloaded-II)",
        "Game: " + utf8(f.game_exe) + " (found through Reloaded-II)",
        "The game's tables were read.",
        "No picker_settings.json yet: starting from the defaults.",
        "Apply Picks: " + std::string(APPLIED_STATUS),
    };
    // The two spaces end the time stamp and the newline ends the entry, so the text has to match
    // the whole line and not just a part of it.
    for (const std::string& line : lines) EXPECT_NE(log.find("  " + line + "\n"), std::string::npos) << line;
    // Every line starts with the date and time: "2026-12-15 19:35:09  ".
    for (std::size_t at = 0; at < log.size(); at = log.find('\n', at) + 1) {
        // 19 characters of date and time plus two spaces make 21. It is an ASSERT because the
        // lines below index into that stretch. The colon is at 13: ten characters of date, a space
        // and two digits for the hour.
        ASSERT_GE(log.size() - at, 21u);
        EXPECT_EQ(log[at + 4], '-');
        EXPECT_EQ(log[at + 13], ':');
        EXPECT_EQ(log.substr(at + 19, 2), "  ");
    }
}

TEST(RunLog, StaysSmallOverALongSessionAndKeepsTheStartUpLines) {
    test::TempDir dir;
    RunLog log = run_log_in(dir.path());
    log_line(log, "start-up line");
    // Marks the lines logged so far as the ones to keep when the log is cut down. Later lines have
    // no such protection, which is why the start-up line is still there at the end and the first
    // apply is not.
    keep_start_lines(log);
    // 300 lines of more than 1,100 characters come to over 330,000 bytes, well past the limit
    // checked below. At 200 lines of about 1,130 bytes the file holds about 226,000, so the log
    // has to drop lines to pass.
    for (int i = 0; i < 300; ++i) log_line(log, "apply " + std::to_string(i) + std::string(1100, 'x'));
    ASSERT_FALSE(write_run_log(log));

    const std::string text = test::file_content(dir / "Vantrell.log").value();
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 200);
    EXPECT_LT(text.size(), 250'000u);
    EXPECT_NE(text.find("start-up line"), std::string::npos);
    EXPECT_NE(text.find("apply 299"), std::string::npos);
    // The line for i = 0 reads "apply 0" followed by the x characters. It is the oldest one
    // without protection, so it has to be among those dropped, while the newest, 299, is kept.
    EXPECT_EQ(text.find("apply 0x"), std::string::npos);
}

// The write reports its failure through the value it returns. The line stays in memory, and the
// folder is not created on the way.
TEST(RunLog, AFolderThatCannotBeWrittenChangesNothingElse) {
    test::TempDir dir;
    RunLog log = run_log_in(dir / "missing-folder");
    log_line(log, "one");
    EXPECT_TRUE(write_run_log(log));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}

}  // namespace
}  // namespace vantrell
