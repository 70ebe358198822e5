// apply and first_run_setup against a synthetic game folder and a real mod folder, and what a
// headless apply or removal reads.

#include "app/apply.h"
#include "app/player_files.h"
#include "app/start_up.h"
#include "app/state.h"
#include "app/words.h"
#include "app_fixture.h"
#include "fixtures/file_faults.h"
#include "gamedata/game_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace vantrell {
namespace {

using test::AppFolders;
using test::Expected;
using test::expected_tables;
using test::read_table_set;

Selection gacha_selection_with_exclusions() {
    Selection s;
    s.gacha_mode = true;
    s.sigil_only = false;
    s.gacha_pool[22] = true;  // Aegis V+
    s.gacha_pool[51] = true;  // Stronghold V+
    s.trait_allowed[2] = 0;   // HP
    s.trait_allowed[25] = 0;  // Aegis
    s.trait_allowed[70] = 0;  // Stronghold
    return s;
}

// The tables carry the picks of the active mode, and the stored exclusions in gacha mode only.
TEST(Apply, WritesTheTablesOfTheActiveModeAndSavesSettings) {
    struct Case {
        const char* name;
        bool gacha_mode;
        Expected expected;
    };
    const Case cases[] = {
        // The ticked Aegis V+ and Stronghold V+ in catalogue order; HP, Aegis and Stronghold excluded.
        {"Gacha",
         true,
         {.placed = {{test::AEGIS_V_PLUS, 15}, {test::STRONGHOLD_V_PLUS, 15}},
          .sigil_only = false,
          .excluded = {{test::HP_TRAIT, 0}, {test::AEGIS_TRAIT, 2}, {test::STRONGHOLD_TRAIT, 5}}}},
        // War Elemental+ pinned to the third trait of its pool (list 0: ATK, Critical Hit Rate, HP),
        // then Attack Power V+ with a random second trait.
        {"Exact",
         false,
         {.placed = {{test::WAR_ELEMENTAL_PLUS, 15}, {test::ATTACK_POWER_V_PLUS, 15}},
          .pinned = {{test::WAR_ELEMENTAL_PLUS, test::HP_TRAIT}},
          .sigil_only = false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolders f;
        Selection s = gacha_selection_with_exclusions();
        s.gacha_mode = c.gacha_mode;
        s.picks = {{0, 3, false}, {23, 0, true}};

        ApplyResult result = apply(s, f.paths());

        ASSERT_TRUE(result.ok()) << result.error->text;
        EXPECT_EQ(read_table_set(f.tables()), expected_tables(c.expected));
        // The settings are the save job's, asked for behind an apply (start_apply).
        EXPECT_FALSE(f.settings_file());
        EXPECT_EQ(result.lot_capacity, test::SYNTHETIC_LOT_CAPACITY);
    }
}

TEST(Apply, TwiceWithTheSameSelectionGivesTheSameFiles) {
    AppFolders f;
    Selection s = gacha_selection_with_exclusions();
    ASSERT_TRUE(apply(s, f.paths()).ok());
    test::TableSet first = read_table_set(f.tables());
    ASSERT_TRUE(apply(s, f.paths()).ok());
    EXPECT_EQ(read_table_set(f.tables()), first);
}

TEST(Apply, UnreadableGameTablesWriteNothing) {
    AppFolders f;
    f.root.write("mod/picker_settings.json", "old settings");

    ApplyResult result = apply(Selection{}, f.paths_without_game());

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error->kind, ApplyError::Kind::ReadTables);
    ASSERT_TRUE(result.error->refusal);
    EXPECT_EQ(result.error->refusal->tables_error, read_base_images(f.paths_without_game().game_path).error);
    EXPECT_EQ(result.error->refusal->tables_error->failure, GameDataFailure::IndexMissing);
    EXPECT_FALSE(result.lot_capacity);
    EXPECT_FALSE(std::filesystem::exists(f.mod / "GBFR"));
    EXPECT_EQ(f.settings_file(), "old settings");
}

TEST(Apply, WriteFailureKeepsTheOldSettingsFile) {
    AppFolders f;
    f.root.write("mod/picker_settings.json", "old settings");
    f.block_table_folder();

    ApplyResult result = apply(Selection{}, f.paths());

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error->kind, ApplyError::Kind::WriteTables);
    EXPECT_FALSE(result.error->text.empty());
    // The game's tables were read, so the capacity is known even though the write failed.
    EXPECT_EQ(result.lot_capacity, test::SYNTHETIC_LOT_CAPACITY);
    EXPECT_EQ(f.settings_file(), "old settings");
    // The set is replaced together or not at all.
    EXPECT_FALSE(std::filesystem::exists(f.tables() / "gacha_lot.tbl"));
    EXPECT_FALSE(std::filesystem::exists(f.tables() / "gacha.tbl"));
}

// A folder in the settings file's place: the tables can be written, the selection not saved.
TEST(Apply, AFailedSaveIsReportedAfterTheTablesWereWritten) {
    AppFolders f;
    f.root.make_dir("mod/picker_settings.json/inside");
    Selection s;
    s.picks = {{22, 0, false}};
    const std::string os_text = platform::error_text(platform::replace_file(f.settings(), "{}"));

    AppState state = create(f.mod, test::no_discovery());
    state.jobs->settle(state);
    state.selection = s;
    state.paths.game_path = f.paths().game_path;
    start_apply(state, ApplyCaller::ApplyButton);
    state.jobs->settle(state);
    EXPECT_EQ(read_table_set(f.tables()), expected_tables({.placed = {{test::AEGIS_V_PLUS, 15}}}));
    ASSERT_TRUE(state.last_apply);
    EXPECT_TRUE(state.last_apply->applied);
    EXPECT_FALSE(state.last_apply->saved);
    EXPECT_TRUE(state.status.starts_with("Applied, but the selection could not be saved: " + os_text)) << state.status;

    // The same for a save of its own in the window.
    run_action(state, UiAction{UiAction::Kind::SaveSettings});
    state.jobs->settle(state);
    EXPECT_TRUE(state.status.starts_with("The selection could not be saved: " + os_text)) << state.status;
}

TEST(RunApply, WaitsForAnotherRunInTheFolderAndThenSaysSo) {
    AppFolders f;
    AppState state = create(f.mod, test::no_discovery());
    state.jobs->settle(state);  // the start's own writes (its log) are done
    state.paths.game_path = f.paths().game_path;
    const platform::FileLock other = platform::FileLock::acquire(lock_file_path(f.mod), {});
    ASSERT_TRUE(other.locked());

    const ApplyOutcome outcome = run_apply(apply_request(state, ApplyCaller::ApplyButton));
    EXPECT_FALSE(outcome.applied);
    EXPECT_EQ(outcome.status,
              "Another Vantrell is applying in this folder. Wait until it has finished, then apply again.");
    EXPECT_FALSE(std::filesystem::exists(f.tables() / "gacha_lot.tbl"));
}

// A lock call that fails excludes nobody: the apply, the removal and the save of the selection
// each write nothing and say why, in the same words.
TEST(FolderLock, ALockCallThatFailsWritesNothing) {
    const std::error_code refused = std::make_error_code(std::errc::no_lock_available);
    const std::string sentence = "Vantrell could not lock its folder (" + platform::error_text(refused) +
                                 "), so it wrote nothing. Check that vantrell.lock in Vantrell's folder is a file "
                                 "you may change, then try again.";
    const Selection applied = test::one_pick(0);
    struct Case {
        const char* name;
        std::function<std::string(AppState&)> run;  // the status it ends with
    };
    const Case cases[] = {
        {"apply",
         [](AppState& state) {
             state.selection = test::one_pick(22);
             return run_apply(apply_request(state, ApplyCaller::ApplyButton)).status;
         }},
        {"remove",
         [](AppState& state) {
             return run_remove({state.paths, state.selection, state.disk.record}).status;
         }},
        {"save",
         [](AppState& state) {
             state.selection = test::one_pick(22);
             save_selection(state);
             state.jobs->settle(state);
             return state.status;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolders f;
        ASSERT_TRUE(apply(applied, f.paths()).ok());
        const test::TableSet tables = read_table_set(f.tables());
        const std::optional<std::string> settings = f.settings_file();
        const std::optional<std::string> record = test::file_content(applied_record_path(f.mod));
        AppState state = create(f.mod, test::no_discovery());
        state.jobs->settle(state);

        test::InjectedFault fault(platform::FileStep::Lock, 0);
        fault.error = refused;
        std::string status;
        {
            test::FaultScope scope(fault);
            status = c.run(state);
        }
        EXPECT_NE(status.find(std::string_view(c.name) == "save"
                                  ? "the lock on Vantrell's folder failed: " + platform::error_text(refused)
                                  : sentence),
                  std::string::npos)
            << status;
        EXPECT_EQ(read_table_set(f.tables()), tables);
        EXPECT_EQ(f.settings_file(), settings);
        EXPECT_EQ(test::file_content(applied_record_path(f.mod)), record);
    }
}

// --- first_run_setup ---

TEST(FirstRunSetup, EmptyFolderGetsManifestAndAllTablesFromTheSelection) {
    AppFolders f;
    Selection s;  // the default single pick, sigils only
    first_run_setup(s, f.paths(), *load_game_tables(f.paths().game_path));

    EXPECT_EQ(test::file_content(f.manifest()), std::string(manifest_text()));
    EXPECT_EQ(read_table_set(f.tables()), expected_tables({.placed = {{test::WAR_ELEMENTAL_PLUS, 15}}}));
    EXPECT_FALSE(std::filesystem::exists(f.settings()));
}

// The first start writes what an apply of the same selection writes, exclusions included.
TEST(FirstRunSetup, WritesTheSameBytesAsAnApplyOfTheSelection) {
    AppFolders first;
    AppFolders applied;
    const Selection s = gacha_selection_with_exclusions();
    const DiskTables disk = first_run_setup(s, first.paths(), *load_game_tables(first.paths().game_path));
    ASSERT_TRUE(apply(s, applied.paths()).ok());
    const test::TableSet tables = read_table_set(first.tables());
    EXPECT_EQ(tables, read_table_set(applied.tables()));
    EXPECT_EQ(tables, expected_tables(
                          {.placed = {{test::AEGIS_V_PLUS, 15}, {test::STRONGHOLD_V_PLUS, 15}},
                           .sigil_only = false,
                           .excluded = {{test::HP_TRAIT, 0}, {test::AEGIS_TRAIT, 2}, {test::STRONGHOLD_TRAIT, 5}}}));
    ASSERT_TRUE(disk.record.has_value());
    EXPECT_EQ(disk.files, hash_table_files(first.mod));
    EXPECT_EQ(disk.record->written_tables, disk.files);
    EXPECT_FALSE(std::filesystem::exists(first.settings()));
}

// The first start writes the tables when any of the eight is missing, and leaves a whole set.
TEST(FirstRunSetup, OnlyAWholeSetIsLeftAsItIs) {
    const test::TableSet first_start = expected_tables({.placed = {{test::WAR_ELEMENTAL_PLUS, 15}}});
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "gem.tbl missing");
        AppFolders f;
        f.root.write("mod/ModConfig.json", "");
        test::TableSet before;
        for (TableId id : test::ALL_TABLES) {
            const std::string name(table_file_name(id));
            if (!whole && id == TableId::Gem) continue;
            f.root.write("mod/GBFR/data/system/table/" + name, "old " + name);
            before[name] = "old " + name;
        }

        first_run_setup(Selection{}, f.paths(), *load_game_tables(f.paths().game_path));

        const test::TableSet after = read_table_set(f.tables());
        EXPECT_TRUE(after == (whole ? before : first_start));
        // An empty manifest is one a write of ours left unfinished: it is written again.
        EXPECT_EQ(test::file_content(f.manifest()), std::string(manifest_text()));
    }
}

TEST(FirstRunSetup, UnreadableGameTablesGiveTheManifestOnly) {
    AppFolders f;
    first_run_setup(Selection{}, f.paths_without_game(), *load_game_tables(f.paths_without_game().game_path));
    EXPECT_EQ(test::file_content(f.manifest()), std::string(manifest_text()));
    EXPECT_FALSE(std::filesystem::exists(f.mod / "GBFR"));
}

// A headless apply or removal reads each file once: start-up's reads of the settings, the record,
// the eight tables on disk and the game's files are handed to the steps that need them, never read
// again behind them (the tables it writes are known from the staging, not read back).
struct HeadlessReadsCase {
    const char* name;
    HeadlessCommand command;
    Selection selection;  // saved before the run; the earlier apply had one_pick(3)
};

class HeadlessReads : public testing::TestWithParam<HeadlessReadsCase> {};

TEST_P(HeadlessReads, EachFileIsReadOnce) {
    const HeadlessReadsCase& c = GetParam();
    test::AppFolders f;
    ASSERT_TRUE(apply(test::one_pick(3), f.paths()).ok());
    ASSERT_FALSE(save_settings(c.selection, f.paths()));

    std::map<std::filesystem::path, int> reads;
    bool done = false;
    {
        test::StepRecorder recorder;
        AppState state = create(f.mod, test::no_discovery(), RunMode::Headless, c.command);
        if (c.command == HeadlessCommand::Apply) {
            start_apply(state, ApplyCaller::Headless, true);
            done = state.last_apply && state.last_apply->applied && state.last_apply->saved;
        } else {
            start_remove(state, true);
            done = state.last_removal && state.last_removal->removed;
        }
        for (const test::RecordedStep& step : recorder.steps()) {
            if (step.step == platform::FileStep::Read) ++reads[step.target.lexically_normal()];
        }
    }
    ASSERT_TRUE(done);
    for (const auto& [file, count] : reads) EXPECT_EQ(count, 1) << file;
    // Not vacuous: start-up did read them.
    EXPECT_EQ(reads.count((f.mod / APPLIED_RECORD_FILE_NAME).lexically_normal()), 1u);
    EXPECT_EQ(reads.count(f.settings().lexically_normal()), 1u);
    for (TableId id : test::ALL_TABLES) {
        EXPECT_EQ(reads.count((f.tables() / table_file_name(id)).lexically_normal()), 1u) << table_file_name(id);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HeadlessReads,
    testing::Values(HeadlessReadsCase{"ApplySameSelection", HeadlessCommand::Apply, test::one_pick(3)},
                    HeadlessReadsCase{"ApplyNewSelection", HeadlessCommand::Apply, test::one_pick(22)},
                    HeadlessReadsCase{"Remove", HeadlessCommand::Remove, test::one_pick(3)}),
    [](const testing::TestParamInfo<HeadlessReadsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrell
