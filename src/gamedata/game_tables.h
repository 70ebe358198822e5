#pragma once
// Reads the game's own gem.tbl, gacha_lot.tbl and skill_lot.tbl from the player's installation
// (data.i and data.N beside the game's executable). Read-only; nothing is cached.
// The gamedata module owns the game's archive format. Must not: write anything, or make
// sentences (it returns GameDataError codes; src/app words them).

#include "gamedata/archive_index.h"
#include "gamedata/archive_reader.h"
#include "gamedata/game_data_error.h"
#include "patch/base_images.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

struct BaseImagesResult {
    BaseImages images;                   // valid when there is no error
    std::optional<GameDataError> error;  // why the tables cannot be had

    bool ok() const { return !error; }
};

// game_path: the game's executable, as the player or discovery gave it (UTF-8).
BaseImagesResult read_base_images(std::string_view game_path);

// The tables taken from the game, in this order.
inline constexpr std::array<TableId, 3> GAME_TABLES = {TableId::Gem, TableId::GachaLot, TableId::SkillLot};

// "system/table/gem.tbl": a table's path inside the game's archive.
std::string game_table_path(TableId id);

struct GameTables {
    Bytes gem;
    Bytes gacha_lot;
    Bytes skill_lot;
    std::optional<GameDataError> error;  // the first failure; the tables are unset then

    bool ok() const { return !error; }
};

// The three tables from a parsed index and its archives, each checked for the expected layout.
GameTables read_game_tables(const ArchiveIndex& index, ArchiveFiles& archives);

// The same from the folder of the game's executable.
GameTables read_game_tables(std::string_view game_path);

}  // namespace vantrell
