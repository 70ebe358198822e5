#include "ui/gacha_section.h"

#include "patch/trait_roll_tables.h"
#include "ui/combo.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"
#include "ui/widgets.h"

#include <algorithm>
#include <array>

namespace vantrell::ui {
namespace {

constexpr std::array<SigilGroup, 3> GROUP_ORDER{SigilGroup::Unique, SigilGroup::Character, SigilGroup::Transmarvel};

constexpr std::string_view TRAIT_NOTE =
    "Restricts the random 2nd trait of every sigil that rolls one, not only Transmarvel drops. Allowed traits become "
    "equally likely. All or none checked = vanilla rolls. Sigils with fixed traits (Awakening+, Alpha/Beta/Gamma+, "
    "single-trait ones) are never affected.";
constexpr std::string_view POOL_NOTE =
    "Checked unique sigils that vanilla Transmarvel does not roll are added to its pool.";
constexpr std::string_view ONE_OF_A_KIND_WARNING =
    "Some checked sigils are one of a kind: rolls that land on one you already own give nothing, the Transmarvel is "
    "wasted.";
constexpr std::string_view LEVEL_WARNING =
    "A checked pick grants above Lv15: you can't upgrade using azurite while this is on, and Sigil Synthesis can't "
    "grand succeed.";

// The title at the left and the counter beside it.
void card_header(std::string_view title, const std::string& counter) {
    const ImVec2 title_size = text_size(title, resources().fonts.section);
    const ImVec2 counter_size = text_size(counter, resources().fonts.body);
    Row row(std::max(title_size.y, counter_size.y));
    row.next(title_size);
    section_title(title);
    row.next(counter_size);
    muted_label(counter);
    row.end();
}

void group_card(AppState& state, std::size_t position, SigilGroup group, UiAction& action) {
    std::array<bool, SIGIL_COUNT>& pool = state.selection.gacha_pool;
    const std::vector<std::size_t> candidates = gacha_candidates(group);
    std::vector<ComboItem> items;
    std::size_t checked = 0;
    for (std::size_t index : candidates) {
        items.push_back({index, SIGIL_CATALOGUE[index].name});
        if (pool[index]) ++checked;
    }
    {
        ItemCardFrame card;
        card_header(group_title(group),
                    std::to_string(checked) + " of " + std::to_string(candidates.size()) + " in the pool");
        space(4);
        if (multi_choice_combo(combo_id("pool", static_cast<int>(position)), 380.0f, items, pool,
                               std::to_string(checked) + " selected, click to edit")) {
            action = UiAction{UiAction::Kind::SaveSettings};
        }
    }
    space(8);
}

void trait_card(AppState& state, UiAction& action) {
    TraitMask& allowed = state.selection.trait_allowed;
    const auto count =
        static_cast<std::size_t>(std::count_if(allowed.begin(), allowed.end(), [](std::uint8_t f) { return f != 0; }));
    std::vector<ComboItem> items;
    for (std::size_t i = 0; i < ALL_TRAITS.size(); ++i) items.push_back({i, ALL_TRAITS[i].name});
    {
        ItemCardFrame card;
        card_header("2nd traits", std::to_string(count) + " of " + std::to_string(TRAIT_COUNT) + " allowed");
        space(4);
        if (multi_choice_combo(combo_id("pooltraits"), 380.0f, items, allowed,
                               std::to_string(count) + " allowed, click to edit")) {
            action = UiAction{UiAction::Kind::SaveSettings};
        }
        note(TRAIT_NOTE, COLOR_MUTED);
    }
    space(8);
}

bool any_pool_flag(const std::array<bool, SIGIL_COUNT>& pool, bool (*wanted)(const SigilDef&)) {
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        if (pool[i] && wanted(SIGIL_CATALOGUE[i])) return true;
    }
    return false;
}

}  // namespace

std::string trait_warning(const std::vector<std::int32_t>& blocked_roll_types) {
    if (blocked_roll_types.empty()) return {};
    std::string names;
    for (std::int32_t roll_type : blocked_roll_types) {
        if (!names.empty()) names += ", ";
        names += pool_name(roll_type);
    }
    return "No allowed 2nd trait left for: " + names + ". Allow at least one trait from each affected pool.";
}

void draw_gacha_section(AppState& state, UiAction& action) {
    for (std::size_t g = 0; g < GROUP_ORDER.size(); ++g) group_card(state, g, GROUP_ORDER[g], action);
    trait_card(state, action);

    const std::string warning = trait_warning(pools_without_allowed_trait(state.selection.trait_allowed));
    if (!warning.empty()) {
        note(warning, COLOR_WARNING);
        space(8);
    }
    note(POOL_NOTE, COLOR_NOTICE);
    space(8);
    const std::array<bool, SIGIL_COUNT>& pool = state.selection.gacha_pool;
    if (any_pool_flag(pool, [](const SigilDef& e) { return e.one_of_a_kind; })) {
        note(ONE_OF_A_KIND_WARNING, COLOR_WARNING);
        space(8);
    }
    if (any_pool_flag(pool, [](const SigilDef& e) { return e.level > 15; })) {
        note(LEVEL_WARNING, COLOR_WARNING);
        space(8);
    }
}

}  // namespace vantrell::ui
