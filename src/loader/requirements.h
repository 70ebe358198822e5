#pragma once
// Is the loader mod gbfrelink.utility.manager, with its dependencies, installed in Reloaded-II?

#include "loader/game_version.h"
#include "loader/mod_ids.h"
#include "loader/mod_paths.h"
#include "loader/reloaded_setup.h"
#include "loader/steam_launch_options.h"
#include "loader/table_conflicts.h"
#include "loader/version_number.h"

#include <cstdint>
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
    // Not installed, but a ModConfig.json of this mod is there that Reloaded-II cannot read (so it
    // does not list the mod): the file, and why. Reinstalling the mod in Reloaded-II writes it again.
    std::optional<JsonFileProblem> broken{};
};

// What is known of the game the paths name.
struct GameCheck {
    std::string path{};                      // the game path checked, as written; empty: none set
    bool found = false;                      // it names an existing file
    bool folder = false;                     // it names a folder, not the game's program
    std::optional<VersionNumber> version{};  // read from the executable
    GameVersionProblem version_problem = GameVersionProblem::None;  // why the version is unknown, when found
    SteamProblem search_problem{};  // why discovery found no game, when the path is empty
};

// Whether Reloaded-II sees this mod folder: it lies in the Mods folder (as the file system
// compares names), or Reloaded-II finds our ModId in a folder that is this one.
enum class ModFolderSight : std::uint8_t {
    Unknown,  // the Mods folder is not known
    Seen,
    NotSeen,
};

struct ModFolderCheck {
    ModFolderSight sight = ModFolderSight::Unknown;
    std::string mod_folder{};   // UTF-8
    std::string mods_folder{};  // Reloaded-II's Mods folder, UTF-8
    std::string loaded_copy{};  // NotSeen: the folder of the copy of this mod Reloaded-II loads; empty when none
};

// The game's application in Reloaded-II and what it enables.
struct RegistrationCheck {
    bool checked = false;  // Reloaded-II's settings were read
    RegistrationState state = RegistrationState::NotRegistered;
    std::string app_config{};       // its AppConfig.json, UTF-8
    std::string location{};         // its AppLocation made absolute, as a path of this system (UTF-8)
    bool vantrell_enabled = false;  // our ModId is in its EnabledMods
    bool loader_enabled = false;    // the loader mod's is
    // NotRegistered, while an AppConfig.json that mentions the game exists but Reloaded-II cannot
    // read it (so it does not list the game): that file, and why. Reloaded-II writes it again when
    // the game's application is edited or added again.
    std::optional<JsonFileProblem> unreadable{};
};

struct RequirementStatus {
    std::vector<RequiredMod> required_mods;
    bool mods_folder_found = false;
    bool all_installed = false;
    std::optional<std::string> loader_version{};  // ModVersion of the loader mod's manifest, as written
    std::string loader_name{};                    // ModName of the loader mod's manifest; empty when none
    GameCheck game{};
    ModFolderCheck mod_folder{};
    RegistrationCheck registration{};
    TableConflicts conflicts{};
    std::optional<LoaderConfig> loader_config{};  // where Reloaded-II's settings were read; none: not found
    // The folders read, and why those (settings Reloaded-II cannot read included); none: no
    // settings found.
    std::optional<ReloadedFolders> folders{};
    // Whether Steam starts the game through this program (--run); filled in by the window's check,
    // which knows the program's path.
    SteamRunOptionSight steam_run_option{};
};

// Reads Reloaded-II's settings once, looks through its Mods folder once (within bounds) and checks
// every link between this mod folder and the game: the loader mod and its dependencies by their
// ModId, where this folder lies, the game's registration and its enabled mods, other mods that
// ship the same tables and whose copy wins, and the game's version. Never fails.
RequirementStatus check_requirements(const DiscoverySources& sources, const ModPaths& paths);
inline RequirementStatus check_requirements(const DiscoverySources& sources) {
    return check_requirements(sources, ModPaths{});
}
}  // namespace vantrell
