#pragma once
// Finding Reloaded-II and the game, and the paths the program works with.

#include "loader/steam_library.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrell {

// Where a path came from, so the player can tell a guess from their own choice.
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
    SteamProblem steam_problem{};  // why Steam gave no game, when it was asked
    PathSource reloaded_source = PathSource::None;
};

// Where discovery looks. The default is the real machine: APPDATA, the fixed install places,
// and Steam's folders.
struct DiscoverySources {
    std::optional<std::string> appdata;           // UTF-8; none when unset or not Unicode
    std::vector<std::string> reloaded_fallbacks;  // tried in order
    std::optional<std::string> steam_path{};      // Steam's folder as its registry value SteamPath gives it
    std::vector<std::string> steam_fallbacks{};   // Steam's usual folders, tried after steam_path
    std::optional<std::string> home{};            // the home folder, for Steam's folders under it (Linux)
};

DiscoverySources system_discovery_sources();

// ReloadedII.json under APPDATA, if APPDATA is known.
std::optional<std::filesystem::path> loader_config_path(const DiscoverySources& sources);

// After the saved paths were taken over the discovered ones: a saved path that names nothing gives
// way to a discovered one that exists (kept in *_saved_gone); a saved path that exists, or one with
// nothing better found, stays and is labelled Saved.
void settle_saved_paths(ModPaths& paths, const DetectedPaths& detected, bool took_reloaded, bool took_game);

// Steam's folders to look in, in order: steam_path, steam_fallbacks, then those under home.
std::vector<std::string> steam_folders(const DiscoverySources& sources);

// Reloaded-II's application for the game (its AppLocation made absolute) when that exists;
// otherwise Steam's installation; otherwise whatever Reloaded-II said (possibly nothing).
DetectedPaths detect_paths(const DiscoverySources& sources);
inline DetectedPaths detect_paths() { return detect_paths(system_discovery_sources()); }

}  // namespace vantrell
