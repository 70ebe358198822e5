#pragma once
// Where Reloaded-II keeps its settings (ReloadedII.json), and how the paths it wrote there read on
// this system. On Windows that is the roaming folder APPDATA names. On Linux Reloaded-II runs in a
// Proton prefix (the game's, or a non-Steam shortcut's when the player added it to Steam) or in
// ~/.wine, and the paths it writes are Windows paths inside that prefix.

#include "loader/discovery_sources.h"
#include "loader/steam_library.h"
#include "loader/wine_paths.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

enum class LoaderConfigPlace : std::uint8_t {
    AppData,      // the roaming folder APPDATA names
    Chosen,       // the ReloadedII.json (or its folder) the player gave as Reloaded-II's path
    GamePrefix,   // the game's Proton prefix
    OtherPrefix,  // another Proton prefix: Reloaded-II added to Steam as a non-Steam game
    WineHome,     // the Wine prefix ~/.wine
};

struct LoaderConfig {
    std::filesystem::path file;  // ReloadedII.json
    LoaderConfigPlace place = LoaderConfigPlace::AppData;
    std::optional<WinePrefix> prefix{};  // the prefix Reloaded-II runs in; none: this system's own paths
    std::string app_id{};                // Steam's id of the prefix (a game or a shortcut); empty otherwise
};

// ReloadedII.json under APPDATA, if APPDATA is known.
std::optional<std::filesystem::path> loader_config_path(const DiscoverySources& sources);

// The settings file inside a Windows user's folder: AppData/Roaming/Reloaded-Mod-Loader-II/ReloadedII.json.
std::filesystem::path loader_config_in(const std::filesystem::path& user_folder);

// Every ReloadedII.json discovery finds, in the order preferred: APPDATA's; then, when there is a
// home, those in the game's Proton prefix (game_app_id first, in the game's library first), in
// every other prefix of each library's compatdata, and in ~/.wine.
std::vector<LoaderConfig> find_loader_configs(const DiscoverySources& sources, const SteamLibrarySearch& steam,
                                              const SteamGame& game);

// A ReloadedII.json the player pointed at: the file itself, the folder holding it, or a
// Reloaded-II.exe whose settings are beside it (portable) or in the prefix it is installed in.
// Inside a prefix, that prefix's paths apply. None when the path leads to no settings.
std::optional<LoaderConfig> chosen_loader_config(std::string_view path);

// The one to read: the one the player pointed at; of several found, the first whose Mods folder
// holds this program's own mod folder, else the first whose LauncherPath is the Reloaded-II the
// player gave, else the first.
std::optional<LoaderConfig> choose_loader_config(const std::vector<LoaderConfig>& found,
                                                 const std::filesystem::path& own_mod_folder,
                                                 std::string_view reloaded_path);

// All of the above: Steam's libraries, the game in them, and the settings chosen.
std::optional<LoaderConfig> find_loader_config(const DiscoverySources& sources,
                                               const std::filesystem::path& own_mod_folder,
                                               std::string_view reloaded_path);

// A path Reloaded-II wrote, as this system reaches it (UTF-8): through the prefix it runs in, or
// as written when it runs on this system itself or the text is no drive path of the prefix.
std::string system_path(const LoaderConfig& config, std::string_view written);

// A path of this system as Reloaded-II knows it, for its command line: the reverse of system_path.
std::string loader_path(const LoaderConfig& config, std::string_view system);

}  // namespace vantrell
