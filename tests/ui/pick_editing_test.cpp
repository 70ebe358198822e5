// Adding, editing and removing exact picks as a player does: the new pick's editor in view with
// its list open, one editor at a time, Escape, and "Remove" with its undo.

#include "ui/ui_driver.h"

#include "app/words.h"
#include "catalogue/sigil_catalogue.h"
#include "ui/combo.h"
#include "ui/pick_list.h"

namespace vantrell::ui::testing {
namespace {

std::string_view name_of(std::size_t index) { return SIGIL_CATALOGUE[index].name; }

// The card holding a text, or none.
const ShownCard* card_of(const UiDriver& ui, const ShownText& text) {
    for (const ShownCard& card : ui.cards()) {
        if (card.rect.Contains(text.rect)) return &card;
    }
    return nullptr;
}

bool inside(const ImRect& outer, const ImRect& inner) { return outer.Contains(inner); }

TEST(NewPick, ItsEditorComesIntoViewWithItsListOpenAndFiltering) {
    struct Case {
        float scale;
        ImVec2 points;  // the display
        std::initializer_list<std::size_t> picks;
    };
    // The window's first size, where the column already scrolls apart from the buttons; and a
    // taller one, where the new pick makes it start to.
    for (const Case& c : {Case{1.0f, ImVec2(660, 760), {0, 1, 2, 3, 22, 23, 24, 25}},
                          Case{2.0f, ImVec2(660, 760), {0, 1, 2, 3, 22, 23, 24, 25}},
                          Case{1.0f, ImVec2(700, 1000), {30}}, Case{2.0f, ImVec2(700, 1000), {30}}}) {
        const float scale = c.scale;
        SCOPED_TRACE(::testing::Message() << "scale " << scale << ", " << c.picks.size() << " picks");
        test::TempDir dir;
        UiDriver ui(ImVec2(c.points.x * scale, c.points.y * scale), scale);
        ui.state = test_state(dir.path());
        ui.state.selection.picks = closed_picks(c.picks);
        ui.frame();
        ui.frame();
        ui.click(ADD_UNIQUE);
        for (int i = 0; i < 4; ++i) ui.frame();

        ASSERT_EQ(ui.state.selection.picks.size(), c.picks.size() + 1);
        // The first free unique sigil, as before.
        EXPECT_EQ(ui.state.selection.picks.back(), (Pick{c.picks.size() > 1 ? 4u : 0u, 0, true}));
        const ShownText* editing = ui.text("(editing)");
        ASSERT_NE(editing, nullptr);
        const ShownCard* card = card_of(ui, *editing);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(inside(ui.column_in_view(), card->rect))
            << "card " << card->rect.Min.y << ".." << card->rect.Max.y << " view " << ui.column_in_view().Min.y << ".."
            << ui.column_in_view().Max.y;
        ASSERT_NE(ui.popup_item("##filter"), nullptr);
        // The filter has the keyboard: typing filters the list at once.
        ui.type("immortal");
        EXPECT_EQ(popup_choices(ui), (std::vector<std::string>{"Immortal Shell", "Immortal Shell+",
                                                               "Immortal Shell+ (with Crabvestment Returns)"}));
        // Enter takes the first match and closes the list.
        ui.key(KEY_ENTER);
        EXPECT_FALSE(ui.popup_open());
        EXPECT_EQ(name_of(ui.state.selection.picks.back().index), "Immortal Shell");
        // Escape closes the editor (the column may stop scrolling on its own) and the card's
        // "Edit" has the focus.
        ui.key(KEY_ESCAPE);
        for (int i = 0; i < 2; ++i) ui.frame();
        ASSERT_NE(ui.focused(), nullptr);
        EXPECT_EQ(ui.focused()->id, ui.items("Edit").back()->id);
    }
}

TEST_F(UiTest, AddingClosesTheOpenEditorKeepingItsValues) {
    ui.state.selection.picks = {Pick{22, 1, false}};
    ui.frame();
    ui.click("Edit");
    ui.frame();
    ui.open("Cascade");
    ui.click(RANDOM_TRAIT_TEXT);
    ui.frame();
    ui.click(ADD_UNIQUE);
    EXPECT_EQ(ui.state.selection.picks, (std::vector<Pick>{Pick{22, 0, false}, Pick{0, 0, true}}));
    EXPECT_TRUE(settings_saved());
}

TEST_F(UiTest, OpeningAnEditorClosesTheOtherOne) {
    ui.state.selection.picks = closed_picks({22, 23});
    ui.frame();
    ui.click("Edit", 0);
    ui.frame();
    ASSERT_EQ(ui.items("Edit").size(), 1u);
    ui.click("Edit");  // the second card's
    EXPECT_EQ(ui.state.selection.picks, (std::vector<Pick>{Pick{22, 0, false}, Pick{23, 0, true}}));
    ui.frame();
    EXPECT_EQ(ui.items("Save").size(), 1u);
}

TEST_F(UiTest, EscapeClosesTheListThenTheEditorWithTheValuesItHadWhenOpened) {
    ui.state.selection.picks = {Pick{22, 1, false}, Pick{23, 0, false}};
    ui.frame();
    ui.click("Edit", 0);
    ui.frame();
    ui.open("Aegis V+");
    ui.type("guts");
    ui.click("Guts V+");
    EXPECT_EQ(name_of(ui.state.selection.picks[0].index), "Guts V+");
    EXPECT_EQ(ui.state.selection.picks[0].sub, 0u);

    // The first Escape closes only the open list.
    ui.frame();
    ui.open("Guts V+");
    ASSERT_TRUE(ui.popup_open());
    ui.key(KEY_ESCAPE);
    EXPECT_FALSE(ui.popup_open());
    EXPECT_TRUE(ui.state.selection.picks[0].editing);

    // The next one closes the editor: Aegis V+ pinned to Cascade again, saved, the focus on its "Edit".
    const UiAction action = ui.key(KEY_ESCAPE);
    EXPECT_EQ(action.kind, UiAction::Kind::CancelEdit);
    EXPECT_EQ(ui.state.selection.picks, (std::vector<Pick>{Pick{22, 1, false}, Pick{23, 0, false}}));
    EXPECT_TRUE(settings_saved());
    ui.frame();
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(ui.focused()->id, ui.item("Edit", 0)->id);
    EXPECT_FALSE(ui.child_window_outlined());

    // With no editor open, Escape changes nothing.
    EXPECT_EQ(ui.key(KEY_ESCAPE).kind, UiAction::Kind::None);
    EXPECT_EQ(ui.state.selection.picks, (std::vector<Pick>{Pick{22, 1, false}, Pick{23, 0, false}}));
}

TEST_F(UiTest, RemoveThenUndoPutsThePickBackInItsPlace) {
    const std::vector<Pick> start{Pick{22, 1, false}, Pick{23, 0, false}, Pick{24, 0, false}};
    ui.state.selection.picks = start;
    ui.frame();
    ui.click("Remove", 1);
    ui.frame();
    EXPECT_EQ(ui.state.selection.picks, (std::vector<Pick>{start[0], start[2]}));
    EXPECT_NE(ui.text(removed_pick_status(name_of(23))), nullptr);
    const ShownItem* undo = ui.item(UNDO_LINK);
    ASSERT_NE(undo, nullptr);
    // On the status line, after the sentence.
    EXPECT_GT(undo->rect.Min.x, ui.text(removed_pick_status(name_of(23)))->rect.Max.x);

    EXPECT_EQ(ui.click(UNDO_LINK).kind, UiAction::Kind::UndoRemove);
    EXPECT_EQ(ui.state.selection.picks, start);
    ui.frame();
    EXPECT_EQ(ui.item(UNDO_LINK), nullptr);
    EXPECT_EQ(ui.state.status, restored_pick_status(name_of(23)));
}

// A click on "Remove", then the pointer away past the double-click time (a second click at once
// is taken as part of the first).
void remove_first_pick_and_wait(UiDriver& ui) {
    ui.click("Remove", 0);
    ImGui::GetIO().MousePos = ImVec2(1, 1);
    for (int i = 0; i < 30; ++i) ui.frame();
}

// Removals in a row come back one by one, the last first, each in its place; the history is short.
TEST_F(UiTest, RemovalsInARowComeBackOneByOneTheLastFirst) {
    const std::vector<std::size_t> entries{22, 23, 24, 25, 26, 27, 28};
    ui.state.selection.picks = closed_picks({22, 23, 24, 25, 26, 27, 28});
    ui.frame();
    for (int i = 0; i < 6; ++i) remove_first_pick_and_wait(ui);  // one more than is kept
    EXPECT_EQ(ui.state.selection.picks, closed_picks({28}));
    for (std::size_t back = 0; back < 5; ++back) {
        SCOPED_TRACE(back);
        ASSERT_NE(ui.item(UNDO_LINK), nullptr);
        EXPECT_EQ(ui.click(UNDO_LINK).kind, UiAction::Kind::UndoRemove);
        ImGui::GetIO().MousePos = ImVec2(1, 1);
        for (int i = 0; i < 30; ++i) ui.frame();
        EXPECT_EQ(ui.state.status, restored_pick_status(name_of(entries[5 - back])));
    }
    EXPECT_EQ(ui.state.selection.picks, closed_picks({23, 24, 25, 26, 27, 28}));
    EXPECT_EQ(ui.item(UNDO_LINK), nullptr);  // the first of the six is past the history
}

// The same sentence twice (two picks of one sigil) is still a new one, with its "Undo".
TEST_F(UiTest, RemovingTwoPicksOfOneSigilOffersUndoForBoth) {
    ui.state.selection.picks = closed_picks({22, 22, 23});
    ui.frame();
    remove_first_pick_and_wait(ui);
    remove_first_pick_and_wait(ui);
    ASSERT_NE(ui.item(UNDO_LINK), nullptr);
    ui.click(UNDO_LINK);
    ImGui::GetIO().MousePos = ImVec2(1, 1);
    for (int i = 0; i < 30; ++i) ui.frame();
    ASSERT_NE(ui.item(UNDO_LINK), nullptr);
    ui.click(UNDO_LINK);
    ui.frame();
    EXPECT_EQ(ui.state.selection.picks, closed_picks({22, 22, 23}));
}

TEST_F(UiTest, UndoLastsUntilTheNextAction) {
    ui.state.selection.picks = closed_picks({22, 23, 24});
    ui.frame();
    ui.click("Remove", 0);
    ui.frame();
    ASSERT_NE(ui.item(UNDO_LINK), nullptr);
    ui.click("Edit", 0);
    ui.frame();
    EXPECT_EQ(ui.item(UNDO_LINK), nullptr);
    // The sentence stays; only the offer is gone.
    EXPECT_EQ(ui.state.status, removed_pick_status(name_of(22)));
}

TEST_F(UiTest, ADoubleClickOnRemoveRemovesOnePick) {
    ui.state.selection.picks = closed_picks({22, 23, 24});
    ui.frame();
    const ImVec2 point = ui.item("Remove", 0)->rect.GetCenter();
    ui.click_at(point);
    // The next card's "Remove" is now under the pointer.
    ASSERT_TRUE(ui.item("Remove", 0)->rect.Contains(point));
    ui.click_at(point);
    EXPECT_EQ(ui.state.selection.picks, closed_picks({23, 24}));
    // A click later is a click again.
    ImGui::GetIO().MousePos = ImVec2(1, 1);
    for (int i = 0; i < 30; ++i) ui.frame();
    ui.click_at(point);
    EXPECT_EQ(ui.state.selection.picks, closed_picks({24}));
}

struct HeldCase {
    const char* name;
    std::string typed;
    std::string shown;  // below the empty list
};

class HeldFilterTest : public UiTest, public ::testing::WithParamInterface<HeldCase> {};

// A unique pick's list, while other picks hold War Elemental+ and the Immortal Shell+ variants.
TEST_P(HeldFilterTest, NamesThePicksAFilterMatches) {
    const HeldCase& c = GetParam();
    ui.state.selection.picks = {Pick{0, 0, false}, Pick{16, 0, false}, Pick{1, 0, true}};
    ui.frame();
    ui.open(name_of(1));
    ui.type(c.typed);
    EXPECT_TRUE(popup_choices(ui).empty());
    EXPECT_NE(ui.text(c.shown), nullptr) << c.shown;
}

INSTANTIATE_TEST_SUITE_P(Filters, HeldFilterTest,
                         ::testing::Values(HeldCase{"one", "war", "already picked: War Elemental+"},
                                           HeldCase{"shared_sigil", "shell+",
                                                    "already picked: Immortal Shell+, Immortal Shell+ (with "
                                                    "Crabvestment Returns)"},
                                           HeldCase{"nothing_held", "zzz", std::string(NO_MATCH)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrell::ui::testing
