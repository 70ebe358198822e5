/*
 * Applies the trait mask to the second-trait rolls at two levels that must agree: a trait's weight
 * inside its list, and the list's weight inside a roll type, taken from the per-list counts. Rows
 * are tied to a list through their group number, and a group or trait found in no list keeps its
 * weight. The two queries at the end walk the built-in image, not the caller's base, with the same
 * roll-type test.
 */
#include "patch/trait_roll_tables.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vantrell {

namespace {

// The roll types whose second traits the filter governs.
constexpr std::array<std::int32_t, 8> FILTERED_ROLL_TYPES{4, 5, 6, 7, 15, 16, 26, 27};

namespace skill_lot = layout::skill_lot;
namespace skill_type_lot = layout::skill_type_lot;

// All allowed or all forbidden both mean "leave the game's rolls alone".
bool is_neutral(const TraitMask& mask) {
    const bool any_forbidden = std::find(mask.begin(), mask.end(), 0) != mask.end();
    const bool any_allowed = std::any_of(mask.begin(), mask.end(), [](std::uint8_t v) { return v != 0; });
    // Without the second case, an all-zero mask would write weight 0 for each listed trait and
    // each listed slot of a filtered row.
    return !any_forbidden || !any_allowed;
}

bool is_filtered(std::int32_t roll_type) {
    return std::find(FILTERED_ROLL_TYPES.begin(), FILTERED_ROLL_TYPES.end(), roll_type) != FILTERED_ROLL_TYPES.end();
}

// The position counts from the start of the list, so callers add first_index before indexing the
// mask.
std::optional<std::size_t> position_in_list(const TraitList& list, std::uint32_t trait_id) {
    const auto traits = list_traits(list);
    const auto it =
        std::find_if(traits.begin(), traits.end(), [&](const TraitDef& t) { return t.trait_id == trait_id; });
    if (it == traits.end()) return std::nullopt;
    return static_cast<std::size_t>(it - traits.begin());
}

}  // namespace

std::array<unsigned, TRAIT_LIST_COUNT> count_allowed_per_list(const TraitMask& mask) {
    std::array<unsigned, TRAIT_LIST_COUNT> counts{};
    for (std::size_t l = 0; l < TRAIT_LIST_COUNT; ++l) {
        const TraitList& list = TRAIT_LISTS[l];
        // Sums the mask bytes themselves, so the result is a count only while allowed is stored as
        // exactly 1.
        for (std::size_t i = 0; i < list.count; ++i) counts[l] += mask[list.first_index + i];
    }
    return counts;
}

std::pair<TableFile, TableFile> build_trait_roll_tables(const BaseImages& base, const TraitMask& mask) {
    TableFile lots = TableFile::from_image(TableId::SkillLot, base[TableId::SkillLot]);
    TableFile types = TableFile::from_image(TableId::SkillTypeLot, base[TableId::SkillTypeLot]);
    if (is_neutral(mask)) return {std::move(lots), std::move(types)};

    const auto counts = count_allowed_per_list(mask);

    // Inside a list every allowed trait weighs 1 and every forbidden one 0 ...
    for (std::size_t r = 0; r < lots.rows(); ++r) {
        const auto list_number = list_for_roll_group(lots.read(r, skill_lot::GROUP));
        if (!list_number) continue;
        const TraitList& list = TRAIT_LISTS[*list_number];
        const auto position = position_in_list(list, lots.read(r, skill_lot::TRAIT));
        if (!position) continue;
        // The mask byte becomes the weight. Only the group is tested here, not the roll type.
        lots.write(r, skill_lot::WEIGHT, mask[list.first_index + *position]);
    }

    // ... and a list is chosen by its number of allowed traits, so every allowed trait of a roll
    // type comes up equally often.
    for (std::size_t r = 0; r < types.rows(); ++r) {
        if (!is_filtered(static_cast<std::int32_t>(types.read(r, skill_type_lot::ROLL_TYPE)))) continue;
        for (std::size_t slot = 0; slot < skill_type_lot::SLOTS; ++slot) {
            const auto list_number = list_for_roll_group(types.read(r, skill_type_lot::slot_group(slot)));
            if (!list_number) continue;
            // With 3 allowed traits in one list and 1 in another, the slots weigh 3 and 1: a trait
            // of the first comes up 3/4 × 1/3 = 1/4 of the time, the lone one 1/4 × 1. A list with
            // none allowed gets 0.
            types.write(r, skill_type_lot::slot_weight(slot), counts[*list_number]);
        }
    }
    return {std::move(lots), std::move(types)};
}

std::vector<FilteredRollType> filtered_roll_types() {
    std::vector<FilteredRollType> out;
    const TableView types{TableId::SkillTypeLot, builtin_image(TableId::SkillTypeLot)};
    for (std::size_t r = 0; r < types.rows(); ++r) {
        const auto roll_type = static_cast<std::int32_t>(types.read(r, skill_type_lot::ROLL_TYPE));
        if (!is_filtered(roll_type)) continue;
        FilteredRollType entry{roll_type, {}};
        for (std::size_t slot = 0; slot < skill_type_lot::SLOTS; ++slot) {
            const auto list_number = list_for_roll_group(types.read(r, skill_type_lot::slot_group(slot)));
            if (list_number) entry.lists.push_back(static_cast<std::uint8_t>(*list_number));
        }
        // Added even when no slot matched a list, so lists can be empty.
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<std::int32_t> pools_without_allowed_trait(const TraitMask& mask) {
    std::vector<std::int32_t> empty_pools;
    // An all-forbidden mask reports nothing, because the builder then leaves the rolls unchanged.
    if (is_neutral(mask)) return empty_pools;

    const auto counts = count_allowed_per_list(mask);
    const TableView types{TableId::SkillTypeLot, builtin_image(TableId::SkillTypeLot)};
    for (std::size_t r = 0; r < types.rows(); ++r) {
        const auto roll_type = static_cast<std::int32_t>(types.read(r, skill_type_lot::ROLL_TYPE));
        if (!is_filtered(roll_type)) continue;
        unsigned allowed = 0;
        for (std::size_t slot = 0; slot < skill_type_lot::SLOTS; ++slot) {
            const auto list_number = list_for_roll_group(types.read(r, skill_type_lot::slot_group(slot)));
            if (list_number) allowed += counts[*list_number];
        }
        // The sum spans all slots: one allowed trait in any listed slot keeps the roll type out of
        // the result.
        if (allowed == 0) empty_pools.push_back(roll_type);
    }
    return empty_pools;
}

}  // namespace vantrell
