// Gacha mode: pool cards, the trait card, and the warnings under them.

#include "ui/ui_driver.h"

#include "ui/theme.h"

namespace vantrell::ui::testing {
namespace {

using testing::PrintTo;  // cases print as their name

// Drives the window in gacha mode and checks what it draws and what it stores. A test sets flags
// in ui.state.selection or clicks through a popup, draws a frame, then looks up texts and items of
// that frame by their wording, or compares their drawing order. gacha_pool holds the checked
// sigils and trait_allowed the 2nd trait filter. Both are indexed by catalogue position, so the
// numbers in the cases depend on the order of the catalogue. The wordings below must match the
// window's texts to the letter.
const std::string POOL_NOTE = "Checked unique sigils that vanilla Transmarvel does not roll are added to its pool.";
const std::string ONE_OF_A_KIND_WARNING =
    "Some checked sigils are one of a kind: rolls that land on one you already own give nothing, the Transmarvel is "
    "wasted.";
const std::string LEVEL_WARNING =
    "A checked pick grants above Lv15: you can't upgrade using azurite while this is on, and Sigil Synthesis can't "
    "grand succeed.";
// Only the start is fixed: the names of the emptied pools follow it, so tests search by this
// prefix and compare the full sentence where it matters.
constexpr std::string_view TRAIT_WARNING_START = "No allowed 2nd trait left for: ";

class GachaTest : public UiTest {
protected:
    // Runs before each test body, so the first frame a test draws is already in gacha mode. The
    // parameterized fixtures below inherit this.
    GachaTest() { ui.state.selection.gacha_mode = true; }

    // Builds a filter that allows just the given trait indices. The mask starts zeroed, so
    // whatever is not listed is forbidden: only({71}) leaves one trait of the 72.
    TraitMask only(std::initializer_list<std::size_t> allowed) {
        TraitMask mask{};
        for (std::size_t i : allowed) mask[i] = 1;
        return mask;
    }
};

TEST_F(GachaTest, FreshSettingsShowEmptyPoolsAndOnlyThePoolNote) {
    ui.frame();
    for (const char* counter :
         {"0 of 9 in the pool", "0 of 112 in the pool", "0 of 34 in the pool", "all allowed (the game's own rolls)"}) {
        EXPECT_NE(ui.text(counter), nullptr) << counter;
    }
    // The three pool cards carry the same label while empty, so a test that opens one has to pick
    // it by its position.
    EXPECT_EQ(ui.items("0 selected, click to edit").size(), 3u);
    EXPECT_NE(ui.item("72 allowed, click to edit"), nullptr);
    EXPECT_NE(ui.text(POOL_NOTE), nullptr);
    EXPECT_EQ(ui.text_starting(TRAIT_WARNING_START), nullptr);
    EXPECT_EQ(ui.text(ONE_OF_A_KIND_WARNING), nullptr);
    EXPECT_EQ(ui.text(LEVEL_WARNING), nullptr);
}

// The order warning is read straight after the click, without another frame() in between: that is
// what holds the window to warning in the same frame. The counter and the label of the closed
// group are read one frame later.
TEST_F(GachaTest, TickingAnAwakeningSigilWarnsInTheSameFrameAndSaves) {
    ui.frame();
    ui.open("0 selected, click to edit", 1);  // character sigils
    // Typed in lower case and cut short on purpose: the filter has to find "Guardian's Awakening+
    // (Katalina)" regardless of case and from a part of the name.
    ui.type("awakening+ (kat");
    const UiAction action = ui.click("Guardian's Awakening+ (Katalina)");
    EXPECT_EQ(action.kind, UiAction::Kind::ChangeSelection);
    // 63 is the catalogue position of the sigil just clicked, not its place in the popup or among
    // the 112 character sigils.
    EXPECT_TRUE(ui.state.selection.gacha_pool[63]);
    EXPECT_TRUE(settings_saved());
    const int warning = ui.text_order(ONE_OF_A_KIND_WARNING);
    EXPECT_GT(warning, ui.text_order(POOL_NOTE));

    ui.frame();
    EXPECT_NE(ui.text("1 of 112 in the pool"), nullptr);
    // A closed group names what it holds.
    EXPECT_NE(ui.item("Guardian's Awakening+ (Katalina)"), nullptr);
}

// An empty mask means "no filter", not "nothing allowed". So although no group has a checked trait
// left, the warning about pools without a trait must stay away.
TEST_F(GachaTest, NoneOnTheWholeTraitListMeansVanillaRolls) {
    ui.frame();
    ui.open("72 allowed, click to edit");
    EXPECT_EQ(ui.click("None").kind, UiAction::Kind::ChangeSelection);
    ui.frame();
    // None checked leaves the game's rolls alone, and says so, as it is: none checked.
    EXPECT_NE(ui.text("none checked (the game's own rolls)"), nullptr);
    EXPECT_NE(ui.item("none checked: the game's own rolls"), nullptr);
    EXPECT_EQ(ui.item("all allowed, click to edit"), nullptr);
    EXPECT_EQ(ui.text_starting(TRAIT_WARNING_START), nullptr);
}

// With text in the filter box, None works on the matches alone. The expected flags are worked out
// from the trait names instead of fixed indices: a name containing "Resistance" must end at 0, and
// the others must keep the 1 they had in fresh settings.
TEST_F(GachaTest, NoneWithAFilterClearsOnlyTheMatchingTraits) {
    ui.frame();
    ui.open("72 allowed, click to edit");
    ui.type("resistance");
    ui.click("None");
    for (std::size_t i = 0; i < TRAIT_COUNT; ++i) {
        const bool resistance = ALL_TRAITS[i].name.find("Resistance") != std::string_view::npos;
        EXPECT_EQ(ui.state.selection.trait_allowed[i], resistance ? 0 : 1) << ALL_TRAITS[i].name;
    }
}

// One filter and the exact sentence it must produce. The name becomes the suffix of the test's
// name, so it may hold only letters, digits and underscores.
struct WarningCase {
    const char* name;
    std::vector<std::size_t> allowed;
    std::string warning;  // empty: none
};

class TraitWarningTest : public GachaTest, public ::testing::WithParamInterface<WarningCase> {};

// The warning and the Apply Picks button must agree: a pool without an allowed trait disables the
// button, and no such pool leaves it enabled.
TEST_P(TraitWarningTest, NamesThePoolsLeftWithoutATrait) {
    const WarningCase& c = GetParam();
    // Fresh settings allow all 72 traits, so the mask is cleared first and then holds the case's
    // traits alone.
    ui.state.selection.trait_allowed = TraitMask{};
    for (std::size_t i : c.allowed) ui.state.selection.trait_allowed[i] = 1;
    // Aegis V+. With one sigil checked the pool is not empty, so the button's state comes down to
    // the trait filter. The warning is not limited to the pool this sigil rolls from: list_3_only
    // leaves that pool 8 traits and still has to name the Divergence pool.
    ui.state.selection.gacha_pool[22] = true;
    ui.frame();
    const ShownText* warning = ui.text_starting(TRAIT_WARNING_START);
    if (c.warning.empty()) {
        EXPECT_EQ(warning, nullptr);
        EXPECT_FALSE(ui.item("Apply Picks")->disabled);
        return;
    }
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, c.warning);
    EXPECT_EQ(warning->colour, COLOR_WARNING);
    EXPECT_LT(ui.text_order(warning->text), ui.text_order(POOL_NOTE));
    EXPECT_TRUE(ui.item("Apply Picks")->disabled);
}

// Traits 47 to 54 are the whole of list 3, which the Divergence pool does not roll from, so that
// pool alone runs dry. Trait 71 is in list 5, which none of the six named pools uses, so all six
// are listed. One trait from each of lists 0 to 4 gives each pool something to roll, and no
// warning may appear.
INSTANTIATE_TEST_SUITE_P(
    Masks, TraitWarningTest,
    ::testing::Values(
        WarningCase{
            "list_3_only",
            {47, 48, 49, 50, 51, 52, 53, 54},
            "No allowed 2nd trait left for: Divergence pool. Allow at least one trait from each of these pools (their "
            "groups under \"2nd traits\")."},
        WarningCase{"supplementary_dmg_only",
                    {71},
                    // Roll types 4 and 7 share the Untouchable pool's lists: it is named once.
                    "No allowed 2nd trait left for: Untouchable / Flight over Fight pool; Attack Power / Critical "
                    "Hit Rate pool; echo / Celestial pool; Divergence pool; Fatebreaker pool; character pool. Allow "
                    "at least one trait from each of these pools (their groups under \"2nd traits\")."},
        WarningCase{"one_per_list", {0, 4, 25, 47, 55}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The warnings follow the stored flags, while the counter and the "Check at least one sigil"
// notice follow what the cards offer. With entries 14 and 15 set, the counter therefore stays at 0
// of 9 and the notice still shows, yet both warnings appear, in a fixed order under the pool note.
TEST_F(GachaTest, FlagsOfHiddenEntriesStillWarn) {
    // Both come only from a settings file: neither entry is offered in a pool card.
    ui.state.selection.gacha_pool[14] = true;  // Immortal Shell: one of a kind
    ui.state.selection.gacha_pool[15] = true;  // Immortal Shell+: level 20
    ui.frame();
    EXPECT_NE(ui.text("0 of 9 in the pool"), nullptr);
    const int pool_note = ui.text_order(POOL_NOTE);
    const int one_of_a_kind = ui.text_order(ONE_OF_A_KIND_WARNING);
    const int level = ui.text_order(LEVEL_WARNING);
    EXPECT_LT(pool_note, one_of_a_kind);
    EXPECT_LT(one_of_a_kind, level);
    EXPECT_NE(ui.text("Check at least one sigil above."), nullptr);
}

// Up to three names are written out in the cases here; a long choice is cut to two names and a
// count. For the ten sigils 22 to 31 that is two names and 10 - 2 = 8 more.
TEST_F(GachaTest, AClosedGroupNamesTheFirstChosenSigils) {
    const struct {
        std::vector<std::size_t> chosen;  // Transmarvel entries, in catalogue order
        const char* button;
    } cases[] = {
        {{22}, "Aegis V+"},
        {{22, 23, 24}, "Aegis V+, Attack Power V+ and Autorevive V+"},
        {{22, 23, 24, 25, 26, 27, 28, 29, 30, 31}, "Aegis V+, Attack Power V+ and 8 more"},
    };
    for (const auto& c : cases) {
        // The cases share one window and its state, so the choice of the previous round has to be
        // cleared or it would be counted again.
        ui.state.selection.gacha_pool = {};
        for (std::size_t i : c.chosen) ui.state.selection.gacha_pool[i] = true;
        ui.frame();
        EXPECT_NE(ui.item(c.button), nullptr) << c.button;
        EXPECT_NE(ui.text(std::to_string(c.chosen.size()) + " of 34 in the pool"), nullptr) << c.button;
    }
}

// The trait card's groups: one per pool the game rolls from, with its count.
struct GroupCase {
    const char* name;
    std::vector<std::size_t> allowed;  // empty: none checked
    std::string counter;
    // This and the next field run parallel to GROUP_NAMES and are read with the same index, so
    // each needs seven entries in that order.
    std::vector<std::string> counts;  // per group, in the card's order
    std::vector<bool> warned;         // the group has no allowed trait left
};

class TraitGroupTest : public GachaTest, public ::testing::WithParamInterface<GroupCase> {};

// The groups' names in the card's order, and their sizes from the list sizes 4, 21, 22, 8, 8, 9.
const std::vector<std::string> GROUP_NAMES{"Untouchable / Flight over Fight pool",
                                           "Attack Power / Critical Hit Rate pool",
                                           "echo / Celestial pool",
                                           "Divergence pool",
                                           "Fatebreaker pool",
                                           "character pool",
                                           "special pool"};

// Looks up each heading as name, dash and count together, so a right count under the wrong group
// fails. Colour marks a group with nothing left to roll.
TEST_P(TraitGroupTest, EachPoolShowsItsNameAndCount) {
    const GroupCase& c = GetParam();
    ui.state.selection.trait_allowed = TraitMask{};
    for (std::size_t i : c.allowed) ui.state.selection.trait_allowed[i] = 1;
    ui.frame();
    EXPECT_NE(ui.text(c.counter), nullptr) << c.counter;
    // Starts below the first possible position, so the first heading passes even if it is the
    // first text drawn; after that each heading must come later than the one before.
    int previous = -1;
    for (std::size_t g = 0; g < GROUP_NAMES.size(); ++g) {
        const std::string heading = GROUP_NAMES[g] + " \u2014 " + c.counts[g];
        const ShownText* shown = ui.text(heading);
        ASSERT_NE(shown, nullptr) << heading;
        EXPECT_EQ(shown->colour, c.warned[g] ? COLOR_WARNING : COLOR_TEXT) << heading;
        EXPECT_GT(ui.text_order(heading), previous) << heading;
        previous = ui.text_order(heading);
    }
}

// The list sizes put list 0 at traits 0 to 3, list 1 at 4 to 24, list 2 at 25 to 46, list 3 at 47
// to 54, list 4 at 55 to 62 and list 5 at 63 to 71. A group's total is the sum of its lists:
// Untouchable has lists 3 and 4, 8 + 8 = 16; echo has lists 2, 3 and 4, 22 + 8 + 8 = 38. In
// atk_and_aegis, trait 0 is in list 0 and trait 25 in list 2, so Untouchable gets 0, echo 1 and
// Divergence 2.
INSTANTIATE_TEST_SUITE_P(
    Masks, TraitGroupTest,
    ::testing::Values(GroupCase{"none_checked",
                                {},
                                "none checked (the game's own rolls)",
                                {"all 16 allowed", "all 59 allowed", "all 38 allowed", "all 55 allowed",
                                 "all 55 allowed", "all 63 allowed", "all 72 allowed"},
                                {false, false, false, false, false, false, false}},
                      GroupCase{"list_3_only",
                                {47, 48, 49, 50, 51, 52, 53, 54},
                                "8 of 72 allowed",
                                {"8 of 16 allowed", "8 of 59 allowed", "8 of 38 allowed", "0 of 55 allowed",
                                 "8 of 55 allowed", "8 of 63 allowed", "8 of 72 allowed"},
                                {false, false, false, true, false, false, false}},
                      GroupCase{"supplementary_dmg_only",
                                {71},
                                "1 of 72 allowed",
                                {"0 of 16 allowed", "0 of 59 allowed", "0 of 38 allowed", "0 of 55 allowed",
                                 "0 of 55 allowed", "0 of 63 allowed", "1 of 72 allowed"},
                                {true, true, true, true, true, true, false}},
                      GroupCase{"atk_and_aegis",
                                {0, 25},
                                "2 of 72 allowed",
                                {"0 of 16 allowed", "1 of 59 allowed", "1 of 38 allowed", "2 of 55 allowed",
                                 "2 of 55 allowed", "2 of 63 allowed", "2 of 72 allowed"},
                                {true, false, false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// The groups are views of one mask, not separate filters. Unchecking Cascade, trait 47 of list 3,
// through the first group must lower the count by one wherever list 3 is rolled, and leave
// Divergence, which lacks that list, at 55.
TEST_F(GachaTest, ATraitUncheckedInAGroupCountsInEveryGroupHoldingIt) {
    ui.frame();
    // The size in the label is what singles out the first group: no other group has 16 traits.
    ui.open("Choose from these 16 traits");
    const std::vector<std::string> choices = popup_choices(ui);
    ASSERT_EQ(choices.size(), 16u);
    EXPECT_EQ(choices.front(), "Cascade");  // list 3 first, then list 4
    EXPECT_EQ(choices.back(), "Steady Focus");
    EXPECT_EQ(ui.click("Cascade").kind, UiAction::Kind::ChangeSelection);
    EXPECT_EQ(ui.state.selection.trait_allowed[47], 0);
    ui.rest();
    ui.frame();
    EXPECT_NE(ui.text("71 of 72 allowed"), nullptr);
    EXPECT_NE(ui.text(GROUP_NAMES[0] + " \u2014 15 of 16 allowed"), nullptr);
    EXPECT_NE(ui.text(GROUP_NAMES[3] + " \u2014 55 of 55 allowed"), nullptr);  // Divergence: lists 0, 1, 2, 4
    EXPECT_NE(ui.text(GROUP_NAMES[4] + " \u2014 54 of 55 allowed"), nullptr);  // Fatebreaker: lists 0, 1, 2, 3
    EXPECT_NE(ui.text(GROUP_NAMES[6] + " \u2014 71 of 72 allowed"), nullptr);
}

// The one setting that reaches beyond the Transmarvel says so where it is chosen, in the text's
// own colour, not the muted one of the notes.
TEST_F(GachaTest, TheFilterSaysItReachesEverySigilInTheTextColour) {
    ui.frame();
    const ShownText* reach = ui.text_starting("This filter reaches beyond the Transmarvel");
    ASSERT_NE(reach, nullptr);
    EXPECT_NE(reach->text.find("every sigil in the game"), std::string::npos);
    EXPECT_EQ(reach->colour, COLOR_TEXT);
    // The statement has to come before the note on the groups, so it is read ahead of the details.
    EXPECT_LT(ui.text_order(reach->text), ui.text_order(TRAIT_GROUPS_NOTE));
}

// A player can tell which group's heading governs a sigil they checked: it says so under it.
TEST_F(GachaTest, EachGroupNamesThePlayersPoolSigilsItRollsFor) {
    ui.state.selection.gacha_pool = {};
    ui.state.selection.gacha_pool[find_sigil("Aegis V+").value()] = true;
    ui.frame();
    const std::string own = "Rolls the 2nd trait of your pool's Aegis V+.";
    const int at = ui.text_order(own);
    ASSERT_GE(at, 0);
    // The sentence must sit directly under its group's heading, so the text drawn just before it
    // is that heading. Only the start is compared, because the count follows the name.
    EXPECT_TRUE(ui.texts()[static_cast<std::size_t>(at - 1)].text.starts_with("Untouchable / Flight over Fight pool"))
        << ui.texts()[static_cast<std::size_t>(at - 1)].text;
    EXPECT_EQ(ui.text_starting("Rolls the 2nd trait of your pool's War"), nullptr);  // unchecked: not named
}

// A pool goes by one name wherever the window speaks of it: the pick card of a sigil rolling from
// it, the heading of its group in the trait card, and the warning when the filter leaves it empty.
TEST_F(GachaTest, APoolHasOneNameOnTheCardTheHeadingAndTheWarning) {
    // Supplementary DMG is in list 5, which only the special pool rolls from. That is why War
    // Elemental+ is the one case whose pool must be absent from the warning.
    const struct {
        const char* sigil;
        const char* pool;
        bool blocked;  // with only Supplementary DMG (list 5) allowed
    } cases[] = {
        {"Aegis V+", "Untouchable / Flight over Fight pool", true},
        {"Attack Power V+", "Attack Power / Critical Hit Rate pool", true},
        {"Damage Cap V+", "echo / Celestial pool", true},
        {"Drain V+", "Divergence pool", true},
        {"Guts V+", "Fatebreaker pool", true},
        {"Fearless Drive+ (Protagonist)", "character pool", true},
        {"War Elemental+", "special pool", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sigil);
        const std::size_t index = find_sigil(c.sigil).value();
        const std::string pool = c.pool;

        // First the pick card, outside gacha mode. The bracket in the searched text closes off the
        // name, so a longer name that merely begins the same way would not match.
        ui.state.selection.gacha_mode = false;
        ui.state.selection.picks = {Pick{index, 0, true}};
        ui.frame();
        EXPECT_NE(ui.text_starting("Rolled from the " + pool + " ("), nullptr);

        ui.state.selection.gacha_mode = true;
        ui.state.selection.gacha_pool = {};
        ui.state.selection.gacha_pool[index] = true;
        // Set anew for each sigil and left in place afterwards, so from the second case on the
        // pick card above is drawn with this filter still stored.
        ui.state.selection.trait_allowed = only({71});
        ui.frame();
        const ShownText* heading = ui.text_starting(pool + " \u2014 ");
        ASSERT_NE(heading, nullptr);
        const int own = ui.text_order("Rolls the 2nd trait of your pool's " + std::string(c.sigil) + ".");
        // One position after the heading: the sentence belongs to this group, with no other text
        // drawn between them.
        EXPECT_EQ(own, ui.text_order(heading->text) + 1);
        const ShownText* warning = ui.text_starting(TRAIT_WARNING_START);
        // Required for War Elemental+ too: the filter empties the other six pools whichever sigil
        // is checked, so the warning exists and only its list of names is in question.
        ASSERT_NE(warning, nullptr);
        const std::size_t at = warning->text.find(pool);
        EXPECT_EQ(at != std::string::npos, c.blocked) << warning->text;
        if (at != std::string::npos) {
            // A second search from just past the first hit shows that the pool is named once,
            // though several roll types may share its lists.
            EXPECT_EQ(warning->text.find(pool, at + 1), std::string::npos) << warning->text;
        }
        // No other name is left over for a pool: the warning lists the six pools by theirs only.
        EXPECT_EQ(warning->text.find(OTHER_RANDOM_SIGILS), std::string::npos) << warning->text;
    }
}

}  // namespace
}  // namespace vantrell::ui::testing
