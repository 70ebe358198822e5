// Saves from the window leave the frame: a burst of changes is one write of its last state, on
// the job runner's worker, and closing writes a change still waiting.

#include "ui/ui_driver.h"

#include "app/jobs.h"
#include "platform/platform.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <thread>
#include <vector>

namespace vantrell::ui::testing {
namespace {

// The threads that wrote picker_settings.json, seen through the platform layer's test seam.
class SettingsWrites {
public:
    SettingsWrites() {
        threads().clear();
        platform::set_file_step_hook(&hook);
    }
    ~SettingsWrites() { platform::set_file_step_hook(nullptr); }
    SettingsWrites(const SettingsWrites&) = delete;
    SettingsWrites& operator=(const SettingsWrites&) = delete;

    std::vector<std::thread::id> seen() const {
        const std::lock_guard lock(mutex());
        return threads();
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::thread::id>& threads() {
        static std::vector<std::thread::id> t;
        return t;
    }
    static std::error_code hook(platform::FileStep step, const std::filesystem::path& target) {
        if (step == platform::FileStep::Write && target.filename() == "picker_settings.json") {
            const std::lock_guard lock(mutex());
            threads().push_back(std::this_thread::get_id());
        }
        return {};
    }
};

class SaveCycleTest : public UiTest {
protected:
    SaveCycleTest() {
        ui.state.jobs = std::make_unique<JobRunner>(JobRunner::Mode::Workers);  // as in the window
        // Read for this (empty) game path, so that no save starts a check that moves the page.
        ui.state.game_tables = load_game_tables(ui.state.paths.game_path);
        ui.frame();
    }

    bool saved_sigil_only() const {
        const auto text = test::file_content(dir.path() / "picker_settings.json");
        return text && nlohmann::json::parse(*text).at("sigil_only").get<bool>();
    }

    SettingsWrites writes;
};

TEST_F(SaveCycleTest, FiftyTogglesAreAtMostTwoWritesOfTheLastStateAndNoneOnTheFrameThread) {
    // Two check boxes in turn: a second click on the same one would be a double click.
    for (int i = 0; i < 50; ++i) {
        const char* box =
            i % 2 == 0 ? "Sigils only (skip wrightstones)" : "Prefer gacha (curate the pool, rolls stay random)";
        ui.frame();  // the page as the last toggle left it
        ASSERT_EQ(ui.click(box).kind, UiAction::Kind::SaveSettings) << i;
    }
    EXPECT_FALSE(ui.state.selection.sigil_only);
    EXPECT_TRUE(ui.state.selection.gacha_mode);
    ui.finish_jobs();
    const std::vector<std::thread::id> threads = writes.seen();
    EXPECT_GE(threads.size(), 1u);
    EXPECT_LE(threads.size(), 2u);
    for (const std::thread::id id : threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_FALSE(saved_sigil_only());
}

TEST_F(SaveCycleTest, ClosingWritesTheChangeStillWaiting) {
    ui.click("Sigils only (skip wrightstones)");
    EXPECT_FALSE(settings_saved());  // it waits for the burst to end
    ui.state.jobs->close(ui.state);
    EXPECT_EQ(writes.seen().size(), 1u);
    EXPECT_FALSE(saved_sigil_only());
}

}  // namespace
}  // namespace vantrell::ui::testing
