// "Remove Vantrell's tables": all eight go or none does, the selection stays saved, the record
// keeps the player's choice so no start writes them back, and the next apply does.

#include "app/apply.h"
#include "app/player_files.h"
#include "app/start_up.h"
#include "app/state.h"
#include "app/words.h"
#include "app_fixture.h"
#include "fixtures/file_faults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>

namespace vantrell {
namespace {

using test::AppFolders;
using test::one_pick;
using test::read_table_set;

bool no_tables(const AppFolders& f) {
    const test::TableSet found = read_table_set(f.tables());
    return std::all_of(found.begin(), found.end(), [](const auto& entry) { return !entry.second; });
}

// A folder the window started in once: the first start wrote the saved selection's tables.
AppState started(const AppFolders& f, const Selection& selection, RunMode mode = RunMode::Window) {
    EXPECT_FALSE(save_settings(selection, f.paths()));
    AppState state = create(f.mod, test::no_discovery(), mode);
    state.jobs->settle(state);
    return state;
}

TEST(RemoveTables, TheEightGoTheSettingsStayAndOnlyAnApplyBringsThemBack) {
    AppFolders f;
    const Selection picks = one_pick(22);
    test::TableSet applied;
    {
        AppState state = started(f, picks);
        applied = read_table_set(f.tables());
        ASSERT_FALSE(no_tables(f));
        ASSERT_TRUE(tables_on_disk(state));
        const std::optional<std::string> settings = f.settings_file();

        run_action(state, {UiAction::Kind::RemoveTables});
        state.jobs->settle(state);

        EXPECT_EQ(state.status, REMOVED_STATUS);
        EXPECT_TRUE(no_tables(f));
        EXPECT_FALSE(tables_on_disk(state));
        EXPECT_EQ(current_applied_state(state), AppliedState::Removed);
        EXPECT_EQ(f.settings_file(), settings);
        const std::optional<AppliedRecord> record = read_applied_record(f.mod);
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->removed);
        EXPECT_EQ(record->selection, selection_content(picks));
        // Nothing else is left under GBFR/data for the loader to hand to the game.
        EXPECT_TRUE(std::filesystem::is_empty(f.tables()));
        EXPECT_FALSE(std::filesystem::exists(f.mod / "GBFR" / "data" / APPLIED_RECORD_FILE_NAME));
    }
    for (const RunMode mode : {RunMode::Window, RunMode::Headless}) {
        const AppState again = started(f, picks, mode);
        EXPECT_TRUE(no_tables(f)) << "the start wrote the removed tables back";
        EXPECT_TRUE(read_applied_record(f.mod)->removed);
        EXPECT_EQ(again.selection, picks);
    }
    ASSERT_TRUE(apply(picks, f.paths()).ok());
    EXPECT_EQ(read_table_set(f.tables()), applied);
    EXPECT_FALSE(read_applied_record(f.mod)->removed);
}

TEST(RemoveTables, WithoutARecordOneIsMadeThatKeepsThemRemoved) {
    AppFolders f;
    ASSERT_TRUE(apply(one_pick(3), f.paths()).ok());
    std::filesystem::remove(applied_record_path(f.mod));  // as an older release left the folder

    const RemoveOutcome outcome = run_remove({f.paths(), one_pick(3), std::nullopt});

    EXPECT_TRUE(outcome.removed);
    EXPECT_TRUE(no_tables(f));
    const std::optional<AppliedRecord> record = read_applied_record(f.mod);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->removed);
    EXPECT_FALSE(
        first_run_setup(one_pick(3), f.paths(), *load_game_tables(f.paths().game_path), read_disk_tables(f.mod))
            .files[0]
            .size());
    EXPECT_TRUE(no_tables(f));
}

bool logged(const AppState& state, std::string_view text) {
    return std::any_of(state.log.lines.begin(), state.log.lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A removal whose empty set is in place but whose record, the mark that keeps the tables out,
// could not be put beside it: the tables are gone and stay gone at the next start, which puts the
// waiting record in place; or, when the waiting record was lost (cut short by a power cut), at
// least that start leaves them out and says what to do.
TEST(RemoveTables, ATakenOutSetStaysOutWhileItsRecordWaits) {
    struct Case {
        const char* name;
        bool record_lost;
        bool removed_on_disk;     // the record says so after the start
        std::string_view logged;  // by the start
    };
    const Case cases[] = {
        {"record put in place by the start", false, true,
         "An earlier removal of Vantrell's tables was cut off after it took them out; the removal was finished"},
        {"record lost", true, false, "The note that you removed them was lost with the cut: remove the tables again"},
    };
    const Selection picks = one_pick(22);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolders f;
        AppState state = started(f, picks);
        ASSERT_FALSE(no_tables(f));
        const std::optional<std::string> record_before = test::file_content(applied_record_path(f.mod));
        {
            test::StepHookScope scope([](platform::FileStep step, const std::filesystem::path& target) {
                const bool record = target.filename() == platform::path_from_utf8(APPLIED_RECORD_FILE_NAME);
                return step == platform::FileStep::Rename && record ? std::make_error_code(std::errc::io_error)
                                                                    : std::error_code();
            });
            run_action(state, {UiAction::Kind::RemoveTables});
            state.jobs->settle(state);
        }
        EXPECT_EQ(state.status,
                  removal_unrecorded_status(platform::error_text(std::make_error_code(std::errc::io_error))));
        EXPECT_TRUE(no_tables(f));
        EXPECT_EQ(current_applied_state(state), AppliedState::Removed);
        EXPECT_EQ(test::file_content(applied_record_path(f.mod)), record_before);
        if (c.record_lost) {
            ASSERT_FALSE(platform::write_file(table_swap_dir(f.mod) / "companion", "{\"applied"));
        }

        const AppState next = create(f.mod, test::no_discovery());
        EXPECT_TRUE(no_tables(f)) << "the start wrote the removed tables back";
        EXPECT_TRUE(logged(next, c.logged));
        const std::optional<AppliedRecord> record = read_applied_record(f.mod);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->removed, c.removed_on_disk);
        EXPECT_FALSE(std::filesystem::exists(table_swap_dir(f.mod)));
    }
}

// Each file step of a removal failing in turn: the status line says what is in place, which is
// the eight tables unchanged or none, never some of them.
TEST(RemoveTables, AFailingStepLeavesAllEightOrNoneAndSaysWhich) {
    const Selection picks = one_pick(22);
    std::vector<test::RecordedStep> steps;
    {
        AppFolders f;
        ASSERT_TRUE(apply(picks, f.paths()).ok());
        test::StepRecorder recorder(true);
        ASSERT_TRUE(run_remove({f.paths(), picks, read_applied_record(f.mod)}).removed);
        steps = recorder.steps();
    }
    ASSERT_FALSE(steps.empty());
    std::map<platform::FileStep, int> seen;
    for (const test::RecordedStep& step : steps) {
        const int at = seen[step.step]++;
        if (step.step == platform::FileStep::Exchange) continue;
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(step.step)) + " #" + std::to_string(at));
        AppFolders f;
        ASSERT_TRUE(apply(picks, f.paths()).ok());
        const test::TableSet before = read_table_set(f.tables());

        test::InjectedFault fault(step.step, at);
        fault.without_exchange = true;
        RemoveOutcome outcome;
        {
            test::FaultScope scope(fault);
            outcome = run_remove({f.paths(), picks, read_applied_record(f.mod)});
        }
        SCOPED_TRACE(outcome.status);
        bool removed_after_start = outcome.removed;
        if (outcome.removed) {
            EXPECT_TRUE(no_tables(f));
        } else if (outcome.status.find("all eight unchanged") != std::string::npos) {
            EXPECT_EQ(read_table_set(f.tables()), before);
        } else {
            EXPECT_TRUE(no_tables(f));
            EXPECT_NE(outcome.status.find("puts its tables back when it next starts"), std::string::npos);
        }
        EXPECT_EQ(outcome.log, std::vector<std::string>{"Remove Vantrell's tables: " + outcome.status});

        (void)create(f.mod, test::no_discovery(), RunMode::Headless);
        if (removed_after_start) {
            EXPECT_TRUE(no_tables(f));
        } else {
            EXPECT_EQ(read_table_set(f.tables()), before);
        }
    }
}

}  // namespace
}  // namespace vantrell
