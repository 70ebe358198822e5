// The Steam Deck's screen, 1280 x 800, with the window filling it: nothing of the page may be cut
// off at the sides, and scrolling reaches everything, the apply buttons and status in view.
#include "ui/ui_driver.h"

#include <gtest/gtest.h>

namespace vantrell::ui::testing {
namespace {

const ImVec2 DECK_SCREEN(1280.0f, 800.0f);

struct DeckCase {
    const char* name;
    float scale;
    bool gacha;
};

class DeckLayout : public ::testing::TestWithParam<DeckCase> {};

// Everything the frame showed lies within the screen's width; what is shown wholly in view lies
// within its height.
void expect_within_screen(const UiDriver& ui, const char* where) {
    for (const ShownItem& item : ui.all_items()) {
        if (item.rect.GetWidth() <= 0.0f) continue;
        EXPECT_GE(item.rect.Min.x, 0.0f) << where << ": " << item.label;
        EXPECT_LE(item.rect.Max.x, DECK_SCREEN.x) << where << ": " << item.label;
    }
    for (const ShownText& text : ui.texts()) {
        EXPECT_GE(text.rect.Min.x, 0.0f) << where << ": " << text.text;
        EXPECT_LE(text.rect.Max.x, DECK_SCREEN.x) << where << ": " << text.text;
    }
    for (const ShownCard& card : ui.cards()) EXPECT_LE(card.rect.Max.x, DECK_SCREEN.x) << where;
}

// Where the page's scrolling part ends: the apply buttons stay below it.
float apply_top(const UiDriver& ui) {
    const ShownItem* apply = ui.item("Apply Picks");
    return apply ? apply->rect.Min.y : DECK_SCREEN.y;
}

TEST_P(DeckLayout, TheWholePageFitsTheDecksScreen) {
    const DeckCase& c = GetParam();
    UiDriver ui(DECK_SCREEN, c.scale);
    test::TempDir dir;
    ui.state = test_state(dir.path());
    ui.state.selection.gacha_mode = c.gacha;
    ui.state.selection.picks = closed_picks({22, 23, 40, 41, 57});
    // Linux, where the paths section says which prefix Reloaded-II's settings came from, with its
    // longest line: none found.
    ui.state.discovery.home = "/home/deck";
    ui.state.paths.reloaded_path = "/home/deck/Desktop/Reloaded-II - Granblue Fantasy Relink/Reloaded-II.exe";
    ui.state.paths.game_path =
        "/run/media/mmcblk0p1/steamapps/common/Granblue Fantasy Relink/granblue_fantasy_relink.exe";
    ui.frame();
    ui.frame();

    // Down the page a screen at a time until nothing moves, opening the paths section on the way.
    bool paths_open = false;
    bool settings_line_seen = false;
    std::string last_shown;
    for (int page = 0; page < 40; ++page) {
        const std::string where = "page " + std::to_string(page);
        const ShownItem* paths_header = ui.item("Reloaded-II / game paths (auto-detected)");
        if (!paths_open && paths_header && paths_header->rect.Max.y < apply_top(ui)) {
            ui.click("Reloaded-II / game paths (auto-detected)");
            ui.frame();
            paths_open = true;
        }
        settings_line_seen |= ui.text_starting("Reloaded-II's settings (ReloadedII.json) were not found") != nullptr;
        expect_within_screen(ui, where.c_str());
        const ShownItem* apply = ui.item("Apply Picks");
        const ShownText* status = ui.text("Status:");
        ASSERT_NE(apply, nullptr) << where;
        ASSERT_NE(status, nullptr) << where;
        EXPECT_LE(apply->rect.Max.y, DECK_SCREEN.y) << where;
        EXPECT_LE(status->rect.Max.y, DECK_SCREEN.y) << where;
        std::string shown;
        for (const ShownText& text : ui.texts()) shown += text.text + "@" + std::to_string(text.rect.Min.y) + "\n";
        if (shown == last_shown) break;
        last_shown = std::move(shown);
        ui.wheel(ImVec2(DECK_SCREEN.x * 0.5f, DECK_SCREEN.y * 0.4f), -3.0f, 40);
    }
    EXPECT_TRUE(paths_open);
    EXPECT_TRUE(settings_line_seen);
}

INSTANTIATE_TEST_SUITE_P(Deck, DeckLayout,
                         ::testing::Values(DeckCase{"scale1_exact", 1.0f, false}, DeckCase{"scale1_gacha", 1.0f, true},
                                           DeckCase{"scale1_5_exact", 1.5f, false},
                                           DeckCase{"scale1_5_gacha", 1.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrell::ui::testing
