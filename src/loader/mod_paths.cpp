/*
 * Reloaded-II's settings are asked first and can give both the launcher and the game; Steam then
 * steps in for a game path that is empty or leads nowhere, and last come the fallback places for
 * Reloaded-II. detect_paths returns each path with the source it came from, and settle_saved_paths
 * later weighs saved paths against that result. Both judge a path only by whether an entry exists
 * there.
 */
#include "loader/mod_paths.h"

#include "loader/reloaded_setup.h"
#include "loader/steam_library.h"
#include "platform/platform.h"

#include <utility>
#include <vector>

namespace vantrell {
namespace {

bool names_entry(const std::string& path) {
    return !path.empty() && platform::entry_exists(platform::path_from_utf8(path));
}

// Changes one path in place. If the saved path names nothing and the detected one exists, `path`
// takes the detected text, `gone` keeps the old text and `source` follows the detection. An empty
// saved path gives way too, which leaves `gone` empty.
void settle_one(std::string& path, PathSource& source, std::string& gone, const std::string& detected,
                PathSource detected_source) {
    if (!names_entry(path) && names_entry(detected)) {
        gone = std::exchange(path, detected);
        source = detected_source;
        return;
    }
    source = PathSource::Saved;
}

}  // namespace

void settle_saved_paths(ModPaths& paths, const DetectedPaths& detected, bool took_reloaded, bool took_game) {
    if (took_reloaded) {
        settle_one(paths.reloaded_path, paths.reloaded_source, paths.reloaded_saved_gone, detected.reloaded_path,
                   detected.reloaded_source);
    }
    if (took_game) {
        settle_one(paths.game_path, paths.game_source, paths.game_saved_gone, detected.game_path, detected.game_source);
        // The reason belonged to the discovery result, so it is cleared whichever path won above.
        paths.game_search = {};
    }
}

DetectedPaths detect_paths(const DiscoverySources& sources, const std::filesystem::path& own_mod_folder) {
    DetectedPaths found;
    // Steam is asked first only where Reloaded-II may live in one of its Proton prefixes.
    std::optional<SteamLibrarySearch> steam;
    SteamGame steam_game;
    // Both callers share `steam` and `steam_game`; the engaged optional makes a second call return
    // without searching again.
    const auto ask_steam = [&] {
        if (steam) return;
        steam = find_steam_libraries(steam_folders(sources));
        steam_game = find_game_in_steam(*steam);
    };
    if (sources.home && !sources.home->empty()) ask_steam();

    found.loader_config = choose_loader_config(
        find_loader_configs(sources, steam.value_or(SteamLibrarySearch{}), steam_game), own_mod_folder, {});
    const auto setup = found.loader_config ? read_reloaded_setup(*found.loader_config, own_mod_folder) : std::nullopt;
    if (setup) {
        found.settings_problem = setup->folders.settings_problem;
        if (setup->launcher) found.reloaded_path = platform::path_to_utf8(*setup->launcher);
        if (!found.reloaded_path.empty()) {
            // Beside the Mods folder this mod is in: where it is installed, not what its settings say.
            found.reloaded_source = setup->folders.launcher_origin == LauncherOrigin::Settings
                                        ? PathSource::ReloadedII
                                        : PathSource::InstallPlace;
        }
        const ApplicationList applications = read_applications(*setup);
        if (const AppRegistration* application = game_application(applications.readable)) {
            // An application with no AppLocation gives an empty path here, although the source
            // already says ReloadedII. The Steam step below then replaces that source or puts it
            // back to None.
            found.game_path = platform::path_to_utf8(application->location);
            found.game_source = PathSource::ReloadedII;
        }
    }

    // Steam is asked only when Reloaded-II does not name a game that is there.
    if (found.game_path.empty() || !platform::entry_exists(platform::path_from_utf8(found.game_path))) {
        ask_steam();
        if (!steam_game.game_path.empty()) {
            found.game_path = std::move(steam_game.game_path);
            found.game_source = PathSource::Steam;
        } else {
            // A path Reloaded-II named stays with its source even though nothing exists there;
            // only an empty one loses its source.
            found.steam_problem = std::move(steam_game.problem);
            if (found.game_path.empty()) found.game_source = PathSource::None;
        }
    }

    if (!found.reloaded_path.empty()) return found;
    // The first candidate that exists wins, so the order of the list is the priority.
    for (const auto& candidate : sources.reloaded_fallbacks) {
        if (platform::entry_exists(platform::path_from_utf8(candidate))) {
            found.reloaded_path = candidate;
            found.reloaded_source = PathSource::InstallPlace;
            break;
        }
    }
    return found;
}

}  // namespace vantrell
