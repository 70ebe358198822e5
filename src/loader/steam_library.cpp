/*
 * Reads Steam's library lists and app manifests and follows them to the game's executable.
 * find_steam_libraries turns Steam folders into a list of steamapps folders, and
 * find_game_in_steam walks that list for a manifest whose folder holds the executable. The two
 * parse functions work on text alone, so the disk is touched in the search functions and their
 * helpers. Faults do not stop the search: the first one is carried along in a SteamProblem and
 * reported if no game turns up.
 */
#include "loader/steam_library.h"

#include "loader/key_values.h"
#include "platform/platform.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace vantrell {
namespace {

// The text counts when error.fault is None; callers check that before parsing, so an unread file
// is not mistaken for an empty one.
struct TextRead {
    std::string text;
    SteamFileError error;
};

TextRead read_small_text(const std::filesystem::path& path) {
    platform::FileBytes read = platform::read_file(path, KEY_VALUES_MAX_BYTES);
    switch (read.outcome) {
    case platform::ReadOutcome::Read: return {std::move(read.bytes), {}};
    case platform::ReadOutcome::Missing: return {{}, {SteamFileFault::CannotOpen}};
    // Leaves the switch for the CannotRead return below it, which also answers for an outcome
    // without a case here.
    case platform::ReadOutcome::Unreadable: break;
    case platform::ReadOutcome::TooLarge: return {{}, {SteamFileFault::TooLarge}};
    }
    return {{}, {SteamFileFault::CannotRead}};
}

SteamFileError refused(const KeyValuesDocument& document) { return {SteamFileFault::NotKeyValues, document.error}; }

// Guards the join under steamapps/common. A separator or ".." could lead out of it, and a colon
// could name a Windows drive, which makes a path join drop what stood before it.
bool is_plain_folder_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        // The cast matters where char is signed: bytes of a non-ASCII UTF-8 name would be negative
        // there and be taken for control characters.
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

std::string utf8(const std::filesystem::path& path) { return platform::path_to_utf8(path); }

// A library's steamapps folder, which older Steam spelled SteamApps.
std::optional<std::filesystem::path> steamapps_of(const std::filesystem::path& library) {
    return platform::find_entry_ignoring_case(library, "steamapps");
}

}  // namespace

// A syntax fault does not end the parse at once: the error is set and the entries read so far are
// still searched, so a result can hold both folders and an error.
SteamLibraries parse_library_folders(std::string_view text) {
    const KeyValuesDocument document = parse_key_values(text);
    SteamLibraries libraries;
    if (!document.ok()) libraries.error = refused(document);
    const KeyValue* root = find_key(document.entries, "libraryfolders");
    if (!root || !root->block) {
        // Set for well-formed text alone, so that the reader's own reason is not overwritten by
        // this vaguer one.
        if (document.ok()) libraries.error = {SteamFileFault::NoLibraryBlock};
        return libraries;
    }
    // Of a list that went wrong part of the way, the libraries listed completely before, as Steam
    // keeps what it could read.
    for (const KeyValue& entry : root->children) {
        // Library entries are numbered; other keys (contentstatsid, ...) are not libraries.
        if (entry.key.empty() || entry.key.find_first_not_of("0123456789") != std::string::npos) continue;
        // The fault fell inside this entry, so its path may be incomplete.
        if (entry.cut) continue;
        // A block holds its folder under "path"; a plain entry such as "1" "/mnt/games" is the
        // folder itself. A block without a path gives null and is passed over.
        const std::string* path = entry.block ? find_text(entry.children, "path") : &entry.value;
        if (path && !path->empty()) libraries.folders.push_back(*path);
    }
    return libraries;
}

// Stricter than the library list: any syntax fault refuses the whole manifest, even if installdir
// was read before it.
SteamInstallDir parse_app_manifest(std::string_view text) {
    const KeyValuesDocument document = parse_key_values(text);
    if (!document.ok()) return {{}, refused(document)};
    const KeyValue* root = find_key(document.entries, "AppState");
    if (!root || !root->block) return {{}, {SteamFileFault::NoAppStateBlock}};
    const std::string* folder = find_text(root->children, "installdir");
    if (!folder) return {{}, {SteamFileFault::NoInstallFolder}};
    if (!is_plain_folder_name(*folder)) return {{}, {SteamFileFault::InstallFolderNotPlain, *folder}};
    return {*folder, {}};
}

SteamLibrarySearch find_steam_libraries(const std::vector<std::string>& steam_folders) {
    SteamLibrarySearch search;
    std::vector<std::filesystem::path> seen;  // resolved, so a linked folder counts once
    const auto add = [&](const std::filesystem::path& library) {
        const auto steamapps = steamapps_of(library);
        if (!steamapps) return;
        // Resolved for comparison alone; if resolving fails, the path as found stands in, and the
        // library is still listed.
        const std::filesystem::path resolved = platform::resolved_path(*steamapps).value_or(*steamapps);
        if (std::find(seen.begin(), seen.end(), resolved) != seen.end()) return;
        // seen is shared by all the Steam folders of one call, so the cap is on their libraries
        // together.
        if (seen.size() >= MAX_STEAM_LIBRARIES) return;
        seen.push_back(resolved);
        search.steamapps.push_back(*steamapps);
    };
    for (const std::string& folder : steam_folders) {
        if (folder.empty()) continue;
        const std::filesystem::path root = platform::path_from_utf8(folder);
        const auto root_steamapps = steamapps_of(root);
        if (!root_steamapps) continue;
        // Set before the list is read, so a Steam without a readable list still counts as found.
        search.steam_seen = true;
        // Steam's own folder is always a library (the older list layout leaves it out).
        add(root);
        const std::filesystem::path list_file = *root_steamapps / "libraryfolders.vdf";
        // No list file is not a problem to report: Steam's own library has been added already.
        if (!platform::entry_exists(list_file)) continue;
        TextRead read = read_small_text(list_file);
        SteamLibraries listed = read.error.fault == SteamFileFault::None ? parse_library_folders(read.text)
                                                                         : SteamLibraries{{}, read.error};
        // Keeps the first list fault. The folders read before that fault are still added below.
        if (listed.error.fault != SteamFileFault::None && search.problem.kind == SteamProblemKind::None) {
            search.problem = {SteamProblemKind::LibraryListUnreadable, utf8(list_file), listed.error};
        }
        for (const std::string& library : listed.folders) add(platform::path_from_utf8(library));
    }
    return search;
}

SteamGame find_game_in_steam(const SteamLibrarySearch& libraries) {
    if (!libraries.steam_seen) return {{}, {SteamProblemKind::SteamNotFound}};
    SteamProblem problem = libraries.problem;  // the first thing that went wrong, for when nothing is found
    const auto note = [&problem](SteamProblemKind kind, const std::filesystem::path& path, SteamFileError reason) {
        if (problem.kind == SteamProblemKind::None) problem = {kind, utf8(path), std::move(reason)};
    };
    // The app id is the outer loop, so every library is tried for the first id before any is tried
    // for the second. With the loops swapped, library order would decide which product wins.
    for (const std::string_view app_id : GAME_STEAM_APP_IDS) {
        for (const std::filesystem::path& steamapps : libraries.steamapps) {
            const std::filesystem::path manifest = steamapps / ("appmanifest_" + std::string(app_id) + ".acf");
            if (!platform::entry_exists(manifest)) continue;
            TextRead read = read_small_text(manifest);
            SteamInstallDir install = read.error.fault == SteamFileFault::None ? parse_app_manifest(read.text)
                                                                               : SteamInstallDir{{}, read.error};
            if (install.error.fault != SteamFileFault::None) {
                note(SteamProblemKind::ManifestUnreadable, manifest, install.error);
                // Another library may still hold a usable manifest, so a bad one is noted and the
                // search goes on.
                continue;
            }
            const std::filesystem::path game_folder = steamapps / "common" / platform::path_from_utf8(install.folder);
            const std::filesystem::path exe = game_folder / GAME_EXE_NAME;
            // Success returns an empty problem, whatever was noted on the way.
            if (platform::entry_exists(exe)) return {utf8(exe), {}, app_id, steamapps};
            note(SteamProblemKind::ExecutableMissing, game_folder, {});
        }
    }
    if (problem.kind == SteamProblemKind::None) return {{}, {SteamProblemKind::GameNotInLibraries}};
    return {{}, std::move(problem)};
}

}  // namespace vantrell
