#pragma once
// The trait filter seen by pool: the roll types the filter governs, those that roll from the same
// lists taken together, with the traits they can give.

#include "catalogue/traits.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrell {

struct TraitGroup {
    std::vector<std::int32_t> roll_types;  // in table row order
    std::vector<std::uint8_t> lists;       // as the first of them rolls from them
    std::vector<std::size_t> traits;       // trait indices, list after list
};

// In the order of the game's table, by the first roll type of each group.
const std::vector<TraitGroup>& trait_groups();

// The filtered roll type's lists; empty for a type the filter does not govern.
std::vector<std::uint8_t> roll_type_lists(std::int32_t roll_type);

// Allowed traits of a group under the mask.
std::size_t allowed_in_group(const TraitGroup& group, const TraitMask& mask);

// All allowed or none: the game's own rolls are left alone.
bool leaves_rolls_alone(const TraitMask& mask);

}  // namespace vantrell
