// Gacha mode: pool cards, the trait card, and the warnings under them.

#include "ui/ui_driver.h"

#include "ui/theme.h"

namespace vantrell::ui::testing {
namespace {

using testing::PrintTo;  // cases print as their name

const std::string POOL_NOTE = "Checked unique sigils that vanilla Transmarvel does not roll are added to its pool.";
const std::string ONE_OF_A_KIND_WARNING =
    "Some checked sigils are one of a kind: rolls that land on one you already own give nothing, the Transmarvel is "
    "wasted.";
const std::string LEVEL_WARNING =
    "A checked pick grants above Lv15: you can't upgrade using azurite while this is on, and Sigil Synthesis can't "
    "grand succeed.";
constexpr std::string_view TRAIT_WARNING_START = "No allowed 2nd trait left for: ";

class GachaTest : public UiTest {
protected:
    GachaTest() { ui.state.selection.gacha_mode = true; }

    TraitMask only(std::initializer_list<std::size_t> allowed) {
        TraitMask mask{};
        for (std::size_t i : allowed) mask[i] = 1;
        return mask;
    }
};

TEST_F(GachaTest, FreshSettingsShowEmptyPoolsAndOnlyThePoolNote) {
    ui.frame();
    for (const char* counter :
         {"0 of 9 in the pool", "0 of 112 in the pool", "0 of 34 in the pool", "72 of 72 allowed"}) {
        EXPECT_NE(ui.text(counter), nullptr) << counter;
    }
    EXPECT_EQ(ui.items("0 selected, click to edit").size(), 3u);
    EXPECT_NE(ui.item("72 allowed, click to edit"), nullptr);
    EXPECT_NE(ui.text(POOL_NOTE), nullptr);
    EXPECT_EQ(ui.text_starting(TRAIT_WARNING_START), nullptr);
    EXPECT_EQ(ui.text(ONE_OF_A_KIND_WARNING), nullptr);
    EXPECT_EQ(ui.text(LEVEL_WARNING), nullptr);
}

TEST_F(GachaTest, TickingAnAwakeningSigilWarnsInTheSameFrameAndSaves) {
    ui.frame();
    ui.open("0 selected, click to edit", 1);  // character sigils
    ui.type("awakening+ (kat");
    const UiAction action = ui.click("Guardian's Awakening+ (Katalina)");
    EXPECT_EQ(action.kind, UiAction::Kind::SaveSettings);
    EXPECT_TRUE(ui.state.selection.gacha_pool[63]);
    EXPECT_TRUE(settings_saved());
    const int warning = ui.text_order(ONE_OF_A_KIND_WARNING);
    EXPECT_GT(warning, ui.text_order(POOL_NOTE));

    ui.frame();
    EXPECT_NE(ui.text("1 of 112 in the pool"), nullptr);
    EXPECT_NE(ui.item("1 selected, click to edit"), nullptr);
}

TEST_F(GachaTest, NoneOnTheWholeTraitListMeansVanillaRolls) {
    ui.frame();
    ui.open("72 allowed, click to edit");
    EXPECT_EQ(ui.click("None").kind, UiAction::Kind::SaveSettings);
    ui.frame();
    EXPECT_NE(ui.text("0 of 72 allowed"), nullptr);
    EXPECT_EQ(ui.text_starting(TRAIT_WARNING_START), nullptr);
}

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

struct WarningCase {
    const char* name;
    std::vector<std::size_t> allowed;
    std::string warning;  // empty: none
};

class TraitWarningTest : public GachaTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(TraitWarningTest, NamesThePoolsLeftWithoutATrait) {
    const WarningCase& c = GetParam();
    ui.state.selection.trait_allowed = TraitMask{};
    for (std::size_t i : c.allowed) ui.state.selection.trait_allowed[i] = 1;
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

INSTANTIATE_TEST_SUITE_P(
    Masks, TraitWarningTest,
    ::testing::Values(
        WarningCase{
            "list_3_only",
            {47, 48, 49, 50, 51, 52, 53, 54},
            "No allowed 2nd trait left for: Divergence pool. Allow at least one trait from each affected pool."},
        WarningCase{"supplementary_dmg_only",
                    {71},
                    "No allowed 2nd trait left for: unknown pool, unknown pool, echo / Celestial pool, Untouchable / "
                    "Flight over Fight pool, Divergence pool, Fatebreaker pool, character pool. Allow at least one "
                    "trait from each affected pool."},
        WarningCase{"one_per_list", {0, 4, 25, 47, 55}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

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

}  // namespace
}  // namespace vantrell::ui::testing
