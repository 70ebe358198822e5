#pragma once
// skill_lot.tbl and skill_type_lot.tbl: the random second-trait rolls under the trait filter.

#include "catalogue/traits.h"
#include "patch/base_images.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace vantrell {

std::array<unsigned, TRAIT_LIST_COUNT> count_allowed_per_list(const TraitMask& mask);

// (skill_lot.tbl, skill_type_lot.tbl)
std::pair<TableFile, TableFile> build_trait_roll_tables(const BaseImages& base, const TraitMask& mask);

// A roll type the filter governs and the trait lists it rolls from, in slot order.
struct FilteredRollType {
    std::int32_t roll_type = 0;
    std::vector<std::uint8_t> lists;
};

// Every filtered roll type of the built-in skill_type_lot image, in table row order.
std::vector<FilteredRollType> filtered_roll_types();

// Filtered roll types the mask leaves without any allowed trait, in table row order. Reads
// only the built-in skill_type_lot image, so the window can call it every frame.
std::vector<std::int32_t> pools_without_allowed_trait(const TraitMask& mask);

}  // namespace vantrell
