#pragma once
// Is the loader mod gbfrelink.utility.manager, with its dependencies, installed in Reloaded-II?

#include "loader/game_version.h"
#include "loader/mod_ids.h"
#include "loader/mod_paths.h"
#include "loader/table_conflicts.h"
#include "loader/version_number.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrell {

// The first loader version that serves the 2.0.x game (Endless Ragnarok).
inline const VersionNumber LOWEST_LOADER_VERSION{{2, 0, 1}};

struct RequiredMod {
    std::string mod_id;
    bool installed = false;
};

// What is known of the game the paths name.
struct GameCheck {
    std::string path{};                      // the game path checked, as written; empty: none set
    bool found = false;                      // it names an existing file
    std::optional<VersionNumber> version{};  // read from the executable
    GameVersionProblem version_problem = GameVersionProblem::None;  // why the version is unknown, when found
    SteamProblem search_problem{};  // why discovery found no game, when the path is empty
};

struct RequirementStatus {
    std::vector<RequiredMod> required_mods;
    bool mods_folder_found = false;
    bool all_installed = false;
    std::optional<std::string> loader_version{};  // ModVersion of the loader mod's manifest, as written
    GameCheck game{};
    TableConflicts conflicts{};
    std::optional<LoaderConfig> loader_config{};  // where Reloaded-II's settings were read; none: not found
};

// Reloaded-II's Mods folder (ModConfigDirectory) as this system reaches it.
std::optional<std::filesystem::path> find_mods_folder(const LoaderConfig& config);
std::optional<std::filesystem::path> find_mods_folder(const DiscoverySources& sources);
bool is_mod_installed(const std::filesystem::path& mods_folder, std::string_view mod_id);
// Also reads the game's version and looks for other mods that change the same tables. Reads a
// few small files, the executable's headers and, for mods not in a folder named after their id,
// a bounded part of the Mods folder; never fails.
RequirementStatus check_requirements(const DiscoverySources& sources, const ModPaths& paths);
inline RequirementStatus check_requirements(const DiscoverySources& sources) {
    return check_requirements(sources, ModPaths{});
}
}  // namespace vantrell
