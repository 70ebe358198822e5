/*
 * Lays out a game folder, a mod folder and two empty folders under one root, and turns the result
 * into the floor program's command line. The game folder comes first, since the saved settings and
 * the chunk list take their paths from it. floor_arguments reads table sizes from disk, so the
 * copied executable has to run in between.
 */
#include "apply_world.h"

#include "fixtures/game_folder_fixture.h"
#include "gamedata/game_tables.h"
#include "loader/mod_folder.h"
#include "patch/table_file.h"
#include "platform/platform.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vantrell::bench {

namespace {

// 66,667 filler chunks of three files plus the standard dozen: 200,000 entries in about 6 MB.
constexpr std::size_t FILLER_CHUNKS = 66'663;
// 66,663 chunks of three files make 199,989 filler entries.
constexpr std::size_t FILES_PER_FILLER_CHUNK = 3;

// Exact mode, three picks: one pinned trait, two random.
std::string settings_text(const std::filesystem::path& game_exe) {
    const nlohmann::json settings{
        {"gacha_mode", false},
        {"game_path", platform::path_to_utf8(game_exe)},
        {"picks",
         {{{"sigil", "War Elemental+"}, {"sub", "HP"}},
          {{"sigil", "Aegis V+"}, {"sub", "Random"}},
          {{"sigil", "Immortal Shell+"}, {"sub", "Random"}}}},
        {"reloaded_path", ""},
        {"sigil_only", false},
    };
    return settings.dump(2);
}

void write(const std::filesystem::path& path, std::string_view text) {
    if (platform::write_file(path, text)) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

ApplyWorld make_apply_world(const std::filesystem::path& root, const std::filesystem::path& vantrell_exe) {
    test::GameArchiveOptions options;
    // Two tables share an archive; the floor reopens only when the path changes from one chunk to
    // the next.
    options.table_archives = {0, 1, 1};
    options.filler_chunks = FILLER_CHUNKS;
    options.files_per_filler_chunk = FILES_PER_FILLER_CHUNK;
    const test::GameArchive archive = test::standard_game_archive(options);

    ApplyWorld world;
    const std::filesystem::path game = root / "game";
    world.game_exe = test::write_game_folder(game, archive);
    world.index = game / "data.i";
    world.index_bytes = static_cast<std::size_t>(std::filesystem::file_size(world.index));
    world.archive_files = archive.archive_file_hashes.size();
    for (std::size_t i = 0; i < GAME_TABLES.size(); ++i) {
        // A file's position in the archive selects its indexer record, which in turn names the
        // chunk; at() throws if either index is out of range.
        const test::IndexerRecord& file =
            archive.file_to_chunk_indexers.at(archive.position_of(game_table_path(GAME_TABLES[i])));
        const test::ChunkRecord& chunk = archive.chunks.at(static_cast<std::size_t>(file.chunk_entry_index));
        world.table_chunks[i] = {game / archive_file_name(chunk.data_file_number), chunk.file_offset, chunk.size};
    }

    world.mod_folder = root / "mod";
    std::filesystem::create_directories(world.mod_folder);
    world.vantrell = world.mod_folder / vantrell_exe.filename();
    // An executable left in this root by an earlier call is replaced instead of making the copy
    // throw.
    std::filesystem::copy_file(vantrell_exe, world.vantrell, std::filesystem::copy_options::overwrite_existing);
    write(world.mod_folder / "picker_settings.json", settings_text(world.game_exe));

    world.appdata = root / "appdata";
    std::filesystem::create_directories(world.appdata);
    world.floor_out = root / "floor";
    // The floor creates only a staging folder inside this one, so this one has to exist before it
    // runs.
    std::filesystem::create_directories(world.floor_out);
    return world;
}

// apply_floor.c reads its arguments by position: 1 program + 1 index + 3 * 3 chunk values + 1
// folder + 8 * 2 table values = 28. It rejects any other count, so TABLE_COUNT has to be 8.
std::vector<std::string> floor_arguments(const ApplyWorld& world, const std::filesystem::path& floor_exe) {
    std::vector<std::string> arguments{floor_exe.string(), world.index.string()};
    for (const StoredChunk& chunk : world.table_chunks) {
        arguments.push_back(chunk.archive.string());
        arguments.push_back(std::to_string(chunk.offset));
        arguments.push_back(std::to_string(chunk.size));
    }
    arguments.push_back(world.floor_out.string());
    const std::filesystem::path tables = table_dir(world.mod_folder);
    for (std::size_t i = 0; i < TABLE_COUNT; ++i) {
        const std::string name(table_file_name(static_cast<TableId>(i)));
        arguments.push_back(name);
        arguments.push_back(std::to_string(std::filesystem::file_size(tables / name)));
    }
    return arguments;
}

}  // namespace vantrell::bench
