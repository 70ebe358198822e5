#pragma once
// The input of the table set writer.

#include "catalogue/traits.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vantrell {

struct PatchPick {
    bool pinned = false;  // second trait fixed in gem.tbl
    std::uint32_t trait_id = NONE_ID;
    std::uint32_t sigil_id = 0;
    std::int32_t level = 0;

    bool operator==(const PatchPick&) const = default;
};

struct PatchInput {
    std::filesystem::path table_dir;
    // Where the new set is written before it replaces table_dir as a whole: on the same file
    // system, outside anything the game reads (platform/folder_swap.h).
    std::filesystem::path swap_dir;
    std::vector<PatchPick> picks;  // no two share a sigil_id
    bool sigil_only = true;
    TraitMask trait_mask = all_traits_allowed();
};

}  // namespace vantrell
