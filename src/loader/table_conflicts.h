#pragma once
// Other mods loaded for the game that ship one of the tables this program writes. The loader mod
// serves one file per game path, the one of the mod loaded last, so only one of two mods' tables
// takes effect: which one follows from Reloaded-II's load order.

#include "loader/mod_ids.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

class ModIndex;

// Bounds on the work, so a long mod list cannot take unbounded time.
inline constexpr std::size_t MAX_ENABLED_MODS_EXAMINED = 1000;
inline constexpr std::size_t MAX_TABLE_FOLDER_ENTRIES = 4096;

// Whose tables the game gets.
enum class ConflictWinner : std::uint8_t {
    Them,       // the other mod loads after this one
    Us,         // the other mod loads before this one
    NotLoaded,  // this mod is not loaded at all: theirs
};

struct TableConflict {
    std::string mod_id;
    std::string mod_name;             // ModName; empty when the manifest gives none
    std::vector<std::string> tables;  // "gem.tbl", ... in the program's table order
    ConflictWinner winner = ConflictWinner::Them;
};

struct TableConflicts {
    std::vector<TableConflict> mods{};  // in load order
    bool cut_short = false;             // a bound was reached: some mods may not have been looked at
};

// The order in which Reloaded-II loads the enabled mods: EnabledMods' order, each mod's
// dependencies (as the index knows them) moved ahead of it, each mod once. Mods the index does not
// know keep their place. At most MAX_ENABLED_MODS_EXAMINED ids.
struct LoadOrder {
    std::vector<std::string> mod_ids;
    bool cut_short = false;
};
LoadOrder load_order(const std::vector<std::string>& enabled_mods, ModIndex& index);

// For each mod of the load order but this one, looks under its folder's GBFR/data/system/table
// for the eight tables.
TableConflicts find_table_conflicts(const std::vector<std::string>& enabled_mods, ModIndex& index);

}  // namespace vantrell
