// What a start says about the tables it found: a first start that wrote them, tables deleted
// outside Vantrell after an apply (not written again), and tables the player removed (shown as
// removed after a restart, for as long as the record says so).

#include "app/apply.h"
#include "app/start_up.h"
#include "app/state.h"
#include "app/words.h"
#include "app_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace vantrell {
namespace {

using test::AppFolders;
using test::one_pick;

struct StartSpeaksCase {
    const char* name;
    std::function<void(AppFolders&)> before;  // what earlier runs (or the player) left in the folder
    bool tables_after;                        // the eight tables are on disk after the start
    AppliedState applied;
    std::vector<const char*> line_says;    // phrases of the applied-state line
    std::vector<const char*> status_says;  // phrases of the status line
    std::vector<const char*> log_says;     // phrases of the run log
};

void settings_with_game(AppFolders& f) {
    f.root.write("mod/picker_settings.json", nlohmann::json{{"game_path", test::utf8(f.game_exe)}}.dump());
}

bool any_table(const AppFolders& f) {
    return std::filesystem::exists(f.tables()) && !std::filesystem::is_empty(f.tables());
}

TEST(StartSpeaks, WhatTheStartDidWithTheTablesIsSaidWhereThePlayerLooks) {
    const StartSpeaksCase cases[] = {
        {"first start",
         [](AppFolders&) {},
         true,
         AppliedState::Applied,
         {"the game gets these picks"},
         {"Vantrell wrote its default pick", "War Elemental+", "press Apply", "\"Remove Vantrell's tables\""},
         {"Vantrell wrote its default pick"}},
        {"first start with saved picks",
         [](AppFolders& f) {
             f.root.write("mod/picker_settings.json", R"({"game_path": )" +
                                                          nlohmann::json(test::utf8(f.game_exe)).dump() +
                                                          R"(, "picks": [{"sigil": "Aegis V+", "sub": "Cascade"}]})");
         },
         true,
         AppliedState::Applied,
         {"the game gets these picks"},
         {"Vantrell wrote your saved picks", "Aegis V+"},
         {"Vantrell wrote your saved picks"}},
        {"tables deleted after an apply",
         [](AppFolders& f) {
             ASSERT_TRUE(apply(one_pick(3), f.paths()).ok());
             std::filesystem::remove_all(f.tables());
         },
         false,
         AppliedState::TablesMissing,
         {"tables are missing", "deleted outside Vantrell", "Press Apply", "Remove Vantrell's tables"},
         {},
         {"tables are missing"}},
        {"one table changed after an apply",
         [](AppFolders& f) {
             ASSERT_TRUE(apply(one_pick(3), f.paths()).ok());
             f.root.write("mod/GBFR/data/system/table/gem.tbl", "edited");
         },
         true,
         AppliedState::ChangedOutside,
         {"changed outside Vantrell.", "Press Apply to write your picks again", "Remove Vantrell's tables"},
         {},
         {}},
        {"tables removed by the player",
         [](AppFolders& f) {
             ASSERT_TRUE(apply(one_pick(3), f.paths()).ok());
             ASSERT_TRUE(run_remove({f.paths(), one_pick(3), read_applied_record(f.mod)}).removed);
         },
         false,
         AppliedState::Removed,
         {"tables were removed", "the game uses its own", "press Apply to give them to the game again"},
         {},
         {}},
    };
    for (const StartSpeaksCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolders f;
        settings_with_game(f);
        c.before(f);

        AppState state = create(f.mod, test::no_discovery());
        state.jobs->settle(state);

        EXPECT_EQ(any_table(f), c.tables_after);
        EXPECT_EQ(current_applied_state(state), c.applied);
        const std::string line =
            applied_line(current_applied_state(state), state.disk.record ? &*state.disk.record : nullptr, "");
        for (const char* phrase : c.line_says) EXPECT_NE(line.find(phrase), std::string::npos) << line;
        for (const char* phrase : c.status_says)
            EXPECT_NE(state.status.find(phrase), std::string::npos) << state.status;
        // After an earlier apply nothing on the status line stands beside the applied-state line.
        if (c.status_says.empty()) {
            EXPECT_EQ(state.status, "");
        }
        for (const char* phrase : c.log_says)
            EXPECT_NE(test::log_text(f).find(phrase), std::string::npos) << test::log_text(f);
    }
}

// The removed state lasts over any number of starts, until an apply.
TEST(StartSpeaks, RemovedTablesStayRemovedAndSaySoUntilAnApply) {
    AppFolders f;
    settings_with_game(f);
    ASSERT_TRUE(apply(one_pick(3), f.paths()).ok());
    ASSERT_TRUE(run_remove({f.paths(), one_pick(3), read_applied_record(f.mod)}).removed);
    for (int start = 0; start < 2; ++start) {
        AppState state = create(f.mod, test::no_discovery());
        state.jobs->settle(state);
        EXPECT_EQ(current_applied_state(state), AppliedState::Removed);
        EXPECT_FALSE(any_table(f));
    }
    ASSERT_TRUE(apply(one_pick(3), f.paths()).ok());
    ASSERT_FALSE(save_settings(one_pick(3), f.paths()));  // as the save behind that apply does
    AppState state = create(f.mod, test::no_discovery());
    state.jobs->settle(state);
    EXPECT_EQ(current_applied_state(state), AppliedState::Applied);
}

}  // namespace
}  // namespace vantrell
