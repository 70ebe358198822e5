// Applies run on the worker while the window goes on drawing: "Applying…", both apply buttons
// disabled, then the outcome's status; the worker itself waits for a running apply when it goes.

#include "ui/ui_driver.h"

#include "fixtures/game_folder_fixture.h"
#include "platform/platform.h"
#include "ui/apply_worker.h"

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

// Holds an apply inside the worker until the test lets it go (or gives up after a while, so
// that an apply wrongly run on the test's own thread fails instead of hanging).
class Gate {
public:
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // On the worker: says which thread arrived, then waits until the gate opens.
    bool pass() {
        std::unique_lock lock(mutex_);
        arrived_ = std::this_thread::get_id();
        changed_.notify_all();
        return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
    }
    // The thread that arrived at the gate, once one has.
    std::thread::id arrived() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return arrived_ != std::thread::id(); });
        return arrived_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::thread::id arrived_;
};

class ApplyCycleTest : public UiTest {
protected:
    ApplyCycleTest() {
        ui.state.paths.game_path =
            platform::path_to_utf8(test::write_game_folder(dir.path() / "game", test::standard_game_archive()));
        ui.state.selection.picks = closed_picks({22});
        ui.applies().set_runner([this](const ApplyRequest& request) {
            if (gate.pass()) return run_apply(request);
            ApplyOutcome stuck;
            stuck.status = "the test never let the apply go";
            return stuck;
        });
        ui.frame();
    }

    void expect_applying() {
        EXPECT_EQ(ui.state.status, APPLYING);
        EXPECT_NE(ui.text(APPLYING), nullptr);
        EXPECT_TRUE(ui.item("Apply Picks")->disabled);
        EXPECT_TRUE(ui.item("Apply & Run Game")->disabled);
    }

    Gate gate;
};

struct EndCase {
    const char* name;
    const char* button;
    std::string status;
};

class ApplyEndTest : public ApplyCycleTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ApplyEndTest, ShowsApplyingWithBothButtonsDisabledThenTheOutcome) {
    const EndCase& c = GetParam();
    ui.click(c.button);
    ui.frame();
    expect_applying();
    gate.open();
    ui.finish_apply();
    EXPECT_EQ(ui.state.status, c.status);
    EXPECT_NE(ui.text(c.status), nullptr);
    EXPECT_FALSE(ui.item("Apply Picks")->disabled);
    EXPECT_FALSE(ui.item("Apply & Run Game")->disabled);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "GBFR/data/system/table/gacha_lot.tbl"));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ApplyEndTest,
    ::testing::Values(EndCase{"apply", "Apply Picks",
                              "Applied. Enable ONLY this mod in Reloaded-II, then (re)launch the game."},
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
    EXPECT_EQ(ui.click("Sigils only (skip wrightstones)").kind, UiAction::Kind::SaveSettings);
    EXPECT_FALSE(ui.state.selection.sigil_only);
    const std::thread::id worker = gate.arrived();
    EXPECT_NE(worker, std::thread::id());
    EXPECT_NE(worker, std::this_thread::get_id());

    gate.open();
    ui.finish_apply();
    EXPECT_EQ(ui.state.status, "Applied. Enable ONLY this mod in Reloaded-II, then (re)launch the game.");
    // The apply saved the selection it started with; the newer choice made meanwhile stays.
    const auto saved = test::file_content(dir.path() / "picker_settings.json");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(nlohmann::json::parse(*saved).at("sigil_only"), false);
}

TEST(ApplyWorker, GoingAwayWaitsForTheRunningApply) {
    std::atomic<bool> finished{false};
    Gate gate;
    std::thread opener;
    {
        ApplyWorker worker;
        worker.set_runner([&](const ApplyRequest&) {
            gate.pass();
            finished = true;
            return ApplyOutcome{};
        });
        worker.start(ApplyRequest{});
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            gate.open();
        });
    }
    EXPECT_TRUE(finished);
    opener.join();
}

TEST(ApplyWorker, AFailingApplyBecomesAStatusInsteadOfEndingTheProgram) {
    ApplyWorker worker;
    worker.set_runner([](const ApplyRequest&) -> ApplyOutcome { throw std::runtime_error("vector::reserve"); });
    worker.start(ApplyRequest{});
    worker.wait();
    const std::optional<ApplyOutcome> outcome = worker.take();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->applied);
    EXPECT_EQ(outcome->status,
              "The apply stopped unexpectedly (vector::reserve). Apply again; if this keeps happening, show "
              "Vantrell.log from the mod folder to whoever helps you.");
    EXPECT_EQ(outcome->log, std::vector<std::string>{outcome->status});
    EXPECT_FALSE(worker.busy());
}

}  // namespace
}  // namespace vantrell::ui::testing
