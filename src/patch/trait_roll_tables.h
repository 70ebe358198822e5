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

// Filtered roll types the mask leaves without any allowed trait, in table row order. Reads
// only the built-in skill_type_lot image, so the window can call it every frame.
std::vector<std::int32_t> pools_without_allowed_trait(const TraitMask& mask);

}  // namespace vantrell
