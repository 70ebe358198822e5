// Applies run on the job runner's worker while the window goes on drawing: "Applying…", both
// apply buttons disabled, then the outcome's status.

#include "ui/ui_driver.h"

#include "app/jobs.h"
#include "fixtures/game_folder_fixture.h"
#include "fixtures/gate.h"
#include "platform/platform.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vantrell::ui::testing {
namespace {

using testing::PrintTo;  // cases print as their name

constexpr std::string_view APPLYING = "Applying\u2026";

class ApplyCycleTest : public UiTest {
protected:
    ApplyCycleTest() {
        ui.state.paths.game_path =
            platform::path_to_utf8(test::write_game_folder(dir.path() / "game", test::standard_game_archive()));
        ui.state.selection.picks = closed_picks({22});
        ui.state.jobs = std::make_unique<JobRunner>(JobRunner::Mode::Workers);
        ui.state.jobs->set_gate([this](JobKind kind) {
            if (kind == JobKind::Apply) gate.pass();
        });
        ui.frame();
    }
    ~ApplyCycleTest() override {
        gate.open();
        ui.state.jobs->close(ui.state);
    }

    void expect_applying() {
        EXPECT_EQ(ui.state.status, APPLYING);
        EXPECT_NE(ui.text(APPLYING), nullptr);
        EXPECT_TRUE(ui.item("Apply Picks")->disabled);
        EXPECT_TRUE(ui.item("Apply & Run Game")->disabled);
    }

    test::Gate gate;
};

struct EndCase {
    const char* name;
    const char* button;
    std::string status;
};

class ApplyEndTest : public ApplyCycleTest, public ::testing::WithParamInterface<EndCase> {};

constexpr std::string_view LOADER_MISSING_APPLIED =
    "Applied. Restart the game to use the new picks, but the loader mod gbfrelink.utility.manager is not installed "
    "in Reloaded-II: install it there.";

TEST_P(ApplyEndTest, ShowsApplyingWithBothButtonsDisabledThenTheOutcome) {
    const EndCase& c = GetParam();
    ui.click(c.button);
    ui.frame();
    expect_applying();
    gate.open();
    ui.finish_jobs();
    EXPECT_EQ(ui.state.status, c.status);
    EXPECT_NE(ui.text(c.status), nullptr);
    EXPECT_FALSE(ui.item("Apply Picks")->disabled);
    EXPECT_FALSE(ui.item("Apply & Run Game")->disabled);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "GBFR/data/system/table/gacha_lot.tbl"));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ApplyEndTest,
    // No loader mod in this folder's Reloaded-II: the applied line names that missing link.
    ::testing::Values(EndCase{"apply", "Apply Picks", std::string(LOADER_MISSING_APPLIED)},
                      // No Reloaded-II anywhere: the tables are written, nothing is started.
                      EndCase{"apply_and_run", "Apply & Run Game",
                              "Picks applied & saved. Reloaded-II.exe not found - set its path below (Browse), or "
                              "launch the game through Reloaded-II yourself."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplyCycleTest, ASlowApplyKeepsTheWindowDrawingAndEditable) {
    ui.click("Apply Picks");
    // The apply waits inside the worker; meanwhile the window draws and takes clicks.
    for (int i = 0; i < 5; ++i) {
        ui.frame();
        expect_applying();
    }
    EXPECT_EQ(ui.click("Apply Picks").kind, UiAction::Kind::None);  // disabled: no second apply
    EXPECT_EQ(ui.click("Sigils only (skip wrightstones)").kind, UiAction::Kind::ChangeSelection);
    EXPECT_FALSE(ui.state.selection.sigil_only);
    const std::thread::id worker = gate.arrived();
    EXPECT_NE(worker, std::thread::id());
    EXPECT_NE(worker, std::this_thread::get_id());

    gate.open();
    ui.finish_jobs();
    EXPECT_EQ(ui.state.status, LOADER_MISSING_APPLIED);
    // The apply saved the selection it started with; the newer choice made meanwhile stays.
    const auto saved = test::file_content(dir.path() / "picker_settings.json");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(nlohmann::json::parse(*saved).at("sigil_only"), false);
}

}  // namespace
}  // namespace vantrell::ui::testing
