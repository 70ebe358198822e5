// Whether the game gets the picks shown: the record of each write, the line's states as the
// player changes picks and others change files, and the apply again after a game update.

#include "app/on_disk.h"
#include "app/start_up.h"
#include "app/state.h"
#include "app/words.h"
#include "app_fixture.h"
#include "fixtures/gate.h"
#include "fixtures/pe_image.h"
#include "patch/table_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace vantrell {
namespace {

using test::AppFolders;
using test::read_table_set;
using Kind = UiAction::Kind;

using test::utf8;

using test::log_text;

// The synthetic game, optionally as a later version, with an executable that says its version.
void write_game(const AppFolders& f, bool updated, std::uint8_t patch) {
    // Only gem.tbl sets the updated archive apart from the first one. The version comes separately
    // from `patch`, so a caller that wants a real update changes both: `true, 6` after `false, 3`
    // takes the game from 2.0.3 to 2.0.6.
    test::GameArchiveOptions options;
    if (updated) options.gem = updated_gem_table();
    test::write_game_folder(f.root / "game", test::standard_game_archive(options));
    const auto exe = test::build_pe_image({.params = test::version_params(2, 0, patch)});
    f.root.write("game/granblue_fantasy_relink.exe", std::string(exe.begin(), exe.end()));
}

// A start of the window, its first check taken in.
AppState start_window(const AppFolders& f) {
    // Discovery is off, so the game has to be found through the settings file already in the mod
    // folder. The settle call takes the start's results into the state; a test that needs the
    // first check still outstanding calls `create` itself.
    AppState state = create(f.mod, test::no_discovery());
    state.jobs->settle(state);
    return state;
}

// The disk as the player leaves it: game 2.0.3 and a settings file that names its executable. It
// outlives the AppState objects, so several starts in one test see the same files, as when the
// window is closed and opened again.
struct Window {
    AppFolders f;

    Window() {
        write_game(f, false, 3);
        // Written before the first start, which would otherwise have no game to read. It holds no
        // selection, so the window begins with the default picks.
        f.root.write("mod/picker_settings.json", nlohmann::json{{"game_path", utf8(f.game_exe)}}.dump());
    }
};

TEST(AppliedState, FollowsThePicksAndTheFilesOnDisk) {
    Window w;
    AppState state = start_window(w.f);
    // The first start wrote what an apply writes, and recorded it.
    EXPECT_EQ(current_applied_state(state), AppliedState::Applied);

    // A copy, not a reference: the original pick is put back below to show that undoing a change
    // returns the line to Applied without another apply.
    const Pick first = state.selection.picks.front();
    state.selection.picks.front().sub = 2;  // its second trait pinned
    EXPECT_EQ(current_applied_state(state), AppliedState::ChangesNotApplied);
    state.selection.picks.front() = first;
    EXPECT_EQ(current_applied_state(state), AppliedState::Applied);
    state.selection.picks.front().editing = !first.editing;  // an open editor changes nothing applied
    EXPECT_EQ(current_applied_state(state), AppliedState::Applied);

    // The recheck has to follow the write: the state is judged from the file hashes held in
    // memory, and those stay as they were until the disk is read again.
    w.f.root.write("mod/GBFR/data/system/table/gem.tbl", "someone else's gem.tbl");
    run_action(state, {Kind::RecheckRequirements});
    state.jobs->settle(state);
    EXPECT_EQ(current_applied_state(state), AppliedState::ChangedOutside);

    // Applying here resets the ground for the next step. Without it the overwritten gem.tbl alone
    // would still give ChangedOutside, and the deletion below would prove nothing.
    run_action(state, {Kind::Apply});
    state.jobs->settle(state);
    EXPECT_EQ(current_applied_state(state), AppliedState::Applied);
    // One missing table of the eight counts as a change from outside; TablesMissing is kept for a
    // set that is gone entirely.
    std::filesystem::remove(w.f.mod / "GBFR/data/system/table/skill_lot.tbl");
    run_action(state, {Kind::RecheckRequirements});
    state.jobs->settle(state);
    EXPECT_EQ(current_applied_state(state), AppliedState::ChangedOutside);
}

TEST(AppliedState, AWindowStartAfterAGameUpdateAppliesThePicksAgain) {
    Window w;
    {
        // The inner scope ends the first window before the game changes, so the update is met by a
        // new start and not by a running one.
        AppState state = start_window(w.f);
        // Differs from the default selection, so tables written from defaults after the update
        // could not pass for the player's picks.
        state.selection.sigil_only = false;
        run_action(state, {Kind::Apply});
        state.jobs->settle(state);
        ASSERT_EQ(current_applied_state(state), AppliedState::Applied);
    }
    write_game(w.f, true, 6);

    AppState state = start_window(w.f);
    EXPECT_EQ(state.status,
              "The game was updated (2.0.3 to 2.0.6) since the last apply: your picks were applied again to its new "
              "tables.");
    EXPECT_NE(log_text(w.f).find(state.status), std::string::npos);
    EXPECT_EQ(current_applied_state(state), AppliedState::Applied);
    ASSERT_TRUE(state.disk.record.has_value());
    EXPECT_EQ(state.disk.record->game_version, "2.0.6");

    // The same bytes as a fresh apply of those picks to the updated game.
    AppFolders fresh;
    // A second, separate folder gives the expected bytes: the same picks applied once to the
    // updated game, with no earlier tables or record in the way.
    write_game(fresh, true, 6);
    Selection picks;
    picks.sigil_only = false;
    ASSERT_TRUE(apply(picks, fresh.paths()).ok());
    EXPECT_EQ(read_table_set(w.f.tables()), read_table_set(fresh.tables()));
    // A missing file reads as nullopt on both sides and would compare equal above, so this makes
    // sure there was a table to compare.
    EXPECT_NE(read_table_set(w.f.tables())["gem.tbl"], std::nullopt);
}

// The picks re-applied after an update are the applied ones; the selection the player saved
// since (not applied) stays as saved, in the file and in the window.
TEST(AppliedState, AReapplyAfterAGameUpdateLeavesTheSavedSelectionAlone) {
    Window w;
    Selection changed;
    {
        AppState state = start_window(w.f);
        state.selection.sigil_only = false;
        run_action(state, {Kind::Apply});
        state.jobs->settle(state);
        ASSERT_EQ(current_applied_state(state), AppliedState::Applied);
        // From here the two selections part: the record keeps the applied one (the default pick
        // with `sigil_only` off), while the settings file gets pick 22, which is saved but not
        // applied.
        state.selection = test::one_pick(22);
        changed = state.selection;
        save_selection(state);
        // The save is a job, so it must be finished before the scope closes; the next start and
        // the comparison of the file's bytes both depend on it.
        state.jobs->settle(state);
    }
    const std::optional<std::string> saved = w.f.settings_file();
    ASSERT_TRUE(saved);
    write_game(w.f, true, 6);

    AppState state = start_window(w.f);
    ASSERT_TRUE(state.disk.record.has_value());
    EXPECT_EQ(state.disk.record->game_version, "2.0.6");
    EXPECT_EQ(w.f.settings_file(), saved);
    EXPECT_TRUE(same_tables(state.selection, changed));
    AppFolders fresh;
    write_game(fresh, true, 6);
    // Built from what was applied, not from `changed`: a reapply that took its picks from the
    // settings file would write pick 22 and fail the comparison below.
    Selection applied;
    applied.sigil_only = false;
    ASSERT_TRUE(apply(applied, fresh.paths()).ok());
    EXPECT_EQ(read_table_set(w.f.tables()), read_table_set(fresh.tables()));
}

// The first check after an update finds the picks to apply again, but the player has pressed
// "Remove Vantrell's tables" meanwhile: the removal stands.
TEST(AppliedState, ARemovalUnderWayIsNotUndoneByTheReapplyOfAStartCheck) {
    Window w;
    {
        AppState state = start_window(w.f);
        run_action(state, {Kind::Apply});
        state.jobs->settle(state);
    }
    write_game(w.f, true, 6);

    // Not `start_window`, which would settle the first check. Here its result must still be
    // waiting when the removal is asked for.
    AppState state = create(w.f.mod, test::no_discovery());
    test::Gate removal;
    // Only the removal job stops at the gate; the other kinds run through, so the check can finish
    // while the removal is held.
    state.jobs->set_gate([&](JobKind kind) {
        if (kind == JobKind::Remove) removal.pass();
    });
    run_action(state, {Kind::RemoveTables});
    // Waits until the removal job has reached the gate, so that it is certainly under way before
    // the check's result is taken in.
    removal.arrived();
    // The check, which read the disk before the removal, is taken in while the removal runs.
    for (int i = 0; i < 2000 && state.requirements.required_mods.empty(); ++i) {
        // Takes in what has finished without waiting for the held removal. A filled
        // `required_mods` is the sign that the check has arrived; 2000 rounds of 5 ms give it
        // about ten seconds.
        state.jobs->take_finished(state);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(state.requirements.required_mods.empty());
    // The removal may go on only now, after the check had its chance to start a reapply. A wrongly
    // queued one would then write its tables by the end of the settle and be caught below.
    removal.open();
    state.jobs->settle(state);

    EXPECT_FALSE(table_set_present(w.f.tables()));
    const std::optional<AppliedRecord> record = read_applied_record(w.f.mod);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->removed);
}

TEST(AppliedState, ByTheRecordTheFilesTheGameAndTheSelection) {
    Selection applied;
    applied.picks = {{22, 0, false}};
    auto game = std::make_shared<LoadedGameTables>();
    // Made-up hashes: only whether they equal the recorded ones matters, so no files are needed.
    game->hashes = {"1111111111111111", "2222222222222222", "3333333333333333"};
    DiskTables disk;
    disk.record = AppliedRecord{};
    disk.record->game_tables = game->hashes;
    disk.record->written_tables.fill("4444444444444444");
    disk.record->selection = applied;
    disk.files = disk.record->written_tables;

    struct Case {
        // Each case makes one change to a state that is otherwise exactly as recorded, so the
        // expected answer follows from that change alone. An empty hash stands for a missing file:
        // one cleared entry gives ChangedOutside, all of them TablesMissing.
        const char* name;
        std::function<void(DiskTables&, LoadedGameTables&, Selection&)> change;
        AppliedState expected;
    };
    const Case cases[] = {
        {"as recorded", [](DiskTables&, LoadedGameTables&, Selection&) {}, AppliedState::Applied},
        {"no record", [](DiskTables& d, LoadedGameTables&, Selection&) { d.record.reset(); }, AppliedState::NotApplied},
        {"removed by the player", [](DiskTables& d, LoadedGameTables&, Selection&) { d.record->removed = true; },
         AppliedState::Removed},
        {"a file differs", [](DiskTables& d, LoadedGameTables&, Selection&) { d.files[3] = "5555555555555555"; },
         AppliedState::ChangedOutside},
        {"a file is missing", [](DiskTables& d, LoadedGameTables&, Selection&) { d.files[7].clear(); },
         AppliedState::ChangedOutside},
        {"every file is missing", [](DiskTables& d, LoadedGameTables&, Selection&) { d.files = {}; },
         AppliedState::TablesMissing},
        {"the game's tables differ", [](DiskTables&, LoadedGameTables& g, Selection&) { g.hashes[1].assign(1, '6'); },
         AppliedState::GameChanged},
        {"another pick",
         [](DiskTables&, LoadedGameTables&, Selection& s) {
             s.picks = {{23, 0, false}};
         },
         AppliedState::ChangesNotApplied},
        {"wrightstones back", [](DiskTables&, LoadedGameTables&, Selection& s) { s.sigil_only = false; },
         AppliedState::ChangesNotApplied},
        // What the game does not get is not a change: the pool of the other mode, an exclusion in exact mode.
        {"the unused pool", [](DiskTables&, LoadedGameTables&, Selection& s) { s.gacha_pool[3] = true; },
         AppliedState::Applied},
        {"an exclusion in exact mode", [](DiskTables&, LoadedGameTables&, Selection& s) { s.trait_allowed[0] = 0; },
         AppliedState::Applied},
    };
    for (const Case& c : cases) {
        DiskTables d = disk;
        // A new object, since copying the shared pointer would let the case that alters a game
        // hash spoil the cases after it.
        auto g = std::make_shared<LoadedGameTables>(*game);
        Selection s = applied;
        c.change(d, *g, s);
        EXPECT_EQ(applied_state(d, g, s), c.expected) << c.name;
    }
}

TEST(AppliedState, TheLineSaysItInWords) {
    AppliedRecord record;
    record.applied_at = "2026-12-16 14:03:09";
    struct Case {
        AppliedState state;
        // In the format of `applied_at`, as the date decides the wording: on the same day 14:03:09
        // is shown as "14:03", from the next day on the date is added.
        std::string_view now;
        std::string line;
    };
    const Case cases[] = {
        {AppliedState::Applied, "2026-12-16 18:00:00", "Applied at 14:03: the game gets these picks."},
        {AppliedState::Applied, "2026-12-17 09:00:00", "Applied on 2026-12-16 at 14:03: the game gets these picks."},
        {AppliedState::ChangesNotApplied, "2026-12-16 18:00:00", "Changes not applied yet."},
        {AppliedState::GameChanged, "2026-12-16 18:00:00", "The game changed since the last apply."},
        {AppliedState::ChangedOutside, "2026-12-16 18:00:00",
         "The mod's tables were changed outside Vantrell. Press Apply to write your picks again, or \"Remove "
         "Vantrell's tables\" to give the game its own."},
        {AppliedState::TablesMissing, "2026-12-16 18:00:00",
         "The mod's tables are missing: they were deleted outside Vantrell, so the game uses its own. Press Apply to "
         "give it your picks again, or \"Remove Vantrell's tables\" to keep it so."},
        {AppliedState::Removed, "2026-12-16 18:00:00",
         "Vantrell's tables were removed: the game uses its own. Your picks stay saved: press Apply to give them to "
         "the game again."},
        {AppliedState::NotApplied, "2026-12-16 18:00:00", "Not applied yet."},
    };
    for (const Case& c : cases) EXPECT_EQ(applied_line(c.state, &record, c.now), c.line);
}

TEST(AppliedRecord, ReadsBackWhatWasWrittenAndADamagedOneIsNone) {
    AppliedRecord record;
    record.vantrell_version = "1.0.0";
    record.game_version = "2.0.3";
    record.applied_at = "2026-12-16 14:03:09";
    record.game_tables = {"0123456789abcdef", "fedcba9876543210", "00000000ffffffff"};
    record.written_tables.fill("aaaaaaaaaaaaaaaa");
    // A table without a hash must survive the round trip as well, in its own place among the
    // eight.
    record.written_tables[4].clear();
    record.selection.gacha_mode = true;
    record.selection.gacha_pool[22] = true;
    record.selection.trait_allowed[2] = 0;
    record.selection.picks = {{0, 3, false}, {23, 0, false}};

    const std::string text = applied_record_text(record);
    const auto back = parse_applied_record(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->vantrell_version, record.vantrell_version);
    EXPECT_EQ(back->game_version, record.game_version);
    EXPECT_EQ(back->applied_at, record.applied_at);
    EXPECT_EQ(back->game_tables, record.game_tables);
    EXPECT_EQ(back->written_tables, record.written_tables);
    EXPECT_EQ(back->selection, record.selection);
    EXPECT_FALSE(back->removed);
    // No paths: the record says what the game got, not where things are.
    EXPECT_EQ(text.find("game_path"), std::string::npos);

    // Four kinds of damage: an empty file, one cut off halfway, valid JSON that is not an object,
    // and an object with nearly all its fields absent. Each must give no record rather than a
    // half-filled one.
    for (const std::string& damaged : {std::string(), text.substr(0, text.size() / 2), std::string("[]"),
                                       std::string(R"({"vantrell_version": "1.0.0"})")}) {
        EXPECT_FALSE(parse_applied_record(damaged).has_value()) << damaged;
    }
}

// Every write of ours leaves only the eight tables under GBFR/data: the loader hands anything
// there to the game.
TEST(AppliedRecord, LivesInTheModFolderNeverUnderGbfrData) {
    Window w;
    AppState state = start_window(w.f);
    run_action(state, {Kind::Apply});
    state.jobs->settle(state);
    EXPECT_TRUE(std::filesystem::exists(w.f.mod / "vantrell_applied.json"));
    std::vector<std::string> under_data;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(w.f.mod / "GBFR" / "data")) {
        if (entry.is_directory()) continue;
        std::string relative;
        // Joined part by part with '/', so the names match the expected list on Windows too, where
        // the native separator is a backslash.
        for (const auto& part : entry.path().lexically_relative(w.f.mod)) {
            if (!relative.empty()) relative += '/';
            relative += utf8(part);
        }
        under_data.push_back(relative);
    }
    // Directory iteration has no guaranteed order. The comparison is of the whole list, so an
    // extra file, such as a leftover temporary one, fails it just as a missing table does.
    std::sort(under_data.begin(), under_data.end());
    EXPECT_EQ(under_data, (std::vector<std::string>{
                              "GBFR/data/system/table/gacha.tbl", "GBFR/data/system/table/gacha_lot.tbl",
                              "GBFR/data/system/table/gacha_rate_group.tbl", "GBFR/data/system/table/gem.tbl",
                              "GBFR/data/system/table/gem_mix_success.tbl", "GBFR/data/system/table/gem_rare.tbl",
                              "GBFR/data/system/table/skill_lot.tbl", "GBFR/data/system/table/skill_type_lot.tbl"}));
}

}  // namespace
}  // namespace vantrell
