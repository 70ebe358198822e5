// Every kind of widget in every interaction state, read back from what the frame drew: fill,
// outline, then the colours of its marks and text.

#include "ui/ui_driver.h"

namespace vantrell::ui::testing {
namespace {

using testing::PrintTo;  // cases print as their name

constexpr ImU32 colour(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

// The window's widget table, written out.
constexpr ImU32 INACTIVE_FILL = colour(40, 44, 56);
constexpr ImU32 INACTIVE_OUTLINE = colour(45, 50, 65);
constexpr ImU32 HOVERED_FILL = colour(50, 55, 70);
constexpr ImU32 HOVERED_OUTLINE = colour(107, 95, 192);
constexpr ImU32 ACTIVE_FILL = colour(59, 65, 83);
constexpr ImU32 ACTIVE_OUTLINE = colour(139, 124, 240);
constexpr ImU32 OPEN_FILL = colour(50, 55, 70);
constexpr ImU32 OPEN_OUTLINE = colour(45, 50, 65);
constexpr ImU32 TEXT = colour(223, 227, 234);
constexpr ImU32 WHITE = colour(255, 255, 255);
// Disabled: the non-interactive row at the theme's disabled alpha of 0.4.
constexpr ImU32 DISABLED_FILL = colour(30, 32, 42, 102);
// The alpha is 0.4 * 255 = 102. Outline and text keep the red, green and blue of INACTIVE_OUTLINE
// and TEXT, while the disabled fill has a colour of its own.
constexpr ImU32 DISABLED_OUTLINE = colour(45, 50, 65, 102);
constexpr ImU32 DISABLED_TEXT = colour(223, 227, 234, 102);
// Text-field interiors and the accent buttons' fill.
constexpr ImU32 FIELD_FILL = colour(14, 15, 21);
constexpr ImU32 ACCENT_FILL = colour(139, 124, 240);
constexpr ImU32 SELECTION_FILL = colour(139, 124, 240, 96);

// Colours as rgba(r, g, b, a) texts, so a failure reads as the table does.
std::vector<std::string> written(const std::vector<ImU32>& colours) {
    std::vector<std::string> out;
    for (ImU32 c : colours) {
        // Red sits in the lowest byte and alpha in the highest, as IM_COL32 packs them by default,
        // so DISABLED_TEXT comes out as rgba(223, 227, 234, 102). The last shift needs no mask
        // because the value is unsigned and 32 bits wide.
        out.push_back("rgba(" + std::to_string(c & 0xFF) + ", " + std::to_string((c >> 8) & 0xFF) + ", " +
                      std::to_string((c >> 16) & 0xFF) + ", " + std::to_string(c >> 24) + ")");
    }
    return out;
}

// Hover and Press are read straight after the mouse action. Click and Open are followed by a rest,
// so what is read is the state that outlasts the mouse, such as a field being edited or a combo
// left open.
enum class Interaction { Rest, Hover, Press, Click, Open };

constexpr std::string_view PATHS = "Reloaded-II / game paths (auto-detected)";
constexpr std::string_view GACHA = "Prefer gacha (curate the pool, rolls stay random)";
constexpr std::string_view SIGILS_ONLY = "Sigils only (skip wrightstones)";

// State the window is put in before the tested interaction. A case has exactly one scene, so the
// sigil list, which needs both an edited pick and an open popup, has a value of its own.
enum class Scene { OnePick, NoPick, EditedPick, PathsOpen, TraitPopup, SigilPopup };

struct LookCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores, as GoogleTest requires.
    const char* name;
    Scene scene;
    std::string_view label;
    // Counts widgets that share a label, from 0: in the sigil popup, 0 is the combo button Aegis
    // V+ and 1 the list entry of the same name.
    int nth;
    Interaction interaction;
    // In drawing order, with a colour that neighbouring parts share listed once. The checked box
    // at rest has TEXT for its mark and WHITE for its label, four colours in all; hovered, both
    // are white and the list shrinks to three.
    std::vector<ImU32> colours;
};

class WidgetLookTest : public UiTest, public ::testing::WithParamInterface<LookCase> {
protected:
    // Sets the state first, draws a frame from it and only then clicks, because the clicks name
    // widgets which that state brings up, such as the combo of an edited pick.
    void prepare(Scene scene) {
        // One pick is the baseline, and NoPick empties the list again to disable the apply button.
        // The scenes that call front() below leave the pick in place, so the list is not empty
        // there.
        ui.state.selection.picks = closed_picks({22});
        ui.state.paths.reloaded_path = "C:/R2/Reloaded-II.exe";
        if (scene == Scene::NoPick) ui.state.selection.picks.clear();
        if (scene == Scene::EditedPick || scene == Scene::SigilPopup) ui.state.selection.picks.front().editing = true;
        if (scene == Scene::TraitPopup) ui.state.selection.gacha_mode = true;
        ui.frame();
        if (scene == Scene::PathsOpen) ui.click(PATHS);
        if (scene == Scene::TraitPopup) ui.open("72 allowed, click to edit");
        if (scene == Scene::SigilPopup) ui.open("Aegis V+");
        // Keeps the scene's own clicks from leaving a widget hovered, which would spoil the Rest
        // cases.
        ui.rest();
    }
};

TEST_P(WidgetLookTest, ColoursOfTheState) {
    const LookCase& c = GetParam();
    prepare(c.scene);
    switch (c.interaction) {
    case Interaction::Rest: break;
    case Interaction::Hover: ui.hover(c.label, c.nth); break;
    case Interaction::Press: ui.press(c.label, c.nth); break;
    case Interaction::Click:
        ui.click(c.label, c.nth);
        ui.rest();
        break;
    case Interaction::Open:
        ui.open(c.label, c.nth);
        ui.rest();
        break;
    }
    // Looked up only after the interaction, so the colours belong to the state it produced and not
    // to the prepared scene.
    const ShownItem* item = ui.item(c.label, c.nth);
    ASSERT_NE(item, nullptr) << c.label;
    // Whole lists are compared, so a missing, extra or reordered colour fails as well as a wrong
    // one.
    EXPECT_EQ(written(ui.colours_drawn(*item)), written(c.colours));
}

using I = Interaction;

// Each row runs as its own test with a fresh fixture, so no row depends on an earlier one. The
// pressed accent button is the only row with a colour outside the constants: 0.88 * (139, 124,
// 240) = (122.32, 109.12, 211.2), which gives (122, 109, 211).
INSTANTIATE_TEST_SUITE_P(
    Table, WidgetLookTest,
    ::testing::Values(
        LookCase{"button_inactive", Scene::OnePick, "Apply Picks", 0, I::Rest, {INACTIVE_FILL, INACTIVE_OUTLINE, TEXT}},
        LookCase{"button_hovered", Scene::OnePick, "Edit", 0, I::Hover, {HOVERED_FILL, HOVERED_OUTLINE, WHITE}},
        LookCase{"button_pressed", Scene::OnePick, "Remove", 0, I::Press, {ACTIVE_FILL, ACTIVE_OUTLINE, WHITE}},
        LookCase{"button_disabled",
                 Scene::NoPick,
                 "Apply Picks",
                 0,
                 I::Rest,
                 {DISABLED_FILL, DISABLED_OUTLINE, DISABLED_TEXT}},
        LookCase{
            "accent_button", Scene::OnePick, "Apply & Run Game", 0, I::Rest, {ACCENT_FILL, INACTIVE_OUTLINE, WHITE}},
        LookCase{"accent_button_pressed_outline",
                 Scene::OnePick,
                 "Apply & Run Game",
                 0,
                 I::Press,
                 {colour(122, 109, 211), ACTIVE_OUTLINE, WHITE}},  // the accent darkened by 12 %
        // Check boxes: box fill, box outline, check mark, label (this one's label is white).
        LookCase{"checkbox_unchecked", Scene::OnePick, GACHA, 0, I::Rest, {INACTIVE_FILL, INACTIVE_OUTLINE, WHITE}},
        LookCase{"checkbox_checked",
                 Scene::OnePick,
                 SIGILS_ONLY,
                 0,
                 I::Rest,
                 {INACTIVE_FILL, INACTIVE_OUTLINE, TEXT, WHITE}},
        LookCase{"checkbox_hovered", Scene::OnePick, SIGILS_ONLY, 0, I::Hover, {HOVERED_FILL, HOVERED_OUTLINE, WHITE}},
        LookCase{"checkbox_pressed", Scene::OnePick, GACHA, 0, I::Press, {ACTIVE_FILL, ACTIVE_OUTLINE, WHITE}},
        LookCase{"popup_checkbox", Scene::TraitPopup, "ATK", 0, I::Rest, {INACTIVE_FILL, INACTIVE_OUTLINE, TEXT}},
        LookCase{
            "popup_checkbox_hovered", Scene::TraitPopup, "ATK", 0, I::Hover, {HOVERED_FILL, HOVERED_OUTLINE, WHITE}},
        // Text fields keep their dark interior.
        LookCase{"text_field", Scene::PathsOpen, "##path", 0, I::Rest, {FIELD_FILL, INACTIVE_OUTLINE, TEXT}},
        LookCase{"text_field_hovered", Scene::PathsOpen, "##path", 0, I::Hover, {FIELD_FILL, HOVERED_OUTLINE, WHITE}},
        LookCase{"text_field_editing", Scene::PathsOpen, "##path", 0, I::Click, {FIELD_FILL, ACTIVE_OUTLINE, WHITE}},
        LookCase{"combo", Scene::EditedPick, "Aegis V+", 0, I::Rest, {INACTIVE_FILL, INACTIVE_OUTLINE, TEXT}},
        LookCase{"combo_hovered", Scene::EditedPick, "Aegis V+", 0, I::Hover, {HOVERED_FILL, HOVERED_OUTLINE, WHITE}},
        LookCase{"combo_pressed", Scene::EditedPick, "Aegis V+", 0, I::Press, {ACTIVE_FILL, ACTIVE_OUTLINE, WHITE}},
        LookCase{"combo_open", Scene::EditedPick, "Aegis V+", 0, I::Open, {OPEN_FILL, OPEN_OUTLINE, TEXT}},
        // Entries of a single-choice list: only the chosen one and the one under the mouse have a
        // fill. The sigil list of an Aegis V+ pick starts with Aegis V+ (the button is the first).
        LookCase{"list_entry", Scene::SigilPopup, "Attack Power V+", 0, I::Rest, {TEXT}},
        LookCase{"list_entry_chosen", Scene::SigilPopup, "Aegis V+", 1, I::Rest, {SELECTION_FILL, TEXT}},
        LookCase{"list_entry_hovered",
                 Scene::SigilPopup,
                 "Attack Power V+",
                 0,
                 I::Hover,
                 {HOVERED_FILL, HOVERED_OUTLINE, WHITE}},
        LookCase{"list_entry_pressed",
                 Scene::SigilPopup,
                 "Attack Power V+",
                 0,
                 I::Press,
                 {ACTIVE_FILL, ACTIVE_OUTLINE, WHITE}},
        // Collapsible sections: frame, then the arrow and the title in one colour.
        LookCase{"section", Scene::OnePick, PATHS, 0, I::Rest, {INACTIVE_FILL, INACTIVE_OUTLINE, TEXT}},
        LookCase{"section_hovered", Scene::OnePick, PATHS, 0, I::Hover, {HOVERED_FILL, HOVERED_OUTLINE, WHITE}},
        LookCase{"section_pressed", Scene::OnePick, PATHS, 0, I::Press, {ACTIVE_FILL, ACTIVE_OUTLINE, WHITE}},
        LookCase{"details_hovered",
                 Scene::OnePick,
                 "Requirement details",
                 0,
                 I::Hover,
                 {HOVERED_FILL, HOVERED_OUTLINE, WHITE}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrell::ui::testing
