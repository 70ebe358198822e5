#pragma once
// Finding the game in Steam's libraries: Steam's folder holds steamapps/libraryfolders.vdf, which
// lists every library folder; a library that has the game holds steamapps/appmanifest_881020.acf
// (or that of Endless Ragnarok's own product), whose installdir names the game's folder under
// steamapps/common. On Linux each library's steamapps/compatdata holds the Proton prefixes.

#include "loader/mod_ids.h"

#include <cstdint>
#include <filesystem>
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
// "libraryfolders" { "0" { "path" "..." } } and the older "LibraryFolders" { "1" "..." }. A text
// that goes wrong part of the way (a file cut short) gives its error and, as Steam keeps what it
// could read, the libraries listed completely before the fault.
SteamLibraries parse_library_folders(std::string_view text);

struct SteamInstallDir {
    std::string folder;      // a single folder name under steamapps/common
    SteamFileError error{};  // why none was found; None when found
};

// installdir of an appmanifest_*.acf text, which must read whole. A name that would leave
// steamapps/common (a path separator, "." or "..") is refused.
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

// Every library of these Steam folders, each once (by the folder it resolves to), in the order
// found: each Steam folder, then the libraries its list adds. Folders that do not exist are
// passed over.
struct SteamLibrarySearch {
    std::vector<std::filesystem::path> steamapps;  // each library's steamapps folder, as spelled on disk
    bool steam_seen = false;                       // some folder held steamapps
    SteamProblem problem{};                        // a library list that could not be read
};
SteamLibrarySearch find_steam_libraries(const std::vector<std::string>& steam_folders);

struct SteamGame {
    std::string game_path;              // UTF-8; empty when not found
    SteamProblem problem;               // why not; None when found
    std::string_view app_id{};          // the product it was found as: one of GAME_STEAM_APP_IDS
    std::filesystem::path steamapps{};  // of the library holding it
};

// Looks in every library for each of the game's products in turn, and returns the first game
// executable that exists: the release's product wins over Endless Ragnarok's own. Never fails;
// reads only small files with limits.
SteamGame find_game_in_steam(const SteamLibrarySearch& libraries);
inline SteamGame find_game_in_steam(const std::vector<std::string>& steam_folders) {
    return find_game_in_steam(find_steam_libraries(steam_folders));
}

}  // namespace vantrell
