#pragma once
// Finding Reloaded-II and the game, and the paths the program works with.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrell {

struct ModPaths {
    std::string reloaded_path;  // Reloaded-II's executable, UTF-8, as written
    std::string game_path;      // the game's executable, UTF-8, as written
    std::filesystem::path mod_folder;
};

struct DetectedPaths {
    std::string reloaded_path;
    std::string game_path;
};

// Where discovery looks. The default is the real machine: APPDATA and the fixed install places.
struct DiscoverySources {
    std::optional<std::string> appdata;           // UTF-8; none when unset or not Unicode
    std::vector<std::string> reloaded_fallbacks;  // tried in order
};

DiscoverySources system_discovery_sources();

// ReloadedII.json under APPDATA, if APPDATA is known.
std::optional<std::filesystem::path> loader_config_path(const DiscoverySources& sources);

DetectedPaths detect_paths(const DiscoverySources& sources);
inline DetectedPaths detect_paths() { return detect_paths(system_discovery_sources()); }

}  // namespace vantrell
