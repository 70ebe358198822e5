#pragma once
// Finding Reloaded-II and the game, and the paths the program works with.
// The loader module owns what Reloaded-II, Steam and the mod folder hold and how to start
// Reloaded-II. Must not: write Reloaded-II's or Steam's files, or make sentences (it returns
// codes and data; src/app words them).

#include "loader/discovery_sources.h"
#include "loader/loader_config.h"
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
    SteamProblem steam_problem{};                 // why Steam gave no game, when it was asked
    std::optional<LoaderConfig> loader_config{};  // where Reloaded-II's settings were read
};

// ReloadedII.json under APPDATA, if APPDATA is known.
std::optional<std::filesystem::path> loader_config_path(const DiscoverySources& sources);

// The game's application in Reloaded-II: the first registered application that mentions the
// game, in the order the folder lists them.
struct GameApplication {
    std::filesystem::path config_file;  // its AppConfig.json
    std::string location;               // AppLocation as written, possibly empty
};
std::optional<GameApplication> find_game_application(const LoaderConfig& config);

// Reloaded-II's application for the game when its AppLocation exists; otherwise Steam's
// installation; otherwise whatever Reloaded-II said (possibly nothing). Paths Reloaded-II wrote
// come as this system reaches them. Of several Reloaded-II settings found, the one whose Mods
// folder holds own_mod_folder is read.
DetectedPaths detect_paths(const DiscoverySources& sources, const std::filesystem::path& own_mod_folder = {});

}  // namespace vantrell
