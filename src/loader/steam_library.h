#pragma once
// Finding the game in Steam's libraries: Steam's folder holds steamapps/libraryfolders.vdf, which
// lists every library folder; a library that has the game holds steamapps/appmanifest_881020.acf,
// whose installdir names the game's folder under steamapps/common.

#include "loader/mod_ids.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// Libraries looked at per Steam folder; Steam itself offers a handful.
inline constexpr std::size_t MAX_STEAM_LIBRARIES = 64;

// Why one of Steam's files gave nothing.
enum class SteamFileFault : std::uint8_t {
    None,
    CannotOpen,
    TooLarge,  // over KEY_VALUES_MAX_BYTES
    CannotRead,
    NotKeyValues,  // detail: the KeyValues reader's reason ("line 3: a block is not closed")
    NoLibraryBlock,
    NoAppStateBlock,
    NoInstallFolder,
    InstallFolderNotPlain,  // detail: the folder named
};

struct SteamFileError {
    SteamFileFault fault = SteamFileFault::None;
    std::string detail{};

    bool operator==(const SteamFileError&) const = default;
};

struct SteamLibraries {
    std::vector<std::string> folders;  // UTF-8, in the file's order
    SteamFileError error{};            // why the text was refused; None when read
};

// The library folders of a libraryfolders.vdf text. Both layouts Steam has written are read:
// "libraryfolders" { "0" { "path" "..." } } and the older "LibraryFolders" { "1" "..." }.
SteamLibraries parse_library_folders(std::string_view text);

struct SteamInstallDir {
    std::string folder;      // a single folder name under steamapps/common
    SteamFileError error{};  // why none was found; None when found
};

// installdir of an appmanifest_*.acf text. A name that would leave steamapps/common (a path
// separator, "." or "..") is refused.
SteamInstallDir parse_app_manifest(std::string_view text);

// Why Steam gave no game: the first thing that went wrong, else that nothing was there.
enum class SteamProblemKind : std::uint8_t {
    None,
    SteamNotFound,          // none of the folders holds steamapps
    GameNotInLibraries,     // no library has the game's manifest
    LibraryListUnreadable,  // path: libraryfolders.vdf; reason
    ManifestUnreadable,     // path: the game's appmanifest_*.acf; reason
    ExecutableMissing,      // path: the game's folder the manifest names
};

struct SteamProblem {
    SteamProblemKind kind = SteamProblemKind::None;
    std::string path{};  // UTF-8
    SteamFileError reason{};

    bool operator==(const SteamProblem&) const = default;
};

struct SteamGame {
    std::string game_path;  // UTF-8; empty when not found
    SteamProblem problem;   // why not; None when found
};

// Looks in each Steam folder in turn (folders that do not exist are passed over) and returns
// the first game executable that exists. Never fails; reads only small files with limits.
SteamGame find_game_in_steam(const std::vector<std::string>& steam_folders);

}  // namespace vantrell
