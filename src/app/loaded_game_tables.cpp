/*
 * Reads the game's tables, or returns an earlier read that still holds. load_game_tables compares
 * the path and the stamps from archive_stamps with those kept in `known`; a match returns the same
 * shared object, otherwise a new one is filled.
 */
#include "app/loaded_game_tables.h"

#include "platform/platform.h"

#include <algorithm>
#include <cctype>

namespace vantrell {
namespace {

bool is_archive_file_name(std::string_view name) {
    if (name == "data.i") return true;
    // The size test rejects a bare "data.", which all_of would accept as an empty range; "data.12"
    // passes, "data.1a" does not.
    if (!name.starts_with("data.") || name.size() == 5) return false;
    return std::all_of(name.begin() + 5, name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// data.i and the data.N files beside the game's executable, in name order. A path that cannot
// be used gives none: such a read fails before it looks at any file.
std::vector<std::pair<std::string, std::optional<platform::FileStamp>>> archive_stamps(std::string_view game_path) {
    std::vector<std::pair<std::string, std::optional<platform::FileStamp>>> stamps;
    const std::filesystem::path exe = platform::path_from_utf8(game_path);
    if (game_path.empty() || !exe.is_absolute()) return stamps;
    const std::filesystem::path folder = exe.parent_path();
    stamps.emplace_back("data.i", platform::file_stamp(folder / "data.i"));
    if (const auto entries = platform::list_directory(folder)) {
        for (const std::filesystem::path& entry : *entries) {
            const std::string name = platform::path_to_utf8(entry.filename());
            if (name != "data.i" && is_archive_file_name(name)) stamps.emplace_back(name, platform::file_stamp(entry));
        }
    }
    // data.i is always first, so begin() + 1 is valid. The rest is sorted as text (data.10 before
    // data.2), so listing order cannot make equal stamps differ.
    std::sort(stamps.begin() + 1, stamps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return stamps;
}

}  // namespace

SharedGameTables load_game_tables(std::string_view game_path, const SharedGameTables& known) {
    // Taken before the read: a file that changes during it leaves older stamps here, and the next
    // call reads again.
    auto stamps = archive_stamps(game_path);
    if (known && known->game_path == game_path && known->stamps == stamps) return known;
    auto loaded = std::make_shared<LoadedGameTables>();
    loaded->game_path = std::string(game_path);
    loaded->stamps = std::move(stamps);
    loaded->result = read_base_images(game_path);
    if (loaded->result.ok()) loaded->hashes = game_table_hashes(loaded->result.images);
    return loaded;
}

}  // namespace vantrell
