/*
 * Takes the path of the game's executable, opens data.i in the same folder and reads three tables
 * through that index, checking the layout of each before it is kept. Control goes from the path
 * checks to the index, then to the archives, and the first failure ends the run as a GameDataError
 * instead of an exception. read_base_images wraps this and hands the finished tables to
 * make_base_images.
 */
#include "gamedata/game_tables.h"

#include "gamedata/archive_files_on_disk.h"
#include "gamedata/table_checks.h"
#include "platform/platform.h"
#include "platform/read_only_file.h"

#include <memory>
#include <variant>

namespace vantrell {

namespace {

// Starts from a fresh GameTables, so tables read before the failure are dropped and the caller
// never sees a partial set.
GameTables failed(GameDataError error) {
    GameTables tables;
    tables.error = std::move(error);
    return tables;
}

// Where a table's bytes are stored. SkillLot takes the default branch, so a table added to
// GAME_TABLES needs its own case here or it would overwrite skill_lot.
Bytes& slot(GameTables& tables, TableId id) {
    switch (id) {
    case TableId::Gem: return tables.gem;
    case TableId::GachaLot: return tables.gacha_lot;
    default: return tables.skill_lot;
    }
}

std::variant<ArchiveIndex, GameDataError> read_index(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "data.i";
    std::optional<platform::ReadOnlyFile> file = platform::ReadOnlyFile::open(path);
    if (!file) {
        // open gives the same empty result for both causes; the existence check tells an
        // unreadable index from an absent one.
        if (platform::entry_exists(path)) {
            return GameDataError{GameDataFailure::IndexUnreadable, "data.i"};
        }
        return GameDataError{GameDataFailure::IndexMissing, platform::path_to_utf8(folder)};
    }
    // Only the parts the lookups need are read, each checked against the size the file had here.
    std::variant<ArchiveIndex, GameDataFailure> index =
        ArchiveIndex::open(std::make_unique<DiskIndexSource>(std::move(*file)));
    if (const auto* failure = std::get_if<GameDataFailure>(&index)) {
        return GameDataError{*failure, "data.i"};
    }
    // std::get yields a reference into the local variant, so the move has to be spelled out.
    return std::move(std::get<ArchiveIndex>(index));
}

}  // namespace

std::string game_table_path(TableId id) { return "system/table/" + std::string(table_file_name(id)); }

GameTables read_game_tables(const ArchiveIndex& index, ArchiveFiles& archives) {
    GameTables tables;
    for (const TableId id : GAME_TABLES) {
        FileRead read = read_archive_file(index, game_table_path(id), archives);
        if (!read.ok()) {
            return failed(std::move(*read.error));
        }
        // Checked while read.bytes still owns the data; the move into the slot comes last.
        if (std::optional<LayoutProblem> problem = layout_problem(id, read.bytes)) {
            return failed({GameDataFailure::TableLayout, std::string(table_file_name(id)), std::move(*problem)});
        }
        slot(tables, id) = std::move(read.bytes);
    }
    return tables;
}

GameTables read_game_tables(std::string_view game_path) {
    // Tested first because an empty path is not absolute either and would be reported as relative.
    if (game_path.empty()) {
        return failed({GameDataFailure::GamePathNotSet, {}});
    }
    const std::filesystem::path exe = platform::path_from_utf8(game_path);
    if (!exe.is_absolute()) {
        return failed({GameDataFailure::GamePathRelative, std::string(game_path)});
    }
    // Has to precede parent_path: for a folder that would give the level above, and data.i would
    // be sought in the wrong place.
    if (platform::folder_exists(exe)) {
        return failed({GameDataFailure::GamePathIsFolder, std::string(game_path)});
    }
    const std::filesystem::path folder = exe.parent_path();
    std::variant<ArchiveIndex, GameDataError> index = read_index(folder);
    if (auto* error = std::get_if<GameDataError>(&index)) {
        return failed(std::move(*error));
    }
    DiskArchiveFiles archives(folder);
    return read_game_tables(std::get<ArchiveIndex>(index), archives);
}

BaseImagesResult read_base_images(std::string_view game_path) {
    GameTables tables = read_game_tables(game_path);
    BaseImagesResult result;
    if (!tables.ok()) {
        result.error = std::move(tables.error);
        return result;
    }
    result.images = make_base_images(std::move(tables.gem), std::move(tables.gacha_lot), std::move(tables.skill_lot));
    return result;
}

}  // namespace vantrell
