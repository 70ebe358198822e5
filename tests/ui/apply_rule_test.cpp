// The window's apply buttons, the first start's write and --apply give one answer for the same
// selection and game: the rule of app/apply_rule.h, seen from the outside of each.

#include "e2e/built_program.h"
#include "ui/ui_driver.h"

#include "app/start_up.h"
#include "child_process.h"
#include "fixtures/game_folder_fixture.h"
#include "loader/mod_folder.h"
#include "platform/platform.h"

#include <nlohmann/json.hpp>

namespace vantrell::ui::testing {
namespace {

using test::utf8;

using test::built_executable;

struct RuleCase {
    const char* name;
    nlohmann::json selection;  // the settings file's keys, the game path comes with the case
    bool game = true;          // a readable game; false: the path names no game
    bool allowed = true;
};

const RuleCase RULE_CASES[] = {
    {"exact", {{"picks", {{{"sigil", "Aegis V+"}}}}}},
    {"gacha", {{"gacha_mode", true}, {"gacha_pool", {"Aegis V+", "Stronghold V+"}}}},
    {"empty_pool", {{"gacha_mode", true}, {"gacha_pool", nlohmann::json::array()}}, true, false},
    // Every trait of lists 3 and 4, the only lists Aegis V+ rolls from.
    {"pool_without_trait",
     {{"gacha_mode", true},
      {"gacha_pool", {"Aegis V+"}},
      {"gacha_traits_excluded",
       {"Cascade", "Drain", "Improved Healing", "Nimble Onslaught", "Precise Wrath", "Quick Cooldown", "Regen",
        "Uplift", "Autorevive", "Fast Learner", "Guts", "Low Profile", "Potion Hoarder", "Provoke", "Rupie Tycoon",
        "Steady Focus"}}},
     true,
     false},
    {"tables_unreadable", {{"picks", {{{"sigil", "Aegis V+"}}}}}, false, false},
};

class ApplyRuleTest : public ::testing::TestWithParam<RuleCase> {
protected:
    test::TempDir root;
    std::filesystem::path game = test::write_game_folder(root / "game", test::standard_game_archive());

    // A mod folder holding the case's settings.
    std::filesystem::path mod_folder(std::string_view name) const {
        const RuleCase& c = GetParam();
        const std::filesystem::path mod = root.make_dir(name);
        nlohmann::json settings = c.selection;
        settings["game_path"] = utf8(c.game ? game : root / "no-game" / "granblue_fantasy_relink.exe");
        root.write(std::string(name) + "/picker_settings.json", settings.dump());
        return mod;
    }
};

TEST_P(ApplyRuleTest, TheWindowTheFirstStartAndApplyGiveOneAnswer) {
    const bool allowed = GetParam().allowed;

    // The window's first start, then its buttons.
    const std::filesystem::path window_mod = mod_folder("window");
    UiDriver ui;
    ui.state = create(window_mod, DiscoverySources{std::nullopt, {}});
    ui.state.jobs->settle(ui.state);
    EXPECT_EQ(std::filesystem::exists(table_dir(window_mod) / "gacha_lot.tbl"), allowed);
    ui.frame();
    EXPECT_EQ(!ui.item("Apply Picks")->disabled, allowed);
    EXPECT_EQ(!ui.item("Apply & Run Game")->disabled, allowed);

    // The program run with --apply in a folder of its own.
    const std::filesystem::path headless_mod = mod_folder("headless");
    const std::filesystem::path exe = headless_mod / built_executable().filename();
    std::filesystem::copy_file(built_executable(), exe);
    const test::ChildRun run =
        test::run_child(exe, {"--apply"}, {{"APPDATA", utf8(root / "no-appdata")}, {"HOME", utf8(root.path())}});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, allowed ? 0 : 1) << run.output;
    EXPECT_EQ(std::filesystem::exists(table_dir(headless_mod) / "gacha_lot.tbl"), allowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplyRuleTest, ::testing::ValuesIn(RULE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrell::ui::testing
