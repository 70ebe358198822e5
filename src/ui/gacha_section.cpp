/*
 * Draws gacha mode's cards on the Selection handed in. The group cards edit gacha_pool, the card
 * of 2nd traits edits trait_allowed, and the warnings below are worked out from those same two
 * arrays. They are drawn after the cards, so an edit made in this frame already counts in them. No
 * state is kept here between frames: items, counts and texts are rebuilt on each draw.
 */
#include "ui/gacha_section.h"

#include "app/apply.h"
#include "app/words.h"
#include "patch/trait_roll_tables.h"
#include "ui/combo.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"
#include "ui/widgets.h"

#include <algorithm>
#include <array>

namespace vantrell::ui {
namespace {

// The position in this array, not the group itself, numbers each pool combo's identifier.
constexpr std::array<SigilGroup, 3> GROUP_ORDER{SigilGroup::Unique, SigilGroup::Character, SigilGroup::Transmarvel};

// The one setting that reaches beyond the Transmarvel: said in the text's own colour.
constexpr std::string_view TRAIT_NOTE =
    "This filter reaches beyond the Transmarvel: it changes the random 2nd trait of every sigil in the game that "
    "rolls one, wherever it comes from. Allowed traits become equally likely. All or none checked = the game's own "
    "rolls. Sigils with fixed traits (Awakening+, Alpha/Beta/Gamma+, single-trait ones) are never affected.";
constexpr std::string_view POOL_NOTE =
    "Checked unique sigils that vanilla Transmarvel does not roll are added to its pool.";
constexpr std::string_view ONE_OF_A_KIND_WARNING =
    "Some checked sigils are one of a kind: rolls that land on one you already own give nothing, the Transmarvel is "
    "wasted.";
// The level named here has to agree with the test in draw_gacha_section that shows it.
constexpr std::string_view LEVEL_WARNING =
    "A checked pick grants above Lv15: you can't upgrade using azurite while this is on, and Sigil Synthesis can't "
    "grand succeed.";

// The title at the left and the counter beside it.
void card_header(std::string_view title, const std::string& counter) {
    // The row needs its height before anything is drawn, so both texts are measured first and the
    // taller one sets it.
    const ImVec2 title_size = text_size(title, resources().fonts.section);
    const ImVec2 counter_size = text_size(counter, resources().fonts.body);
    Row row(std::max(title_size.y, counter_size.y));
    row.next(title_size);
    section_title(title);
    row.next(counter_size);
    muted_label(counter);
    row.end();
}

// A candidate's index serves both SIGIL_CATALOGUE and gacha_pool, so each combo item carries the
// very slot its check is stored in.
void group_card(Selection& wanted, std::size_t position, SigilGroup group) {
    std::array<bool, SIGIL_COUNT>& pool = wanted.gacha_pool;
    const std::vector<std::size_t> candidates = gacha_candidates(group);
    std::vector<ComboItem> items;
    std::vector<std::string_view> chosen;
    for (std::size_t index : candidates) {
        items.push_back({index, SIGIL_CATALOGUE[index].name});
        if (pool[index]) chosen.push_back(SIGIL_CATALOGUE[index].name);
    }
    // Counted before the combo runs: a sigil checked in this frame reaches the header and the
    // button text on the next draw. With 3 of 12 candidates checked the header reads "3 of 12 in
    // the pool".
    const std::size_t checked = chosen.size();
    {
        ItemCardFrame card;
        card_header(group_title(group),
                    std::to_string(checked) + " of " + std::to_string(candidates.size()) + " in the pool");
        space(4);
        multi_choice_combo(combo_id("pool", static_cast<int>(position)), 380.0f, items, pool,
                           chosen.empty() ? std::string("0 selected, click to edit") : names_and_more(chosen));
    }
    space(8);
}

// One pool the game rolls a 2nd trait from: its name and count above the combo of its traits.
void trait_group_row(TraitMask& allowed, const std::array<bool, SIGIL_COUNT>& pool, std::size_t number,
                     const TraitGroup& group) {
    // Zero allowed traits in the group is not enough for the warning colour: with nothing checked
    // every group counts zero, yet by TRAIT_NOTE the game's own rolls then stay.
    const bool empty = !leaves_rolls_alone(allowed) && allowed_in_group(group, allowed) == 0;
    colored_label(trait_group_heading(group, allowed), resources().fonts.body, empty ? COLOR_WARNING : COLOR_TEXT,
                  true);
    // Which heading controls the sigils the player checked.
    if (const std::string own = group_pool_text(group, pool); !own.empty()) muted_label(own);
    std::vector<ComboItem> items;
    for (std::size_t i : group.traits) items.push_back({i, ALL_TRAITS[i].name});
    // Every row edits the one shared mask, so a trait changed here also changes in the full list
    // and in any other group that holds it.
    multi_choice_combo(combo_id("grouptraits", static_cast<int>(number)), 380.0f, items, allowed,
                       group_button_text(group));
    space(4);
}

void trait_card(Selection& wanted) {
    TraitMask& allowed = wanted.trait_allowed;
    // The mask is read as bytes, and any nonzero one counts as checked.
    const auto count =
        static_cast<std::size_t>(std::count_if(allowed.begin(), allowed.end(), [](std::uint8_t f) { return f != 0; }));
    std::vector<ComboItem> items;
    for (std::size_t i = 0; i < ALL_TRAITS.size(); ++i) items.push_back({i, ALL_TRAITS[i].name});
    {
        ItemCardFrame card;
        card_header("2nd traits", filter_allowed_text(allowed));
        space(4);
        multi_choice_combo(combo_id("pooltraits"), 380.0f, items, allowed, filter_button_text(count));
        note(TRAIT_NOTE, COLOR_TEXT);
        space(6);
        muted_label(TRAIT_GROUPS_NOTE);
        space(4);
        const std::vector<TraitGroup>& groups = trait_groups();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            trait_group_row(allowed, wanted.gacha_pool, g, groups[g]);
        }
    }
    space(8);
}

// Only checked entries are tested, and the first match ends the search; an empty pool gives false.
// The plain function pointer accepts only lambdas that capture nothing.
bool any_pool_flag(const std::array<bool, SIGIL_COUNT>& pool, bool (*wanted)(const SigilDef&)) {
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        if (pool[i] && wanted(SIGIL_CATALOGUE[i])) return true;
    }
    return false;
}

}  // namespace

std::string trait_warning(const std::vector<std::int32_t>& blocked_roll_types) {
    return blocked_pools_sentence(blocked_roll_types);
}

void draw_gacha_section(Selection& wanted) {
    for (std::size_t g = 0; g < GROUP_ORDER.size(); ++g) group_card(wanted, g, GROUP_ORDER[g]);
    trait_card(wanted);

    const std::string warning = trait_warning(pools_without_allowed_trait(wanted.trait_allowed));
    if (!warning.empty()) {
        note(warning, COLOR_WARNING);
        space(8);
    }
    // Shown whatever is checked, unlike the warnings around it, which each depend on the
    // selection.
    note(POOL_NOTE, COLOR_NOTICE);
    space(8);
    const std::array<bool, SIGIL_COUNT>& pool = wanted.gacha_pool;
    if (any_pool_flag(pool, [](const SigilDef& e) { return e.one_of_a_kind; })) {
        note(ONE_OF_A_KIND_WARNING, COLOR_WARNING);
        space(8);
    }
    // Strictly above 15: a checked sigil of level 15 brings no warning, one of level 16 would.
    if (any_pool_flag(pool, [](const SigilDef& e) { return e.level > 15; })) {
        note(LEVEL_WARNING, COLOR_WARNING);
        space(8);
    }
}

}  // namespace vantrell::ui
