#pragma once
// Generates the eight tables and swaps them into the table directory as one set.
// The patch module owns turning the game's tables and a patch input into the eight tables'
// bytes (pure) and this one write. Must not: decide what may be applied (src/app does), read
// settings or find paths.

#include "patch/base_images.h"
#include "patch/patch_input.h"
#include "patch/table_file.h"
#include "platform/folder_swap.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace vantrell {

// Hashes of the eight as written (platform::content_hash), in TableId order; empty for a table
// not in the set.
using StagedTableHashes = std::array<std::string, TABLE_COUNT>;

// A file that changes with the table set and never without it (the record of what is in the table
// directory): `file_name` in the folder that holds the swap's work folder, with the text made from
// the hashes of the set once it is staged (all empty for the empty set of a removal). No file name:
// none.
struct TableSetCompanion {
    std::string file_name{};
    std::function<std::string(const StagedTableHashes&)> text{};
};

// Writes gacha_lot, gacha_rate_group, gem, gacha, skill_lot, skill_type_lot, gem_rare and
// gem_mix_success into input.swap_dir and, once all eight are on disk, makes them the table
// directory in one swap (an interrupted earlier swap is recovered first), with the companion when
// one is given. The result says which set is in place: the old one after every failure that could
// be undone, the new one, or none until the next recovery puts the old one back; and what became
// of the companion. The caller holds the mod folder's lock.
platform::SwapResult write_tables(const BaseImages& base, const PatchInput& input,
                                  const TableSetCompanion& companion = {});

// Makes the table directory empty in one swap, so the game reads its own tables again: either all
// eight go or none does, and the companion with them. The result says which set is in place, as
// for write_tables. The caller holds the mod folder's lock.
platform::SwapResult remove_tables(const std::filesystem::path& table_dir, const std::filesystem::path& swap_dir,
                                   const TableSetCompanion& companion = {});

// True when all eight tables are in the directory.
bool table_set_present(const std::filesystem::path& table_dir);

}  // namespace vantrell
