// Exact mode: add buttons, pick cards, the editor and its notes.

#include "ui/ui_driver.h"

#include "ui/pick_list.h"
#include "ui/theme.h"

namespace vantrell::ui::testing {
namespace {

using testing::PrintTo;  // cases print as their name

// Looked up as drawn text, and checked both ways: absent while a button can still add something,
// present once the three add buttons are disabled.
constexpr const char* ALL_TAKEN = "every sigil is already picked";

// Walks one selection through four adds. Three clicks on the unique button give entries 0, 1 and
// 2, as each add takes the first entry no pick holds yet, and only the last one stays open. The
// Escape before each further click closes just the popup list, so it is the add itself that closes
// the older editor.
TEST_F(UiTest, AddButtonAddsTheNextFreeEntryOpenClosingTheOtherEditor) {
    ui.state.selection.picks.clear();
    ui.frame();
    for (const char* label : {ADD_UNIQUE, ADD_CHARACTER, ADD_TRANSMARVEL}) EXPECT_FALSE(ui.item(label)->disabled);
    EXPECT_EQ(ui.text(ALL_TAKEN), nullptr);

    // The first pick is not saved yet: nothing else changed.
    UiAction action = ui.click(ADD_UNIQUE);
    EXPECT_EQ(action.kind, UiAction::Kind::AddPick);
    EXPECT_EQ(action.group, SigilGroup::Unique);
    // The selection was empty, so this add had no open editor to close, and closing one is what
    // saves.
    EXPECT_FALSE(settings_saved());
    for (int i = 0; i < 2; ++i) {
        ui.key(KEY_ESCAPE);  // the new pick's list is open
        EXPECT_EQ(ui.click(ADD_UNIQUE).kind, UiAction::Kind::AddPick);
    }
    // Each new editor closed the one before, which was saved.
    EXPECT_EQ(ui.state.selection.picks, (std::vector<Pick>{Pick{0, 0, false}, Pick{1, 0, false}, Pick{2, 0, true}}));
    EXPECT_TRUE(settings_saved());
    ui.key(KEY_ESCAPE);
    // The group in the action follows the button clicked. Entries 0 to 21 are the unique ones, so
    // the first free Transmarvel entry is 22.
    EXPECT_EQ(ui.click(ADD_TRANSMARVEL).group, SigilGroup::Transmarvel);
    EXPECT_EQ(ui.state.selection.picks.back(), (Pick{22, 0, true}));
}

// The picks already held and the room for lots, then whether each add button should still be
// enabled.
struct AddRowCase {
    const char* name;
    std::vector<std::size_t> taken;
    std::size_t lot_capacity;
    bool unique, character, transmarvel;
};

// Both ends are included. A skip outside the range leaves nothing out: all_but(22, 24, 999) gives
// 22, 23 and 24, while all_but(0, 21, 16) gives 21 entries.
std::vector<std::size_t> all_but(std::size_t first, std::size_t last, std::size_t skip) {
    std::vector<std::size_t> r;
    for (std::size_t i = first; i <= last; ++i) {
        if (i != skip) r.push_back(i);
    }
    return r;
}

class AddRowTest : public UiTest, public ::testing::WithParamInterface<AddRowCase> {};

TEST_P(AddRowTest, ButtonsRunOut) {
    const AddRowCase& c = GetParam();
    ui.state.selection.picks.clear();
    for (std::size_t index : c.taken) ui.state.selection.picks.push_back(Pick{index, 0, false});
    ui.state.lot_capacity = c.lot_capacity;
    ui.frame();
    EXPECT_EQ(!ui.item(ADD_UNIQUE)->disabled, c.unique);
    EXPECT_EQ(!ui.item(ADD_CHARACTER)->disabled, c.character);
    EXPECT_EQ(!ui.item(ADD_TRANSMARVEL)->disabled, c.transmarvel);
    const ShownText* all_taken = ui.text(ALL_TAKEN);
    // The sentence is tied to the three buttons together: one enabled button is enough to hide it.
    // It therefore also shows when the lot capacity is what disabled them.
    EXPECT_EQ(all_taken != nullptr, !c.unique && !c.character && !c.transmarvel);
    if (all_taken) {
        // Beside the last button, centred on it.
        const ImRect button = ui.item(ADD_TRANSMARVEL)->rect;
        EXPECT_GT(all_taken->rect.Min.x, button.Max.x);
        EXPECT_NEAR(all_taken->rect.GetCenter().y, button.GetCenter().y, 0.5f);
    }
    // A disabled button does nothing when clicked.
    if (!c.unique) {
        EXPECT_EQ(ui.click(ADD_UNIQUE).kind, UiAction::Kind::None);
    }
}

// Each case isolates one reason for a button to run out. "everything" holds all entries 0 to 167
// with a capacity of 1000, so only the lack of free entries can disable the buttons.
// "lot_table_full" has plenty of free entries, but three sigils fill a capacity of 3.
// "shared_sigil_counts_once" also has three picks and a capacity of 3, yet 15 and 16 are one
// sigil, so 2 of 3 are used and the buttons stay enabled. The case names become test names, so
// they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Taken, AddRowTest,
                         ::testing::Values(
                             // Entry 15 shares its sigil with 16, so picking 15 takes both.
                             AddRowCase{"every_unique", all_but(0, 21, 16), 162, false, true, true},
                             AddRowCase{"everything", all_but(0, 167, 999), 1000, false, false, false},
                             AddRowCase{"lot_table_full", all_but(22, 24, 999), 3, false, false, false},
                             AddRowCase{"shared_sigil_counts_once", {15, 16, 22}, 3, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second trait is stored as a position in the current sigil's own list, so it means nothing
// for another sigil. Going from entry 22 to 23 must take sub from 1 back to 0, which is the random
// trait. No extra frame is run between the click and the checks, so a reset that came a frame late
// would fail here.
TEST_F(UiTest, ChangingTheSigilResetsThePinnedTraitInTheSameFrame) {
    ui.state.selection.picks = {Pick{22, 1, true}};  // Aegis V+ pinned to Cascade
    ui.frame();
    ASSERT_NE(ui.item("Cascade"), nullptr);

    ui.open("Aegis V+");
    ASSERT_TRUE(ui.popup_open());
    const UiAction action = ui.click("Attack Power V+");
    // Asked for as an edit inside the open editor: saved once the editor closes.
    EXPECT_EQ(action.kind, UiAction::Kind::ChangeSelection);
    EXPECT_EQ(action.change, SelectionChange::InEditor);
    EXPECT_FALSE(settings_saved());
    EXPECT_EQ(ui.state.selection.picks[0], (Pick{23, 0, true}));
    EXPECT_NE(ui.item(RANDOM_TRAIT_TEXT), nullptr);
    EXPECT_FALSE(ui.popup_open());
}

// Follows one trait change from the popup to the closed card: the pick changes at the click, the
// save waits for "Done".
TEST_F(UiTest, PinningATraitChangesThePickWithoutSaving) {
    ui.state.selection.picks = {Pick{22, 0, true}};
    ui.frame();
    ui.open(RANDOM_TRAIT_TEXT);
    // Aegis V+ rolls from lists 3 and 4: Random plus 16 traits, enough for a filter field.
    ASSERT_NE(ui.item("##filter"), nullptr);
    ui.type("steady");
    EXPECT_EQ(popup_choices(ui), std::vector<std::string>{"Steady Focus"});
    ui.click("Steady Focus");
    // The filter left one row, yet sub is 16: it counts in the whole list, where 0 is Random and 1
    // to 16 are the traits, not in the filtered rows.
    EXPECT_EQ(ui.state.selection.picks[0].sub, 16u);
    EXPECT_FALSE(settings_saved());

    // The change is live already: the card's button closes it, and says no more than that.
    EXPECT_EQ(ui.item("Save"), nullptr);
    EXPECT_EQ(ui.click("Done").kind, UiAction::Kind::SavePick);
    EXPECT_FALSE(ui.state.selection.picks[0].editing);
    EXPECT_TRUE(settings_saved());
    // The summary line belongs to the closed card, so a frame has to draw the card again before it
    // can be found.
    ui.frame();
    EXPECT_NE(ui.text("Aegis Lv15   +   Steady Focus Lv15"), nullptr);
}

// A pick's own sigil must stay in its list although it is taken, while sigils held by other picks
// go. The test below runs the same filter with no other pick and gets the third name back.
TEST_F(UiTest, SigilListLeavesOutSigilsOtherPicksHold) {
    ui.state.selection.picks = {Pick{15, 0, true}, Pick{16, 0, false}, Pick{0, 0, false}};
    ui.frame();
    ui.open("Immortal Shell+");
    ui.type("immortal");
    // Entry 16 is the same sigil as the pick's own entry 15, held by another pick.
    EXPECT_EQ(popup_choices(ui), (std::vector<std::string>{"Immortal Shell", "Immortal Shell+"}));
}

TEST_F(UiTest, SigilListOffersTheWholeGroupToASinglePick) {
    ui.state.selection.picks = {Pick{0, 0, true}};
    ui.frame();
    ui.open("War Elemental+");
    ui.type("immortal");
    EXPECT_EQ(popup_choices(ui), (std::vector<std::string>{"Immortal Shell", "Immortal Shell+",
                                                           "Immortal Shell+ (with Crabvestment Returns)"}));
}

TEST_F(UiTest, CardButtonsRecordTheirPosition) {
    ui.state.selection.picks = closed_picks({22, 23, 24});
    ui.frame();
    UiAction action = ui.click("Edit", 1);
    // The last field is the card's position counted from 0. The group stays at Unique even though
    // entry 23 is a Transmarvel one, so it can't be used to tell which group an edited or removed
    // pick belongs to.
    EXPECT_EQ(action, (UiAction{UiAction::Kind::EditPick, SigilGroup::Unique, 1}));
    EXPECT_TRUE(ui.state.selection.picks[1].editing);
    EXPECT_FALSE(settings_saved());

    ui.frame();
    // The open middle card still draws its "Remove", so the third card's button is number 2. An
    // open card has no "Edit", so those numbers shift once an editor opens.
    action = ui.click("Remove", 2);
    EXPECT_EQ(action, (UiAction{UiAction::Kind::RemovePick, SigilGroup::Unique, 2}));
    EXPECT_EQ(ui.state.selection.picks.size(), 2u);
    EXPECT_TRUE(settings_saved());
}

TEST_F(UiTest, ClosedCardPutsRemoveAtTheRightEdgeWithEditBeforeIt) {
    ui.state.selection.picks = closed_picks({22});
    ui.frame();
    const ShownItem* edit = ui.item("Edit");
    const ShownItem* remove = ui.item("Remove");
    // Stops the test here if either button is missing, before the lines below read through the
    // pointers.
    ASSERT_TRUE(edit && remove);
    EXPECT_LT(edit->rect.Max.x, remove->rect.Min.x);
    // The card's inner margin is 11 and the page's right margin 18.
    EXPECT_FLOAT_EQ(remove->rect.Max.x, 660.0f - 18.0f - 11.0f);
}

// One pick and what its card must show. The line does double duty: it is checked itself, and its
// place on screen tells which card to collect notes from.
struct PickCardCase {
    const char* name;
    Pick pick;
    std::string line;  // the summary when closed, the 2nd-trait text when open
    std::vector<std::string> notes;
};

// The notes are compared whole and in order, so a change of wording in the window has to be made
// here too.
const std::string NOT_VANILLA = "Not a vanilla Transmarvel roll - this sigil is added to the Transmarvel pool.";
const std::string ONE_OF_A_KIND =
    "One of a kind: if you already own it, this roll gives nothing and the Transmarvel is wasted.";
const std::string LEVEL_20 =
    "You can't upgrade using azurite while this is on, and Sigil Synthesis can't grand succeed (results stay at the "
    "default level).";

class PickCardTest : public UiTest, public ::testing::WithParamInterface<PickCardCase> {};

// The notes drawn inside the card that holds a given text, in order.
std::vector<std::string> notes_in_card_of(const UiDriver& ui, const ShownText& anchor) {
    std::vector<std::string> notes;
    for (const ShownCard& card : ui.cards()) {
        if (!card.rect.Contains(anchor.rect)) continue;
        for (const ShownText& t : ui.texts()) {
            // A note is recognised only by its font, so anything else drawn inside the card in
            // that font would count as a note and fail the comparison.
            if (t.font == resources().fonts.note && card.rect.Contains(t.rect)) notes.push_back(t.text);
        }
    }
    return notes;
}

TEST_P(PickCardTest, ShowsItsLineAndNotes) {
    const PickCardCase& c = GetParam();
    ui.state.selection.picks = {c.pick};
    ui.frame();
    const ShownText* line = ui.text(c.line);
    ASSERT_NE(line, nullptr) << "missing: " << c.line;
    if (!c.pick.editing) {
        EXPECT_EQ(line->font, resources().fonts.summary);
    }
    // An empty list of notes is a check too: the card must then show none.
    EXPECT_EQ(notes_in_card_of(ui, *line), c.notes);
}

// The closed cases cover the forms of the summary line, the open ones the text that stands where a
// fixed, single or removed trait leaves nothing to choose. "beyond_pool_is_random" uses 17, one
// past the 16 traits entry 22 can roll: a position off the end of the list reads as random. Entry
// 56 has a longer list, where 63 is still a trait.
INSTANTIATE_TEST_SUITE_P(
    Entries, PickCardTest,
    ::testing::Values(
        PickCardCase{"pinned", Pick{22, 1, false}, "Aegis Lv15   +   Cascade Lv15", {}},
        PickCardCase{"random", Pick{42, 0, false}, "Improved Dodge Lv15   +   random 2nd trait", {}},
        PickCardCase{"beyond_pool_is_random", Pick{22, 17, false}, "Aegis Lv15   +   random 2nd trait", {}},
        PickCardCase{"character", Pick{56, 63, false}, "Fearless Drive (Protagonist) Lv15   +   Steady Focus Lv15", {}},
        PickCardCase{"fixed", Pick{11, 0, false}, "Alpha Lv15   +   DMG Cap Lv15 (fixed)", {NOT_VANILLA}},
        PickCardCase{"single_trait", Pick{6, 0, false}, "Natural Defenses Lv15   (single trait)", {NOT_VANILLA}},
        PickCardCase{"removed",
                     Pick{15, 0, false},
                     "Immortal Shell Lv20   (leftover 2nd trait removed)",
                     {NOT_VANILLA, LEVEL_20, "Considered a cheat sigil, but it has the same stats as vanilla."}},
        PickCardCase{"level_zero",
                     Pick{20, 0, false},
                     "Crabs Are Forever   +   Crabby Resonance + Crabmiration (fixed)",
                     {NOT_VANILLA, ONE_OF_A_KIND}},
        PickCardCase{"open_removed",
                     Pick{15, 0, true},
                     "removed by this mod (leftover data pairs it with Crabvestment Returns)",
                     {NOT_VANILLA, LEVEL_20, "Considered a cheat sigil, but it has the same stats as vanilla."}},
        PickCardCase{"open_single_trait", Pick{6, 0, true}, "none (single-trait sigil)", {NOT_VANILLA}},
        PickCardCase{"open_fixed",
                     Pick{16, 0, true},
                     "Crabvestment Returns (fixed on this sigil)",
                     {NOT_VANILLA, LEVEL_20, "Cheat sigil: this combination and its stats do not exist in vanilla."}},
        PickCardCase{"open_awakening", Pick{63, 0, true}, "Conviction + Honor (fixed on this sigil)", {ONE_OF_A_KIND}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrell::ui::testing
