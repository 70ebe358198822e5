/*
 * Gathers the ReloadedII.json files on a machine, picks one, and translates paths between this
 * system and the Wine prefix that file lies in. find_loader_config runs the steps in order:
 * Steam's libraries, the game in them, the ordered candidates of find_loader_configs, then
 * choose_loader_config. The order of the candidates matters, because the front one wins when
 * nothing else tells them apart. Each LoaderConfig carries its prefix along, and system_path and
 * loader_path translate through it.
 */
#include "loader/loader_config.h"

#include "loader/mod_ids.h"
#include "loader/reloaded_setup.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

#include <algorithm>

namespace vantrell {
namespace {

// Bounds on the folders listed: a Steam library holds a prefix per Windows game played, a prefix
// a handful of users.
constexpr std::size_t MAX_PREFIXES_PER_LIBRARY = 4096;
constexpr std::size_t MAX_WINE_USERS = 64;

// Proton runs every game as this Windows user.
constexpr std::string_view PROTON_USER = "steamuser";

// A listing that yields nothing counts as an empty folder, so callers just loop over no entries.
std::vector<std::filesystem::path> sorted_entries(const std::filesystem::path& folder, std::size_t limit) {
    auto entries = platform::list_directory(folder, limit).value_or(std::vector<std::filesystem::path>{});
    // By name, so that which of several is preferred does not hang on the file system's order.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::filesystem::path proton_prefix(const std::filesystem::path& compat_folder) { return compat_folder / "pfx"; }

std::optional<std::filesystem::path> proton_config(const std::filesystem::path& prefix) {
    std::filesystem::path file = loader_config_in(prefix / "drive_c" / "users" / platform::path_from_utf8(PROTON_USER));
    if (!platform::entry_exists(file)) return std::nullopt;
    return file;
}

bool is_game_app_id(std::string_view id) {
    return std::find(GAME_STEAM_APP_IDS.begin(), GAME_STEAM_APP_IDS.end(), id) != GAME_STEAM_APP_IDS.end();
}

// Compares component by component rather than as text, so /g/Mods holds /g/Mods/a but not
// /g/ModsOld/a. A folder also holds itself. Pass resolved paths: a ".." or a link is not followed
// here.
bool holds(const std::filesystem::path& folder, const std::filesystem::path& path) {
    const auto [folder_end, path_end] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folder_end == folder.end();
}

// Empty text gives none, so a Reloaded-II path that was not given matches no launcher in
// choose_loader_config.
std::optional<std::filesystem::path> resolved(const std::string& utf8) {
    if (utf8.empty()) return std::nullopt;
    return platform::resolved_path(platform::path_from_utf8(utf8));
}

std::string lower(std::string_view text) { return to_lower_unicode(text); }

// The prefix around a file: the folder holding the drive_c folder the file is in.
std::optional<std::filesystem::path> enclosing_prefix(const std::filesystem::path& file) {
    // Climbs towards the root, so the nearest drive_c wins: /p/pfx/drive_c/users/a.json gives
    // /p/pfx. The root is its own parent, and has_relative_path() is what ends the loop there.
    for (std::filesystem::path folder = file.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        if (lower(platform::path_to_utf8(folder.filename())) == "drive_c") return folder.parent_path();
    }
    return std::nullopt;
}

bool names_program(const std::filesystem::path& path) {
    return lower(platform::path_to_utf8(path.extension())) == ".exe" && platform::entry_exists(path);
}

// The settings a Reloaded-II.exe uses: beside it when it is portable, else those of a user of the
// prefix it is installed in (Proton's user first).
std::optional<std::filesystem::path> settings_of_program(const std::filesystem::path& program) {
    if (!names_program(program)) return std::nullopt;
    if (auto beside = platform::find_entry_ignoring_case(program.parent_path(), "ReloadedII.json")) return beside;
    const auto prefix = enclosing_prefix(program);
    // Without a drive_c above the program there is no users folder to search.
    if (!prefix) return std::nullopt;
    if (auto file = proton_config(*prefix)) return file;
    for (const auto& user : sorted_entries(*prefix / "drive_c" / "users", MAX_WINE_USERS)) {
        std::filesystem::path file = loader_config_in(user);
        if (platform::entry_exists(file)) return file;
    }
    return std::nullopt;
}

}  // namespace

// Only builds the path; whether the file exists is for the caller to check.
std::optional<std::filesystem::path> loader_config_path(const DiscoverySources& sources) {
    if (!sources.appdata) return std::nullopt;
    return platform::path_from_utf8(*sources.appdata) / "Reloaded-Mod-Loader-II" / "ReloadedII.json";
}

std::filesystem::path loader_config_in(const std::filesystem::path& user_folder) {
    return user_folder / "AppData" / "Roaming" / "Reloaded-Mod-Loader-II" / "ReloadedII.json";
}

std::vector<LoaderConfig> find_loader_configs(const DiscoverySources& sources, const SteamLibrarySearch& steam,
                                              const SteamGame& game) {
    std::vector<LoaderConfig> found;
    if (auto file = loader_config_path(sources); file && platform::entry_exists(*file)) {
        found.push_back({std::move(*file), LoaderConfigPlace::AppData});
    }
    // Without a home, APPDATA's file is the only possible result, and steam and game are not used.
    if (!sources.home || sources.home->empty()) return found;

    // The game's library first: its prefix is there.
    std::vector<std::filesystem::path> libraries;
    if (!game.steamapps.empty()) libraries.push_back(game.steamapps);
    for (const auto& library : steam.steamapps) {
        if (library != game.steamapps) libraries.push_back(library);
    }
    std::vector<std::filesystem::path> compat_folders;
    for (const auto& library : libraries) {
        // A library without a compatdata folder drops out here; the others keep their order.
        if (auto compat = platform::find_entry_ignoring_case(library, "compatdata")) compat_folders.push_back(*compat);
    }
    // The id of the game found goes first and is skipped in the fixed list, so no prefix is added
    // twice. With app_id "4306890" the order is 4306890, 881020; with an empty one it is 881020,
    // 4306890.
    std::vector<std::string_view> game_ids;
    if (!game.app_id.empty()) game_ids.push_back(game.app_id);
    for (const std::string_view id : GAME_STEAM_APP_IDS) {
        if (id != game.app_id) game_ids.push_back(id);
    }

    // Adds a prefix only when Proton's user has a settings file in it. The id recorded is the name
    // of the folder around pfx, so compatdata/881020/pfx gives "881020".
    const auto add_prefix = [&found](const std::filesystem::path& compat_folder, LoaderConfigPlace place) {
        const std::filesystem::path prefix = proton_prefix(compat_folder);
        if (auto file = proton_config(prefix)) {
            found.push_back(
                {std::move(*file), place, read_wine_prefix(prefix), platform::path_to_utf8(compat_folder.filename())});
        }
    };
    // Ids are the outer loop: the preferred id in any library comes ahead of the next id in the
    // first library.
    for (const std::string_view id : game_ids) {
        for (const auto& compat : compat_folders)
            add_prefix(compat / platform::path_from_utf8(id), LoaderConfigPlace::GamePrefix);
    }
    for (const auto& compat : compat_folders) {
        for (const auto& entry : sorted_entries(compat, MAX_PREFIXES_PER_LIBRARY)) {
            // The loop above has already tried these ids in every library; without this test their
            // prefixes would be listed again as OtherPrefix.
            if (!is_game_app_id(platform::path_to_utf8(entry.filename())))
                add_prefix(entry, LoaderConfigPlace::OtherPrefix);
        }
    }

    // Wine names the Windows user after the Linux one.
    const std::filesystem::path wine = platform::path_from_utf8(*sources.home) / ".wine";
    for (const auto& user : sorted_entries(wine / "drive_c" / "users", MAX_WINE_USERS)) {
        std::filesystem::path file = loader_config_in(user);
        if (platform::entry_exists(file))
            found.push_back({std::move(file), LoaderConfigPlace::WineHome, read_wine_prefix(wine)});
    }
    return found;
}

// Tries the path as a settings file, then as a folder holding one, then as a program. The first
// reading that fits decides.
std::optional<LoaderConfig> chosen_loader_config(std::string_view path) {
    if (path.empty()) return std::nullopt;
    const std::filesystem::path chosen = platform::path_from_utf8(path);
    std::filesystem::path file;
    if (lower(platform::path_to_utf8(chosen.filename())) == "reloadedii.json") {
        // A path that ends in the settings file's name is taken at its word: when it does not
        // exist, the other readings are not tried.
        if (!platform::entry_exists(chosen)) return std::nullopt;
        file = chosen;
    } else if (auto inside = platform::find_entry_ignoring_case(chosen, "ReloadedII.json")) {
        file = std::move(*inside);
    } else if (auto beside_program = settings_of_program(chosen)) {
        file = std::move(*beside_program);
    } else {
        return std::nullopt;
    }
    LoaderConfig config{file, LoaderConfigPlace::Chosen};
    // Applies to all three readings. Settings with no drive_c above them keep an empty prefix, and
    // their paths are then used as written.
    if (const auto prefix = enclosing_prefix(file)) {
        config.prefix = read_wine_prefix(*prefix);
        const std::filesystem::path compat = prefix->parent_path();
        // Only the layout compatdata/<id>/pfx carries a Steam id. A prefix such as ~/.wine leaves
        // app_id empty.
        if (lower(platform::path_to_utf8(prefix->filename())) == "pfx" &&
            lower(platform::path_to_utf8(compat.parent_path().filename())) == "compatdata") {
            config.app_id = platform::path_to_utf8(compat.filename());
        }
    }
    return config;
}

std::optional<LoaderConfig> choose_loader_config(const std::vector<LoaderConfig>& found,
                                                 const std::filesystem::path& own_mod_folder,
                                                 std::string_view reloaded_path) {
    // Settings reached through the player's path win even when they are not among those found.
    if (auto chosen = chosen_loader_config(reloaded_path)) return chosen;
    // With one candidate or none there is nothing to compare, so no setup is read.
    if (found.size() <= 1) return found.empty() ? std::nullopt : std::optional(found.front());

    // The folders as Reloaded-II itself picks them: a portable or moved one ignores what its
    // settings say.
    std::vector<std::optional<ReloadedSetup>> setups;
    // One entry per candidate, empty when its setup could not be read, so that index i means the
    // same in setups and found.
    for (const auto& config : found) setups.push_back(read_reloaded_setup(config, own_mod_folder));
    if (const auto own = platform::resolved_path(own_mod_folder)) {
        for (std::size_t i = 0; i < found.size(); ++i) {
            const auto& mods = setups[i] ? setups[i]->folders.mods : std::nullopt;
            const auto folder = mods ? platform::resolved_path(mods->path) : std::nullopt;
            if (folder && holds(*folder, *own)) return found[i];
        }
    }
    // Reached with a path only when it led to no settings of its own, such as a launcher with none
    // beside it or in its prefix. It can still match the launcher that a candidate names.
    if (const auto player = resolved(std::string(reloaded_path))) {
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Only a launcher the settings name tells them apart: one found elsewhere is the same for all.
            const bool named = setups[i] && setups[i]->folders.launcher_origin == LauncherOrigin::Settings;
            // The dereference relies on launcher being set whenever its origin is Settings.
            if (named && platform::resolved_path(*setups[i]->launcher) == player) return found[i];
        }
    }
    // At least two candidates are left at this point, so front() has an element.
    return found.front();
}

std::optional<LoaderConfig> find_loader_config(const DiscoverySources& sources,
                                               const std::filesystem::path& own_mod_folder,
                                               std::string_view reloaded_path) {
    SteamLibrarySearch steam;
    SteamGame game;
    // Without a home both stay default-constructed, which is enough: find_loader_configs returns
    // before it reads them.
    if (sources.home && !sources.home->empty()) {
        steam = find_steam_libraries(steam_folders(sources));
        game = find_game_in_steam(steam);
    }
    return choose_loader_config(find_loader_configs(sources, steam, game), own_mod_folder, reloaded_path);
}

// Text that local_path cannot map comes back unchanged, so the result does not tell whether a
// translation took place. The same goes for loader_path.
std::string system_path(const LoaderConfig& config, std::string_view written) {
    if (!config.prefix) return std::string(written);
    const auto local = local_path(*config.prefix, written);
    return local ? platform::path_to_utf8(*local) : std::string(written);
}

std::string loader_path(const LoaderConfig& config, std::string_view system) {
    if (!config.prefix) return std::string(system);
    const auto windows = windows_path(*config.prefix, platform::path_from_utf8(system));
    return windows ? *windows : std::string(system);
}

}  // namespace vantrell
