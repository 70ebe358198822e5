#include "loader/steam_library.h"

#include "loader/key_values.h"
#include "platform/platform.h"

#include <algorithm>
#include <filesystem>

namespace vantrell {
namespace {

struct TextRead {
    std::string text;
    std::string error;
};

TextRead read_small_text(const std::filesystem::path& path) {
    platform::FileBytes read = platform::read_file(path, KEY_VALUES_MAX_BYTES);
    switch (read.outcome) {
    case platform::ReadOutcome::Read: return {std::move(read.bytes), {}};
    case platform::ReadOutcome::Missing: return {{}, "the file cannot be opened"};
    case platform::ReadOutcome::Unreadable: break;
    case platform::ReadOutcome::TooLarge: return {{}, "the file is larger than the limit"};
    }
    return {{}, "the file cannot be read"};
}

bool is_plain_folder_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

std::string utf8(const std::filesystem::path& path) { return platform::path_to_utf8(path); }

std::filesystem::path steamapps(const std::filesystem::path& library) { return library / "steamapps"; }

}  // namespace

SteamLibraries parse_library_folders(std::string_view text) {
    const KeyValuesDocument document = parse_key_values(text);
    if (!document.ok()) return {{}, document.error};
    const KeyValue* root = find_key(document.entries, "libraryfolders");
    if (!root || !root->block) return {{}, "it has no \"libraryfolders\" block"};
    SteamLibraries libraries;
    for (const KeyValue& entry : root->children) {
        // Library entries are numbered; other keys (contentstatsid, ...) are not libraries.
        if (entry.key.empty() || entry.key.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string* path = entry.block ? find_text(entry.children, "path") : &entry.value;
        if (path && !path->empty()) libraries.folders.push_back(*path);
    }
    return libraries;
}

SteamInstallDir parse_app_manifest(std::string_view text) {
    const KeyValuesDocument document = parse_key_values(text);
    if (!document.ok()) return {{}, document.error};
    const KeyValue* root = find_key(document.entries, "AppState");
    if (!root || !root->block) return {{}, "it has no \"AppState\" block"};
    const std::string* folder = find_text(root->children, "installdir");
    if (!folder) return {{}, "it names no install folder"};
    if (!is_plain_folder_name(*folder))
        return {{}, "its install folder \"" + *folder + "\" is not a plain folder name"};
    return {*folder, {}};
}

SteamGame find_game_in_steam(const std::vector<std::string>& steam_folders) {
    bool steam_seen = false;
    std::string problem;  // the first thing that went wrong, kept for when nothing is found
    const auto note = [&problem](std::string text) {
        if (problem.empty()) problem = std::move(text);
    };
    for (const std::string& folder : steam_folders) {
        if (folder.empty()) continue;
        const std::filesystem::path root = platform::path_from_utf8(folder);
        if (!platform::entry_exists(steamapps(root))) continue;
        steam_seen = true;

        // Steam's own folder is always a library; the list adds the others.
        std::vector<std::filesystem::path> libraries;
        const std::filesystem::path list_file = steamapps(root) / "libraryfolders.vdf";
        if (platform::entry_exists(list_file)) {
            TextRead read = read_small_text(list_file);
            SteamLibraries listed =
                read.error.empty() ? parse_library_folders(read.text) : SteamLibraries{{}, read.error};
            if (!listed.error.empty()) {
                note("Steam's library list " + utf8(list_file) + " could not be read (" + listed.error + ").");
            }
            for (const std::string& library : listed.folders) libraries.push_back(platform::path_from_utf8(library));
        }
        // The older layout leaves Steam's own folder out of the list.
        if (std::find(libraries.begin(), libraries.end(), root) == libraries.end())
            libraries.insert(libraries.begin(), root);
        if (libraries.size() > MAX_STEAM_LIBRARIES) libraries.resize(MAX_STEAM_LIBRARIES);

        for (const std::filesystem::path& library : libraries) {
            const std::filesystem::path manifest =
                steamapps(library) / ("appmanifest_" + std::string(GAME_STEAM_APP_ID) + ".acf");
            if (!platform::entry_exists(manifest)) continue;
            TextRead read = read_small_text(manifest);
            SteamInstallDir install =
                read.error.empty() ? parse_app_manifest(read.text) : SteamInstallDir{{}, read.error};
            if (!install.error.empty()) {
                note("Steam's manifest of the game " + utf8(manifest) + " could not be read (" + install.error + ").");
                continue;
            }
            const std::filesystem::path game_folder =
                steamapps(library) / "common" / platform::path_from_utf8(install.folder);
            const std::filesystem::path exe = game_folder / GAME_EXE_NAME;
            if (platform::entry_exists(exe)) return {utf8(exe), {}};
            note("Steam lists the game in " + utf8(game_folder) + ", but " + std::string(GAME_EXE_NAME) +
                 " is not there.");
        }
    }
    if (!steam_seen) return {{}, "Steam was not found."};
    if (problem.empty()) return {{}, "None of Steam's libraries holds Granblue Fantasy: Relink."};
    return {{}, problem};
}

}  // namespace vantrell
