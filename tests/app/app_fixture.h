#pragma once
// A synthetic game folder and an empty mod folder side by side, and the tables the writer gives
// for a selection, to compare with what the app wrote.

#include "app/app_state.h"
#include "app/patch_picks.h"
#include "catalogue/selection.h"
#include "fixtures/base_tables_fixture.h"
#include "fixtures/game_folder_fixture.h"
#include "fixtures/temp_dir.h"
#include "loader/mod_folder.h"
#include "patch/table_writer.h"
#include "platform/platform.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vantrell::test {

inline constexpr std::array<TableId, TABLE_COUNT> ALL_TABLES{
    TableId::GachaLot, TableId::GachaRateGroup, TableId::Gem,     TableId::Gacha,
    TableId::SkillLot, TableId::SkillTypeLot,   TableId::GemRare, TableId::GemMixSuccess,
};

// File name -> content (none when missing) of the eight tables in a directory.
using TableSet = std::map<std::string, std::optional<std::string>>;

inline TableSet read_table_set(const std::filesystem::path& dir) {
    TableSet set;
    for (TableId id : ALL_TABLES) {
        std::string name(table_file_name(id));
        set[name] = test::file_content(dir / platform::path_from_utf8(name));
    }
    return set;
}

// What the writer produces from the synthetic game tables for these picks, flag and mask.
inline TableSet expected_tables(const std::vector<PatchPick>& picks, bool sigil_only, const TraitMask& mask) {
    TempDir out;
    PatchInput input;
    input.table_dir = out.path() / "tables";
    input.picks = picks;
    input.sigil_only = sigil_only;
    input.trait_mask = mask;
    if (write_tables(synthetic_base_images(), input)) return {};
    return read_table_set(input.table_dir);
}

inline TraitMask mask_without(std::initializer_list<std::size_t> excluded) {
    TraitMask mask = all_traits_allowed();
    for (std::size_t i : excluded) mask[i] = 0;
    return mask;
}

struct AppFolders {
    TempDir root;
    std::filesystem::path game_exe = write_game_folder(root / "game", standard_game_archive());
    std::filesystem::path mod = root.make_dir("mod");

    std::filesystem::path tables() const { return table_dir(mod); }
    std::filesystem::path settings() const { return mod / "picker_settings.json"; }
    std::filesystem::path manifest() const { return mod / "ModConfig.json"; }
    ModPaths paths() const { return ModPaths{"", platform::path_to_utf8(game_exe), mod}; }
    ModPaths paths_without_game() const { return ModPaths{"", platform::path_to_utf8(root / "no-game/game.exe"), mod}; }
    std::optional<std::string> settings_file() const { return test::file_content(settings()); }
    // gem.tbl as a folder: the writer gets as far as gacha_lot and gacha_rate_group, then fails.
    void block_gem_table() const { std::filesystem::create_directories(tables() / "gem.tbl"); }
    void unblock_gem_table() const { std::filesystem::remove_all(tables() / "gem.tbl"); }
};

// Discovery that finds nothing: no APPDATA, no fallback install places.
inline DiscoverySources no_discovery() { return DiscoverySources{std::nullopt, {}}; }

}  // namespace vantrell::test
