#pragma once
// Finding Reloaded-II and the game, and the paths the program works with.

#include "loader/steam_library.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrell {

// Where the game path came from, so the player can tell a guess from their own choice.
enum class GamePathSource : std::uint8_t { None, ReloadedII, Steam, Player };

struct ModPaths {
    std::string reloaded_path;  // Reloaded-II's executable, UTF-8, as written
    std::string game_path;      // the game's executable, UTF-8, as written
    std::filesystem::path mod_folder;
    GamePathSource game_source = GamePathSource::None;
    SteamProblem game_search{};  // why discovery found no game; None otherwise
};

struct DetectedPaths {
    std::string reloaded_path;
    std::string game_path;
    GamePathSource game_source = GamePathSource::None;
    SteamProblem steam_problem{};  // why Steam gave no game, when it was asked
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

// The game's application in Reloaded-II: the first registered application that mentions the
// game, in the order the folder lists them.
struct GameApplication {
    std::filesystem::path config_file;  // its AppConfig.json
    std::string location;               // AppLocation as written, possibly empty
};
std::optional<GameApplication> find_game_application(const DiscoverySources& sources);

// Steam's folders to look in, in order: steam_path, steam_fallbacks, then those under home.
std::vector<std::string> steam_folders(const DiscoverySources& sources);

// Reloaded-II's application for the game when its AppLocation exists; otherwise Steam's
// installation; otherwise whatever Reloaded-II said (possibly nothing).
DetectedPaths detect_paths(const DiscoverySources& sources);
inline DetectedPaths detect_paths() { return detect_paths(system_discovery_sources()); }

}  // namespace vantrell
