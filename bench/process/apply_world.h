#pragma once
// A player's machine the size of a real installation, for timing `--apply` and the window's
// start: a game folder whose data.i (about 6 MB) indexes 200,000 files, the three tables the
// program reads in two data.N archives, and a mod folder holding a copy of Vantrell with a
// typical exact-mode selection saved.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrell::bench {

struct StoredChunk {
    std::filesystem::path archive;  // data.N
    std::uint64_t offset = 0;
    std::uint32_t size = 0;  // stored bytes
};

struct ApplyWorld {
    std::filesystem::path game_exe;
    std::filesystem::path index;  // data.i
    std::filesystem::path mod_folder;
    std::filesystem::path vantrell;  // the copy in the mod folder
    std::filesystem::path appdata;   // empty: no Reloaded-II to find, the same on every machine
    std::filesystem::path floor_out;
    std::array<StoredChunk, 3> table_chunks;  // gem.tbl, gacha_lot.tbl, skill_lot.tbl
    std::size_t index_bytes = 0;
    std::size_t archive_files = 0;
};

// Writes the world under `root` (created if needed) with a copy of the executable.
ApplyWorld make_apply_world(const std::filesystem::path& root, const std::filesystem::path& vantrell_exe);

// The floor's command line: reads what the program reads and writes files of the sizes of the
// tables the program wrote into the mod folder (so run the program once first).
std::vector<std::string> floor_arguments(const ApplyWorld& world, const std::filesystem::path& floor_exe);

}  // namespace vantrell::bench
