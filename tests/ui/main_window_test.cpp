// The column around the panels: preview, apply buttons, mode switch, status line and logo.

#include "ui/ui_driver.h"

#include "fixtures/game_folder_fixture.h"
#include "platform/platform.h"
#include "ui/main_window.h"
#include "ui/pick_list.h"
#include "ui/theme.h"

#include <numeric>

namespace vantrell::ui::testing {
namespace {

using testing::PrintTo;  // cases print as their name

// Builds n picks of consecutive catalogue entries from 22 on, so transmarvel_picks(3) holds 22, 23
// and 24, and zero gives an empty list. The percentages and the names of unplaced picks expected
// below depend on these entries being distinct sigils.
std::vector<Pick> transmarvel_picks(std::size_t n) {
    std::vector<Pick> picks;
    for (std::size_t i = 0; i < n; ++i) picks.push_back(Pick{22 + i, 0, false});
    return picks;
}

// One selection and what the column shows for it. The picks count in exact mode and the pool in
// gacha mode; the preview is the whole sentence, and the one flag holds for both apply buttons.
struct PreviewCase {
    const char* name;
    std::vector<Pick> picks;
    bool gacha_mode;
    std::vector<std::size_t> pool;
    std::string preview;
    bool apply_enabled;
};

class PreviewTest : public UiTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewTest, SentenceAndApplyButtons) {
    const PreviewCase& c = GetParam();
    ui.state.selection.picks = c.picks;
    ui.state.selection.gacha_mode = c.gacha_mode;
    // Flags are only turned on here, so the cases need the fixture to start with no eligible entry
    // checked; otherwise empty_pool would not get its "Check at least one" sentence.
    for (std::size_t index : c.pool) ui.state.selection.gacha_pool[index] = true;
    ui.frame();

    EXPECT_NE(ui.text(c.preview), nullptr) << "preview not shown: " << c.preview;
    for (const char* label : {"Apply Picks", "Apply & Run Game"}) {
        const ShownItem* button = ui.item(label);
        // A missing button ends the test here, before the pointer is used on the next line.
        ASSERT_NE(button, nullptr) << label;
        EXPECT_EQ(button->disabled, !c.apply_enabled) << label;
    }
}

// Counts up from first, so range(22, 16) gives 22 to 37; a count of zero gives an empty list.
std::vector<std::size_t> range(std::size_t first, std::size_t count) {
    std::vector<std::size_t> r(count);
    std::iota(r.begin(), r.end(), first);
    return r;
}

// The share is 100 divided by the number of different sigils, shown with one decimal: 100 / 7 =
// 14.28... becomes 14.3. Entries 15 and 16 are the same sigil, so picking both counts as one and
// gives the "only one" sentence instead of 50.0%. With nothing to roll, the sentence differs by
// mode and both buttons are disabled.
INSTANTIATE_TEST_SUITE_P(
    Counts, PreviewTest,
    ::testing::Values(
        PreviewCase{"no_pick", {}, false, {}, "Add at least one sigil above.", false},
        PreviewCase{"empty_pool", transmarvel_picks(2), true, {}, "Check at least one sigil above.", false},
        PreviewCase{"same_sigil_twice",
                    closed_picks({15, 16}),
                    false,
                    {},
                    "Every Transmarvel sigil roll will give this sigil (it's the only one).",
                    true},
        PreviewCase{"two",
                    transmarvel_picks(2),
                    false,
                    {},
                    "Each sigil roll gives 50.0% of each pick (split evenly across 2 sigils).",
                    true},
        PreviewCase{"three",
                    transmarvel_picks(3),
                    false,
                    {},
                    "Each sigil roll gives 33.3% of each pick (split evenly across 3 sigils).",
                    true},
        PreviewCase{"seven",
                    transmarvel_picks(7),
                    false,
                    {},
                    "Each sigil roll gives 14.3% of each pick (split evenly across 7 sigils).",
                    true},
        // 100 / 16 = 6.25 exactly: the tie goes to the even digit.
        PreviewCase{"sixteen_in_pool",
                    {},
                    true,
                    range(22, 16),
                    "Each sigil roll gives 6.2% of each pick (split evenly across 16 sigils).",
                    true},
        // Entries that are not gacha-eligible do not count.
        PreviewCase{"ineligible_pool_flags", {}, true, {6, 7, 15}, "Check at least one sigil above.", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A list of picks against a table of limited size. The unplaced entries must be listed in the
// order the note names them, since the note is compared as a whole; an empty list means that no
// note may appear.
struct CapacityCase {
    const char* name;
    std::vector<Pick> picks;
    std::size_t lot_capacity;
    std::string preview;
    std::vector<std::size_t> unplaced;  // catalogue entries named as not placed
};

class LotCapacityTest : public UiTest, public ::testing::WithParamInterface<CapacityCase> {};

// The share is worked out over the placed sigils only, and those past the capacity are named in a
// warning that does not block applying.
TEST_P(LotCapacityTest, PicksPastTheCapacityAreNamedInsteadOfShared) {
    const CapacityCase& c = GetParam();
    ui.state.selection.picks = c.picks;
    ui.state.lot_capacity = c.lot_capacity;
    ui.frame();
    EXPECT_NE(ui.text(c.preview), nullptr) << c.preview;
    const ShownText* note = ui.text_starting("Not placed");
    // Checks both directions: a note when something is left out, and none when everything fits.
    ASSERT_EQ(note != nullptr, !c.unplaced.empty());
    // The at_capacity case ends here, as it has no note whose text and colour could be compared.
    if (!note) return;
    std::string names;
    for (std::size_t index : c.unplaced)
        names += (names.empty() ? "" : ", ") + std::string(SIGIL_CATALOGUE[index].name);
    EXPECT_EQ(note->text, "Not placed, the game's Transmarvel table holds only " + std::to_string(c.lot_capacity) +
                              " sigils: " + names + ". Remove picks to choose which ones are placed.");
    EXPECT_EQ(note->colour, COLOR_WARNING);
    EXPECT_FALSE(ui.item("Apply Picks")->disabled);  // the placed ones still apply
}

// One pick for each catalogue entry in index order, which decides which ones fall past the
// capacity.
std::vector<Pick> every_entry() {
    std::vector<Pick> picks;
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) picks.push_back(Pick{i, 0, false});
    return picks;
}

// Places are filled in pick order. With five picks and room for three, 22 to 24 share the rolls at
// 33.3% and 25 and 26 are named. With every entry picked, 0 to 162 are 163 entries but only 162
// sigils, so they just fit, and the share is 100 / 162 = 0.6%.
INSTANTIATE_TEST_SUITE_P(
    Capacities, LotCapacityTest,
    ::testing::Values(CapacityCase{"at_capacity",
                                   transmarvel_picks(3),
                                   3,
                                   "Each sigil roll gives 33.3% of each pick (split evenly across 3 sigils).",
                                   {}},
                      CapacityCase{"two_past_a_small_table",
                                   transmarvel_picks(5),
                                   3,
                                   "Each sigil roll gives 33.3% of each pick (split evenly across 3 sigils).",
                                   {25, 26}},
                      // 168 entries give 167 sigils (15 and 16 share one); the 163rd sigil is entry 163.
                      CapacityCase{"every_entry_hand_edited",
                                   every_entry(),
                                   162,
                                   "Each sigil roll gives 0.6% of each pick (split evenly across 162 sigils).",
                                   {163, 164, 165, 166, 167}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same selection is shown in both modes, with only the mode flag changed in between, so the
// difference in the buttons comes from the trait filter alone.
TEST_F(UiTest, TraitFilterBlocksApplyOnlyInGachaMode) {
    // Both modes get something to give, a pool entry and a pick, so an empty selection cannot be
    // what disables the buttons.
    ui.state.selection.gacha_pool[22] = true;
    ui.state.selection.picks = transmarvel_picks(1);
    ui.state.selection.trait_allowed.fill(0);
    // Both ends are included, so eight traits stay allowed and the others are off.
    for (std::size_t i = 47; i <= 54; ++i) ui.state.selection.trait_allowed[i] = 1;

    ui.state.selection.gacha_mode = true;
    ui.frame();
    // The preview still counts the checked sigil, which shows that the pool is not empty and the
    // filter is what blocks applying.
    EXPECT_NE(ui.text_starting("Every Transmarvel sigil roll"), nullptr);
    EXPECT_TRUE(ui.item("Apply Picks")->disabled);
    EXPECT_TRUE(ui.item("Apply & Run Game")->disabled);

    ui.state.selection.gacha_mode = false;
    ui.frame();
    EXPECT_FALSE(ui.item("Apply Picks")->disabled);
    EXPECT_FALSE(ui.item("Apply & Run Game")->disabled);
}

TEST_F(UiTest, ApplyButtonsRecordTheirActions) {
    ui.state.selection.picks = transmarvel_picks(2);
    // Points the game path at a game folder written into the test's own directory, so that
    // applying has files to work from.
    ui.state.paths.game_path =
        platform::path_to_utf8(test::write_game_folder(dir.path() / "game", test::standard_game_archive()));
    ui.frame();
    EXPECT_EQ(ui.click("Apply Picks").kind, UiAction::Kind::Apply);
    EXPECT_NE(ui.state.status, START_STATUS);
    ui.finish_jobs();  // the applied line changed, which may move the buttons
    EXPECT_EQ(ui.click("Apply & Run Game").kind, UiAction::Kind::ApplyAndRun);
}

// No frame is run between the click and the checks, so the new section must already be drawn by
// the time the click returns. A further frame here would hide a switch that comes one frame late.
TEST_F(UiTest, GachaCheckboxSwitchesTheMiddleSectionInTheSameFrameAndSaves) {
    ui.state.selection.picks = transmarvel_picks(1);
    ui.frame();
    ASSERT_NE(ui.item("  +  Add unique sigils  "), nullptr);

    const UiAction action = ui.click("Prefer gacha (curate the pool, rolls stay random)");
    EXPECT_EQ(action.kind, UiAction::Kind::ChangeSelection);
    EXPECT_TRUE(ui.state.selection.gacha_mode);
    EXPECT_TRUE(settings_saved());
    EXPECT_NE(ui.text("Unique sigils"), nullptr);
    EXPECT_EQ(ui.item("  +  Add unique sigils  "), nullptr);
    EXPECT_EQ(ui.state.selection.picks.size(), 1u);  // kept for exact mode
}

// The box starts checked, so a single click must clear the flag and write the settings.
TEST_F(UiTest, SigilsOnlyCheckboxSaves) {
    ui.frame();
    EXPECT_TRUE(ui.item("Sigils only (skip wrightstones)")->checked());
    EXPECT_EQ(ui.click("Sigils only (skip wrightstones)").kind, UiAction::Kind::ChangeSelection);
    EXPECT_FALSE(ui.state.selection.sigil_only);
    EXPECT_TRUE(settings_saved());
}

TEST(MainWindow, LongStatusWrapsFromTheLeftEdgeInsideTheColumn) {
    UiDriver ui(ImVec2(540, 2400));
    test::TempDir dir;
    ui.state = test_state(dir.path());
    ui.state.status.clear();
    // Twelve copies of a 39-character sentence make 468 characters, enough to need more than three
    // lines in a window 540 wide.
    for (int i = 0; i < 12; ++i) ui.state.status += "Could not write tables: access denied. ";
    ui.frame();

    const ShownText* label = ui.text("Status:");
    const ShownText* status = ui.text(ui.state.status);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_GT(status->rect.GetHeight(), 3 * status->font->FontSize);
    // The text begins at the label's own left edge, so wrapped lines use the full width of the
    // column instead of hanging to the right of "Status:".
    EXPECT_FLOAT_EQ(status->rect.Min.x, label->rect.Min.x);
    // The right limit is the window's width less the page margin of 18, which is 522.
    EXPECT_LE(status->rect.Max.x, 540.0f - 18.0f);
}

// The smallest window with the long gacha column: the status line stays in view, 8 points and
// the page's bottom margin of 10 above the window's edge, before and after scrolling.
TEST(MainWindow, StatusStaysInViewAboveItsMarginWhenTheColumnScrolls) {
    for (float scale : {1.0f, 2.0f}) {
        const ImVec2 display(540.0f * scale, 440.0f * scale);
        UiDriver ui(display, scale);
        test::TempDir dir;
        ui.state = test_state(dir.path());
        ui.state.selection.gacha_mode = true;
        ui.frame();
        ui.frame();
        // The first pass checks the line before any scrolling and the second after one turn of the
        // wheel. The wheel turns once more after the last check, so the buttons below are measured
        // in a scrolled column.
        for (int scrolled = 0; scrolled < 2; ++scrolled) {
            const ShownText* status = ui.text(ui.state.status);
            ASSERT_NE(status, nullptr);
            // Together the two bounds pin the bottom edge to a narrow band: above 410 and up to
            // 422 in the window 440 high, and above 820 and up to 844 at scale 2.
            EXPECT_LE(status->rect.Max.y, display.y - 18.0f * scale) << "scale " << scale;
            EXPECT_GT(status->rect.Max.y, display.y - 30.0f * scale) << "scale " << scale;
            // The pointer is put in the middle of the window, over the column, since the wheel
            // scrolls what lies under it; a negative amount scrolls down.
            ui.wheel(ImVec2(display.x * 0.5f, display.y * 0.5f), -5.0f, 40);
        }
        // The apply buttons (with Remove under them when the row is narrow) stay in view right above
        // the status line.
        const float buttons =
            std::max(ui.item("Apply Picks")->rect.Max.y, ui.item("Remove Vantrell's tables")->rect.Max.y);
        // Measured from the lower of the two buttons, so the same gap is expected whether they
        // share a row or not.
        const float gap = ui.text("Status:")->rect.Min.y - buttons;
        EXPECT_FLOAT_EQ(gap, 18.0f * scale);
    }
}

// In a window this tall nothing scrolls, so the line comes right after the buttons instead of
// being held at the window's bottom edge.
TEST(MainWindow, StatusFollowsTheApplyButtonsWhenTheColumnFits) {
    UiDriver ui(ImVec2(660, 2400));
    test::TempDir dir;
    ui.state = test_state(dir.path());
    ui.frame();
    ui.frame();
    const ShownText* status = ui.text("Status:");
    ASSERT_NE(status, nullptr);
    // Space 10 on top of the spacing of 8 between items.
    EXPECT_FLOAT_EQ(status->rect.Min.y - ui.item("Apply Picks")->rect.Max.y, 18.0f);
}

TEST(MainWindow, LogoIsRegisteredOnceAndDrawnAt48PointsLeftOfTheTitle) {
    UiDriver ui;
    test::TempDir dir;
    ui.state = test_state(dir.path());
    for (int i = 0; i < 3; ++i) ui.frame();
    // Three frames but one registration: the texture is kept in the state and reused, not uploaded
    // again for each frame.
    EXPECT_EQ(ui.textures_registered, 1);
    ASSERT_TRUE(ui.state.logo.has_value());

    // The draw data belongs to the last frame and is valid only until the next one begins, so no
    // frame may run before the loop is done.
    const ImDrawData* data = ImGui::GetDrawData();
    // Starts inside out, so the first vertex added sets both corners. If the logo is never drawn
    // it stays that way, and the size checks fail.
    ImRect logo(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Draw commands with another texture, such as text from the font atlas, are passed
            // over, leaving only the logo's triangles.
            if (cmd.TextureId != reinterpret_cast<ImTextureID>(*ui.state.logo)) continue;
            for (unsigned e = 0; e < cmd.ElemCount; ++e) {
                // Indices count from the command's own vertex offset, so both offsets are needed
                // to reach the right vertex when a list holds several commands.
                logo.Add(list->VtxBuffer[list->IdxBuffer[cmd.IdxOffset + e] + cmd.VtxOffset].pos);
            }
        }
    }
    EXPECT_FLOAT_EQ(logo.GetWidth(), 48.0f);
    EXPECT_FLOAT_EQ(logo.GetHeight(), 48.0f);
    const ShownText* title = ui.text("Vantrell");
    ASSERT_NE(title, nullptr);
    EXPECT_LT(logo.Max.x, title->rect.Min.x);
    EXPECT_NE(ui.text("Choose exactly which sigil(s) Transmarvel gives."), nullptr);
}

// Declared ahead so that the test can stand before the long list of measures it runs.
void expect_measures_at_scale_2(UiDriver& ui);

TEST(MainWindow, EveryMeasureFollowsTheDisplayScale) {
    // Opened at that scale, and moved to a monitor of that scale after opening at 1.
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "opened");
        // The window has the same size in pixels both times, so one set of expected numbers serves
        // both ways of reaching scale 2.
        UiDriver ui(ImVec2(1320, 4800), moved ? 1.0f : 2.0f);
        test::TempDir dir;
        ui.state = test_state(dir.path());
        // The two picks supply what is measured: the first shows the "Aegis V+" button, and the
        // second gives a card whose Remove is looked up as number 1.
        ui.state.selection.picks = {Pick{22, 0, true}, Pick{23, 0, false}};
        ui.frame();
        // Comes after a frame drawn at scale 1, so a size or font kept from that frame would show
        // up as a wrong measure.
        if (moved) ui.rescale(2.0f);
        ui.frame();
        ui.frame();
        expect_measures_at_scale_2(ui);
    }
}

// Each expected value is a length in points times 2. Fixed sizes are compared exactly, such as the
// sigil button's 760 by 56 pixels, while the apply buttons have only a lower bound and may be
// larger.
void expect_measures_at_scale_2(UiDriver& ui) {
    // Page margin 18 and item-card margin 11, in points.
    EXPECT_FLOAT_EQ(ui.item("Remove", 1)->rect.Max.x, 1320.0f - 2.0f * (18.0f + 11.0f));
    EXPECT_FLOAT_EQ(ui.item("Aegis V+")->rect.GetWidth(), 2.0f * 380.0f);
    EXPECT_FLOAT_EQ(ui.item("Aegis V+")->rect.GetHeight(), 2.0f * 28.0f);
    EXPECT_FLOAT_EQ(ui.item(RANDOM_TRAIT_TEXT)->rect.GetWidth(), 2.0f * 340.0f);
    EXPECT_GE(ui.item("Apply & Run Game")->rect.GetWidth(), 2.0f * 220.0f);
    EXPECT_GE(ui.item("Apply Picks")->rect.GetHeight(), 2.0f * 34.0f);
    EXPECT_FLOAT_EQ(ui.text("Vantrell")->font->FontSize, 2.0f * 21.0f);
}

}  // namespace
}  // namespace vantrell::ui::testing
