#pragma once
// Other enabled mods that ship one of the tables this program writes. The loader serves one
// file per game path, so only one of the two mods' tables takes effect.

#include "loader/mod_ids.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// Bounds on the work, so a huge Mods folder or a long mod list cannot take unbounded time.
inline constexpr std::size_t MAX_MOD_FOLDERS_EXAMINED = 1000;
inline constexpr std::size_t MAX_ENABLED_MODS_EXAMINED = 1000;
inline constexpr std::size_t MAX_TABLE_FOLDER_ENTRIES = 4096;

struct TableConflict {
    std::string mod_id;
    std::string mod_name;             // ModName; empty when the manifest gives none
    std::vector<std::string> tables;  // "gem.tbl", ... in the program's table order
};

// Why the check could not run.
enum class ConflictsNotChecked : std::uint8_t {
    No,                  // it ran
    NoGameApplication,   // Reloaded-II has no application for the game
    SettingsUnreadable,  // the game's AppConfig.json cannot be read
};

struct TableConflicts {
    std::vector<TableConflict> mods{};  // in the order of EnabledMods
    ConflictsNotChecked not_checked = ConflictsNotChecked::No;
    std::string app_config{};  // SettingsUnreadable: the AppConfig.json, UTF-8
    bool cut_short = false;    // a bound was reached: some mods may not have been looked at
};

// Reads EnabledMods from the game's AppConfig.json and, for each enabled mod but this one, looks
// under its folder's GBFR/data/system/table for the eight tables. A mod's folder is the one whose
// ModConfig.json has its ModId: the folder named after the id when that holds, else found by
// looking through the Mods folder.
TableConflicts find_table_conflicts(const std::filesystem::path& app_config, const std::filesystem::path& mods_folder);

}  // namespace vantrell
