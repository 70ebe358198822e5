// The filterable combos on their own and inside the window.

#include "ui/ui_driver.h"

#include "ui/combo.h"

#include <array>

namespace vantrell::ui::testing {
namespace {

using testing::PrintTo;  // cases print as their name

// Expects the entries left after typing, in list order. An empty list means that the no-match line
// must appear instead.
struct FilterCase {
    const char* name;
    std::string typed;
    std::vector<std::string> shown;
};

// Takes its parameter through WithParamInterface because UiTest already brings the gtest base
// class; TestWithParam would add a second one.
class SigilFilterTest : public UiTest, public ::testing::WithParamInterface<FilterCase> {};

// The sigil combo of a Transmarvel pick lists all 34 Transmarvel sigils.
TEST_P(SigilFilterTest, OpensFocusedAndFilters) {
    const FilterCase& c = GetParam();
    // The pick must be set before the frame is drawn: the combo's button carries the name of the
    // chosen sigil, and that name is how the test finds it.
    ui.state.selection.picks = {Pick{22, 0, true}};
    ui.frame();
    ui.open("Aegis V+");
    const ShownItem* field = ui.item("##filter");
    ASSERT_NE(field, nullptr);
    // No click into the field: it has the keyboard focus already.
    ui.type(c.typed);
    EXPECT_EQ(popup_choices(ui), c.shown);
    // The no-match line must show exactly when the list is empty, so the rows with hits also check
    // that it stays away.
    EXPECT_EQ(ui.text(NO_MATCH) != nullptr, c.shown.empty());
}

// "  AEGIS  " is trimmed and lower-cased to "aegis", which also occurs inside "Greater Aegis V+".
// "ts v" matches across the space in "guts v+", so the needle is not tied to the start of a word.
INSTANTIATE_TEST_SUITE_P(
    Needles, SigilFilterTest,
    ::testing::Values(FilterCase{"lower", "aeg", {"Aegis V+", "Greater Aegis V+"}},
                      FilterCase{"trimmed_capitals", "  AEGIS  ", {"Aegis V+", "Greater Aegis V+"}},
                      FilterCase{"inner_words", "ts v", {"Guts V+"}}, FilterCase{"nothing", "zzz", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterMatches, LowerCasesTheNameAndMatchesASubstring) {
    struct Case {
        std::string_view filter;
        std::string_view name;
        bool matches;
    };
    // An empty filter matches everything. The needle is one piece of text, not a set of words:
    // "rate hit" fails on order, and "hit  rate" fails because only outer spaces are trimmed and
    // the doubled inner one stays.
    const std::array<Case, 7> cases{{
        {"", "Critical Hit Rate", true},
        {"hit r", "Critical Hit Rate", true},
        {"rate hit", "Critical Hit Rate", false},
        {" HIT ", "Critical Hit Rate", true},
        {"hit  rate", "Critical Hit Rate", false},
        {"\u00c9CLAIR", "\u00e9clair d'\u00c9t\u00e9", true},  // beyond ASCII
        {"\u0416", "\u0436\u0443\u043a", true},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(filter_matches(filter_needle(c.filter), c.name), c.matches) << c.filter << " / " << c.name;
    }
}

std::vector<std::string> names(std::size_t count) {
    std::vector<std::string> n;
    for (std::size_t i = 0; i < count; ++i) n.push_back("Item " + std::to_string(i));
    return n;
}

TEST(SingleChoiceCombo, FilterFieldFromNineItems) {
    // Eight and nine lie on either side of the limit from which a list gets its filter field. Each
    // round builds its own UiDriver, so no open popup carries over from the one before.
    for (std::size_t count : {8u, 9u}) {
        const std::vector<std::string> labels = names(count);
        std::vector<ComboItem> items;
        // The index doubles as the item's value, so labels[value] is always the text of the
        // current choice and thus of the button.
        for (std::size_t i = 0; i < count; ++i) items.push_back({i, labels[i]});
        std::size_t value = 0;
        UiDriver ui;
        ui.frame_with([&] { single_choice_combo(combo_id("c"), 340.0f, items, value, labels[value]); });
        ui.open("Item 0");
        EXPECT_EQ(popup_choices(ui).size(), count);
        EXPECT_EQ(ui.item("##filter") != nullptr, count >= 9) << count << " items";
    }
}

TEST(SingleChoiceCombo, ChoosingClosesThePopupAlsoForTheCurrentValue) {
    const std::vector<std::string> labels = names(5);
    std::vector<ComboItem> items;
    for (std::size_t i = 0; i < labels.size(); ++i) items.push_back({i, labels[i]});
    std::size_t value = 2;
    int changes = 0;
    UiDriver ui;
    // The lambda runs again for each frame that later ui calls draw, and works on the locals by
    // reference. They are declared before ui and so outlive it.
    ui.frame_with([&] {
        // The combo writes straight into value, so a change is seen by comparing before and after.
        // Picking Item 2 again leaves it at 2 and counts nothing; Item 4 counts once.
        const std::size_t before = value;
        single_choice_combo(combo_id("c"), 340.0f, items, value, labels[value]);
        if (value != before) ++changes;
    });
    ui.open("Item 2");
    ASSERT_TRUE(ui.popup_open());
    ui.click("Item 2", 1);  // the list's entry, below the button
    EXPECT_FALSE(ui.popup_open());
    EXPECT_EQ(value, 2u);
    ui.open("Item 2");
    ui.click("Item 4");
    EXPECT_EQ(value, 4u);
    EXPECT_EQ(changes, 1);
}

// Five items are too few for a filter field, so here no text field has the focus when Escape
// arrives and the popup has to react to the key by itself.
TEST(SingleChoiceCombo, EscapeClosesAShortListWithoutFilterField) {
    const std::vector<std::string> labels = names(5);
    std::vector<ComboItem> items;
    for (std::size_t i = 0; i < labels.size(); ++i) items.push_back({i, labels[i]});
    std::size_t value = 0;
    UiDriver ui;
    ui.frame_with([&] { single_choice_combo(combo_id("c"), 340.0f, items, value, labels[value]); });
    ui.open("Item 0");
    ASSERT_TRUE(ui.popup_open());
    ui.key(KEY_ESCAPE);
    EXPECT_FALSE(ui.popup_open());
    EXPECT_EQ(value, 0u);
}

// flags[i] is the tick of items[i]. change_frames counts the frames in which the combo reported a
// change, not the number of flags that flipped.
class MultiComboTest : public ::testing::Test {
protected:
    MultiComboTest() {
        for (std::size_t i = 0; i < labels.size(); ++i) items.push_back({i, labels[i]});
        flags.fill(false);
    }
    // Separate from the constructor so that a test can preset flags before the first frame.
    void draw() {
        ui.frame_with([this] {
            if (multi_choice_combo(combo_id("m"), 380.0f, items, flags, "pick")) ++change_frames;
        });
    }

    std::array<std::string, 4> labels{"Burn Resistance", "Drain", "Poison Resistance", "Regen"};
    std::vector<ComboItem> items;
    std::array<bool, 4> flags{};
    int change_frames = 0;
    // Declared last and so destroyed first, while the items and flags that the drawing lambda
    // reaches through this still exist.
    UiDriver ui;
};

TEST_F(MultiComboTest, StaysOpenWhileTickingAndClosesOnAClickOutside) {
    draw();
    ui.open("pick");
    ui.click("Drain");
    ui.click("Regen");
    EXPECT_TRUE(ui.popup_open());
    EXPECT_EQ(flags, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(change_frames, 2);
    // A point well away from the popup; a click there is what ends the ticking.
    ui.click_at(ImVec2(600, 2000));
    EXPECT_FALSE(ui.popup_open());
}

// "resist" leaves entries 0 and 2 in view, while the hidden 1 and 3 start ticked. All adds the
// visible two, and None then clears just those, which brings back the starting flags. Each button
// flips two flags in one frame, hence two change frames.
TEST_F(MultiComboTest, AllAndNoneActOnTheFilteredNamesOnly) {
    flags = {false, true, false, true};
    draw();
    ui.open("pick");
    ui.type("resist");
    ui.click("All");
    EXPECT_EQ(flags, (std::array<bool, 4>{true, true, true, true}));
    ui.click("None");
    EXPECT_EQ(flags, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(change_frames, 2);
}

// With nothing in view, All and None must also report no change, which the flags alone would not
// reveal.
TEST_F(MultiComboTest, NoMatchChangesNothing) {
    draw();
    ui.open("pick");
    ui.type("xyz");
    EXPECT_NE(ui.text(NO_MATCH), nullptr);
    ui.click("All");
    ui.click("None");
    EXPECT_EQ(flags, (std::array<bool, 4>{}));
    EXPECT_EQ(change_frames, 0);
}

TEST_F(MultiComboTest, ReopeningEmptiesTheFilter) {
    draw();
    ui.open("pick");
    ui.type("drain");
    EXPECT_EQ(popup_choices(ui), std::vector<std::string>{"Drain"});
    ui.click_at(ImVec2(600, 2000));
    ui.open("pick");
    EXPECT_EQ(popup_choices(ui).size(), 4u);
}

struct PlaceCase {
    const char* name;
    float display_height;
    bool below;
};

// Builds its own UiDriver in the test rather than using UiTest, since the display height differs
// from case to case.
class PopupPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// The trait filter's button sits about 650 points down the gacha column: its full list of 72
// fits below it only on a tall display. Filtered to one name it would fit anywhere.
TEST_P(PopupPlaceTest, PlacedOnceForTheFullListAndKeptWhileFiltering) {
    const PlaceCase& c = GetParam();
    UiDriver ui(ImVec2(660, c.display_height));
    test::TempDir dir;
    ui.state = test_state(dir.path());
    ui.state.selection.gacha_mode = true;
    ui.frame();
    ui.open("72 allowed, click to edit");
    ASSERT_NE(ui.item("72 allowed, click to edit"), nullptr);
    const ImRect button = ui.item("72 allowed, click to edit")->rect;
    ASSERT_NE(ui.item("All"), nullptr);
    const ImRect all = ui.item("All")->rect;
    // All belongs to the popup, so its top edge lying under the button's bottom edge tells that
    // the popup opened downwards.
    EXPECT_EQ(all.Min.y > button.Max.y, c.below);

    // The pieces add up in the field to "b", "bur" and "burn". The list shrinks with them, and a
    // popup placed anew for its current length would move away from the position recorded above.
    for (const char* typed : {"b", "ur", "n"}) {
        ui.type(typed);
        ASSERT_NE(ui.item("All"), nullptr);
        EXPECT_FLOAT_EQ(ui.item("All")->rect.Min.x, all.Min.x) << "after typing " << typed;
        EXPECT_FLOAT_EQ(ui.item("All")->rect.Min.y, all.Min.y) << "after typing " << typed;
    }
    EXPECT_EQ(popup_choices(ui), std::vector<std::string>{"Burn Resistance"});
}

INSTANTIATE_TEST_SUITE_P(Displays, PopupPlaceTest,
                         ::testing::Values(PlaceCase{"tall_display_below", 2400, true},
                                           PlaceCase{"short_display_above", 900, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EscapeCase {
    const char* name;
    std::vector<Pick> picks;
    bool gacha_mode;
    std::string button;
    std::string typed;
};

class EscapeTest : public UiTest, public ::testing::WithParamInterface<EscapeCase> {};

// Dear ImGui's text field handles Escape itself while it is being edited, so a second press could
// be needed before the popup closes. One press must do, whether the field is merely focused or
// already holds text.
TEST_P(EscapeTest, OneEscapeClosesThePopup) {
    const EscapeCase& c = GetParam();
    ui.state.selection.picks = c.picks;
    ui.state.selection.gacha_mode = c.gacha_mode;
    ui.frame();
    ui.open(c.button);
    // An empty typed string stands for a popup just opened, with its filter untouched.
    if (!c.typed.empty()) ui.type(c.typed);
    ASSERT_TRUE(ui.popup_open());
    ui.key(KEY_ESCAPE);
    EXPECT_FALSE(ui.popup_open());
}

// The pool case has no picks and turns gacha mode on, so its button reads "0 selected"; the sigil
// cases find theirs by the name of the pick.
INSTANTIATE_TEST_SUITE_P(
    Combos, EscapeTest,
    ::testing::Values(EscapeCase{"sigil_filter_focused", {Pick{22, 0, true}}, false, "Aegis V+", ""},
                      EscapeCase{"sigil_filter_typed", {Pick{22, 0, true}}, false, "Aegis V+", "gre"},
                      EscapeCase{"pool_filter_typed", {}, true, "0 selected, click to edit", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrell::ui::testing
