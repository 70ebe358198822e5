#pragma once
// Generates the eight tables and swaps them into the table directory as one set.

#include "patch/base_images.h"
#include "patch/patch_input.h"
#include "platform/folder_swap.h"

#include <filesystem>

namespace vantrell {

// Writes gacha_lot, gacha_rate_group, gem, gacha, skill_lot, skill_type_lot, gem_rare and
// gem_mix_success into input.swap_dir and, once all eight are on disk, makes them the table
// directory in one swap (an interrupted earlier swap is recovered first). The result says which
// set is in place: the old one after every failure that could be undone, the new one, or none
// until the next recovery puts the old one back. The caller holds the mod folder's lock.
platform::SwapResult write_tables(const BaseImages& base, const PatchInput& input);

// Makes the table directory empty in one swap, so the game reads its own tables again: either all
// eight go or none does. The result says which set is in place, as for write_tables. The caller
// holds the mod folder's lock.
platform::SwapResult remove_tables(const std::filesystem::path& table_dir, const std::filesystem::path& swap_dir);

// True when all eight tables are in the directory.
bool table_set_present(const std::filesystem::path& table_dir);

}  // namespace vantrell
