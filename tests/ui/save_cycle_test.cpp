// Saves from the window leave the frame: a burst of changes is one write of its last state, on
// the job runner's worker, and closing writes a change still waiting.

#include "ui/ui_driver.h"

#include "app/jobs.h"
#include "app/player_files.h"
#include "fixtures/game_folder_fixture.h"
#include "platform/platform.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <functional>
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
        ASSERT_EQ(ui.click(box).kind, UiAction::Kind::ChangeSelection) << i;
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

// Every widget that changes the selection asks for it, and the change goes one way: the state
// takes the selection the widget wanted, one delayed save writes it, and the line beside the
// apply buttons says the game no longer gets what is shown. Drawing itself never writes the
// selection (the driver counts frames that did: UiTest::TearDown).
struct SelectionEditCase {
    const char* name;
    bool gacha_mode;
    std::function<UiAction(UiDriver&)> edit;  // the widget's steps; the last frame's action
    std::function<bool(const Selection&)> changed;
};

const SelectionEditCase SELECTION_EDITS[] = {
    {"sigils only", false, [](UiDriver& ui) { return ui.click("Sigils only (skip wrightstones)"); },
     [](const Selection& s) { return !s.sigil_only; }},
    {"gacha mode", false, [](UiDriver& ui) { return ui.click("Prefer gacha (curate the pool, rolls stay random)"); },
     [](const Selection& s) { return s.gacha_mode; }},
    {"a sigil ticked in a pool", true,
     [](UiDriver& ui) {
         ui.open("0 selected, click to edit", 1);  // character sigils
         ui.type("awakening+ (kat");
         return ui.click("Guardian's Awakening+ (Katalina)");
     },
     [](const Selection& s) { return s.gacha_pool[63]; }},
    {"a trait unticked in a roll pool", true,
     [](UiDriver& ui) {
         ui.open("Choose from these 16 traits");
         return ui.click("Cascade");
     },
     [](const Selection& s) { return s.trait_allowed[47] == 0; }},
    {"a pick's sigil, then Done", false,
     [](UiDriver& ui) {
         ui.click("Edit");
         ui.frame();
         ui.open("Aegis V+");
         const UiAction edited = ui.click("Attack Power V+");
         EXPECT_EQ(edited.kind, UiAction::Kind::ChangeSelection);
         EXPECT_EQ(edited.change, SelectionChange::InEditor);  // held by the open editor
         ui.frame();
         return ui.click("Done");
     },
     [](const Selection& s) {
         return s.picks == std::vector<Pick>{Pick{23, 0, false}};
     }},
};

class SelectionEditTest : public SaveCycleTest, public ::testing::WithParamInterface<SelectionEditCase> {};

TEST_P(SelectionEditTest, IsOneDelayedSaveOfTheWantedSelectionAndTheAppliedLineFollows) {
    const SelectionEditCase& c = GetParam();
    ui.state.paths.game_path =
        platform::path_to_utf8(test::write_game_folder(dir.path() / "game", test::standard_game_archive()));
    ui.state.game_tables = load_game_tables(ui.state.paths.game_path);
    ui.state.selection.picks = closed_picks({22});
    ui.state.selection.gacha_mode = c.gacha_mode;
    ui.state.selection.gacha_pool[24] = true;  // not the exact pick: the modes give other tables
    ui.frame();
    ui.click("Apply Picks");
    ui.finish_jobs();
    ASSERT_NE(ui.text_starting("Applied at "), nullptr) << ui.state.status;
    const Selection applied = ui.state.selection;
    const std::size_t writes_before = writes.seen().size();

    const UiAction action = c.edit(ui);
    EXPECT_TRUE(c.changed(ui.state.selection));
    if (action.kind == UiAction::Kind::ChangeSelection) {
        ASSERT_TRUE(action.selection);
        EXPECT_EQ(*action.selection, ui.state.selection);  // the state took what the widget asked for
    }
    EXPECT_EQ(writes.seen().size(), writes_before);  // the save waits for the burst to end
    ui.finish_jobs();
    EXPECT_EQ(writes.seen().size(), writes_before + 1);
    EXPECT_EQ(test::file_content(dir.path() / "picker_settings.json"),
              settings_text(ui.state.selection, ui.state.paths));
    EXPECT_NE(ui.state.selection, applied);
    EXPECT_NE(ui.text_starting("Changes not applied yet."), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Widgets, SelectionEditTest, ::testing::ValuesIn(SELECTION_EDITS), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

}  // namespace
}  // namespace vantrell::ui::testing
