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
    std::vector<PatchPick> picks;  // no two share a sigil_id
    bool sigil_only = true;
    TraitMask trait_mask = all_traits_allowed();
};

}  // namespace vantrell
