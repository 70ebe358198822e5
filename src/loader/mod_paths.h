#pragma once
// Finding Reloaded-II and the game, and the paths the program works with.
// The loader module owns what Reloaded-II, Steam and the mod folder hold and how to start
// Reloaded-II. Must not: write Reloaded-II's or Steam's files, or make sentences (it returns
// codes and data; src/app words them).

#include "loader/discovery_sources.h"
#include "loader/json_file.h"
#include "loader/loader_config.h"
#include "loader/steam_library.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrell {

// Where the game path came from, so the player can tell a guess from their own choice.
enum class PathSource : std::uint8_t {
    None,          // nothing found
    ReloadedII,    // Reloaded-II's settings: LauncherPath, or the game's application
    Steam,         // the game, in one of Steam's libraries
    InstallPlace,  // Reloaded-II, at one of its usual install places
    Saved,         // picker_settings.json, where it differs from what discovery found
    Typed,         // typed or chosen in this window
};

struct ModPaths {
    std::string reloaded_path;  // Reloaded-II's executable, UTF-8, as written
    std::string game_path;      // the game's executable, UTF-8, as written
    std::filesystem::path mod_folder;
    PathSource game_source = PathSource::None;
    SteamProblem game_search{};  // why discovery found no game; None otherwise
    PathSource reloaded_source = PathSource::None;
    // A saved path that named nothing and gave way to the discovered one; empty otherwise.
    std::string game_saved_gone{};
    std::string reloaded_saved_gone{};
};

struct DetectedPaths {
    std::string reloaded_path;
    std::string game_path;
    PathSource game_source = PathSource::None;
    PathSource reloaded_source = PathSource::None;
    SteamProblem steam_problem{};                 // why Steam gave no game, when it was asked
    std::optional<LoaderConfig> loader_config{};  // where Reloaded-II's settings were read
    // Those settings exist but Reloaded-II cannot read them: the file and why. Reloaded-II then uses
    // the folders beside Reloaded-II.exe, and so does discovery.
    std::optional<JsonFileProblem> settings_problem{};
};

// After the saved paths were taken over the discovered ones: a saved path that names nothing gives
// way to a discovered one that exists (kept in *_saved_gone); a saved path that exists, or one with
// nothing better found, stays and is labelled Saved.
void settle_saved_paths(ModPaths& paths, const DetectedPaths& detected, bool took_reloaded, bool took_game);

// Reloaded-II's application for the game (game_application) when its AppLocation exists; otherwise Steam's
// installation; otherwise whatever Reloaded-II said (possibly nothing). Paths Reloaded-II wrote
// come as this system reaches them. Of several Reloaded-II settings found, the one whose Mods
// folder holds own_mod_folder is read.
DetectedPaths detect_paths(const DiscoverySources& sources, const std::filesystem::path& own_mod_folder = {});

}  // namespace vantrell
