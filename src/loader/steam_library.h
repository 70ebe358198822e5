#pragma once
// Finding the game in Steam's libraries: Steam's folder holds steamapps/libraryfolders.vdf, which
// lists every library folder; a library that has the game holds steamapps/appmanifest_881020.acf,
// whose installdir names the game's folder under steamapps/common.

#include "loader/mod_ids.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// Libraries looked at per Steam folder; Steam itself offers a handful.
inline constexpr std::size_t MAX_STEAM_LIBRARIES = 64;

struct SteamLibraries {
    std::vector<std::string> folders;  // UTF-8, in the file's order
    std::string error;                 // why the text was refused; empty when read
};

// The library folders of a libraryfolders.vdf text. Both layouts Steam has written are read:
// "libraryfolders" { "0" { "path" "..." } } and the older "LibraryFolders" { "1" "..." }.
SteamLibraries parse_library_folders(std::string_view text);

struct SteamInstallDir {
    std::string folder;  // a single folder name under steamapps/common
    std::string error;   // why none was found; empty when found
};

// installdir of an appmanifest_*.acf text. A name that would leave steamapps/common (a path
// separator, "." or "..") is refused.
SteamInstallDir parse_app_manifest(std::string_view text);

struct SteamGame {
    std::string game_path;  // UTF-8; empty when not found
    std::string problem;    // why not, as a sentence for the player; empty when found
};

// Looks in each Steam folder in turn (folders that do not exist are passed over) and returns
// the first game executable that exists. Never fails; reads only small files with limits.
SteamGame find_game_in_steam(const std::vector<std::string>& steam_folders);

}  // namespace vantrell
