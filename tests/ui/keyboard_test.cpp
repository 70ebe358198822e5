// The keyboard on the page: Tab through the custom widgets in page order with a focus outline,
// Enter and Space press the focused one.

#include "ui/ui_driver.h"

#include "catalogue/sigil_catalogue.h"

#include <algorithm>

namespace vantrell::ui::testing {
namespace {

// Tabs through the page once, from nothing focused: the label of the focused item after each Tab,
// until the focus comes back to one it had.
void tab_round(UiDriver& ui, std::vector<std::string>& labels, bool back = false) {
    std::vector<ImGuiID> seen;
    for (int i = 0; i < 80; ++i) {
        ui.key(KEY_TAB, back);
        const ShownItem* focused = ui.focused();
        if (!focused) {
            ADD_FAILURE() << "Tab " << i + 1 << " left nothing focused";
            break;
        }
        if (std::find(seen.begin(), seen.end(), focused->id) != seen.end()) break;
        seen.push_back(focused->id);
        labels.push_back(focused->label);
        // Each focused item, and only it, is outlined.
        EXPECT_EQ(ui.outlines().size(), 1u) << focused->label;
        if (!ui.outlines().empty()) {
            EXPECT_EQ(ui.outlines().front().id, focused->id);
            EXPECT_TRUE(ui.outlines().front().rect.Contains(focused->rect)) << focused->label;
        }
    }
}

// Positions of the wanted labels in a sequence, each looked for after the one before.
std::vector<std::ptrdiff_t> in_order(const std::vector<std::string>& sequence, const std::vector<std::string>& wanted) {
    std::vector<std::ptrdiff_t> at;
    auto from = sequence.begin();
    for (const std::string& label : wanted) {
        const auto found = std::find(from, sequence.end(), label);
        at.push_back(found == sequence.end() ? -1 : found - sequence.begin());
        if (found != sequence.end()) from = found + 1;
    }
    return at;
}

TEST_F(UiTest, TabReachesTheCustomWidgetsInPageOrder) {
    ui.state.selection.picks = closed_picks({22, 23});
    ui.frame();
    std::vector<std::string> forward;
    tab_round(ui, forward);
    const std::vector<std::string> wanted{"Copy code",     "Paste code",  ADD_UNIQUE,        ADD_CHARACTER,
                                          ADD_TRANSMARVEL, "Edit",        "Remove",          "Edit",
                                          "Remove",        "Apply Picks", "Apply & Run Game"};
    for (std::ptrdiff_t at : in_order(forward, wanted)) EXPECT_GE(at, 0) << ::testing::PrintToString(forward);

    // Shift+Tab goes the other way round.
    std::vector<std::string> backward;
    ui.rest();
    tab_round(ui, backward, true);
    std::reverse(backward.begin(), backward.end());
    for (std::ptrdiff_t at : in_order(backward, wanted)) EXPECT_GE(at, 0) << ::testing::PrintToString(backward);
}

// Tabs until the item is focused; false when a whole round did not reach it.
bool tab_to(UiDriver& ui, std::string_view label, int nth = 0) {
    const ShownItem* target = ui.item(label, nth);
    if (!target) return false;
    const ImGuiID id = target->id;
    for (int i = 0; i < 80; ++i) {
        ui.key(KEY_TAB);
        if (ui.focused() && ui.focused()->id == id) return true;
    }
    return false;
}

struct PressCase {
    const char* name;
    const char* label;
    int key;
    UiAction::Kind kind;
};

class KeyPressTest : public UiTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(KeyPressTest, PressesTheFocusedWidget) {
    const PressCase& c = GetParam();
    ui.state.selection.picks = closed_picks({22, 23});
    ui.frame();
    ASSERT_TRUE(tab_to(ui, c.label));
    EXPECT_EQ(ui.key(c.key).kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPressTest,
                         ::testing::Values(PressCase{"enter_add", ADD_UNIQUE, KEY_ENTER, UiAction::Kind::AddPick},
                                           PressCase{"space_add", ADD_TRANSMARVEL, KEY_SPACE, UiAction::Kind::AddPick},
                                           PressCase{"enter_edit", "Edit", KEY_ENTER, UiAction::Kind::EditPick},
                                           PressCase{"enter_apply", "Apply Picks", KEY_ENTER, UiAction::Kind::Apply},
                                           PressCase{"space_apply_and_run", "Apply & Run Game", KEY_SPACE,
                                                     UiAction::Kind::ApplyAndRun}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, EnterOnAComboOpensItsListWithTheFilterFocused) {
    ui.state.selection.picks = {Pick{22, 0, true}};
    ui.frame();
    ASSERT_TRUE(tab_to(ui, "Aegis V+"));
    ui.key(KEY_ENTER);
    ui.frame();
    ASSERT_TRUE(ui.popup_open());
    ui.type("guts");
    ui.key(KEY_ENTER);
    EXPECT_FALSE(ui.popup_open());
    EXPECT_EQ(SIGIL_CATALOGUE[ui.state.selection.picks[0].index].name, "Guts V+");
    // The focus is back on the combo's button.
    ui.frame();
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(ui.focused()->label, "Guts V+");
}

// Down from a list's filter goes to the first name, where Space changes that one name, not all.
TEST_F(UiTest, DownFromAFilterReachesTheFirstNameNotAll) {
    ui.state.selection.gacha_mode = true;
    ui.state.selection.trait_allowed = TraitMask{};
    ui.frame();
    ui.open("none checked: the game's own rolls");
    ASSERT_TRUE(ui.popup_open());
    const std::vector<std::string> names = popup_choices(ui);
    ASSERT_GT(names.size(), 1u);
    ui.key(KEY_DOWN);
    ui.frame();
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(ui.focused()->label, names.front());
    ui.key(KEY_SPACE);
    const TraitMask& allowed = ui.state.selection.trait_allowed;
    EXPECT_EQ(std::count(allowed.begin(), allowed.end(), std::uint8_t{1}), 1);
}

// Remove and Undo by keyboard leave the focus where the player was, not at the top of the page:
// on the card that took the removed one's place (the one before it at the end of the list), and
// after Undo on the pick brought back.
TEST_F(UiTest, RemoveAndUndoByKeyboardKeepTheFocusInPlace) {
    const struct {
        const char* name;
        int removed;           // which card's Remove
        std::size_t focus_on;  // the pick whose card has the focus afterwards
    } cases[] = {{"first", 0, 23}, {"middle", 1, 24}, {"last", 2, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.state.selection.picks = closed_picks({22, 23, 24});
        ui.state.status.clear();
        ui.frame();
        ui.key(KEY_ESCAPE);
        ASSERT_TRUE(tab_to(ui, "Remove", c.removed));
        ui.key(KEY_ENTER);
        ui.frame();
        ui.frame();
        ASSERT_EQ(ui.state.selection.picks.size(), 2u);
        const ShownItem* focused = ui.focused();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->label, "Remove");
        const ShownText* title = ui.text(SIGIL_CATALOGUE[c.focus_on].name);
        ASSERT_NE(title, nullptr);
        EXPECT_NEAR(focused->rect.GetCenter().y, title->rect.GetCenter().y, title->rect.GetHeight());

        ASSERT_TRUE(tab_to(ui, "Undo"));
        ui.key(KEY_ENTER);
        ui.frame();
        ui.frame();
        ASSERT_EQ(ui.state.selection.picks.size(), 3u);
        focused = ui.focused();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->label, "Remove");
        EXPECT_EQ(focused->id, ui.item("Remove", c.removed)->id);
    }
}

TEST(Keyboard, EscapeInTheScrollingColumnDrawsNoFrameAroundIt) {
    test::TempDir dir;
    UiDriver ui(ImVec2(660, 760));
    ui.state = test_state(dir.path());
    ui.state.selection.picks = closed_picks({0, 1, 2, 3, 22, 23, 24, 25});
    ui.frame();
    ui.frame();
    ASSERT_TRUE(tab_to(ui, "Edit", 2));  // inside the column, which scrolls on its own
    ui.key(KEY_ESCAPE);
    ui.frame();
    EXPECT_FALSE(ui.child_window_outlined());
    EXPECT_TRUE(ui.outlines().empty());
}

}  // namespace
}  // namespace vantrell::ui::testing
