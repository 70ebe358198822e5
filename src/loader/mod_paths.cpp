#include "loader/mod_paths.h"

#include "loader/reloaded_setup.h"
#include "loader/steam_library.h"
#include "platform/platform.h"

#include <utility>

namespace vantrell {

DiscoverySources system_discovery_sources() {
    DiscoverySources sources{
        .appdata = platform::environment_variable("APPDATA"),
        .reloaded_fallbacks = {"F:\\Reloaded-II\\Reloaded-II.exe", "C:\\Reloaded-II\\Reloaded-II.exe",
                               "D:\\Reloaded-II\\Reloaded-II.exe"},
    };
#ifdef _WIN32
    sources.steam_path = platform::user_registry_text("Software\\Valve\\Steam", "SteamPath");
    if (const auto program_files = platform::environment_variable("ProgramFiles(x86)")) {
        sources.steam_fallbacks.push_back(*program_files + "\\Steam");
    }
    sources.steam_fallbacks.push_back("C:\\Program Files (x86)\\Steam");
#else
    sources.home = platform::environment_variable("HOME");
#endif
    return sources;
}

std::optional<std::filesystem::path> loader_config_path(const DiscoverySources& sources) {
    if (!sources.appdata) return std::nullopt;
    return platform::path_from_utf8(*sources.appdata) / "Reloaded-Mod-Loader-II" / "ReloadedII.json";
}

std::vector<std::string> steam_folders(const DiscoverySources& sources) {
    std::vector<std::string> folders;
    if (sources.steam_path && !sources.steam_path->empty()) folders.push_back(*sources.steam_path);
    folders.insert(folders.end(), sources.steam_fallbacks.begin(), sources.steam_fallbacks.end());
    if (sources.home && !sources.home->empty()) {
        const std::filesystem::path home = platform::path_from_utf8(*sources.home);
        folders.push_back(platform::path_to_utf8(home / ".steam" / "steam"));
        folders.push_back(platform::path_to_utf8(home / ".local" / "share" / "Steam"));
    }
    return folders;
}

namespace {

bool names_entry(const std::string& path) {
    return !path.empty() && platform::entry_exists(platform::path_from_utf8(path));
}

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
        settle_one(paths.game_path, paths.game_source, paths.game_saved_gone, detected.game_path,
                   detected.game_source);
        paths.game_search = {};
    }
}

DetectedPaths detect_paths(const DiscoverySources& sources) {
    DetectedPaths found;
    if (const std::optional<ReloadedSetup> setup = read_reloaded_setup(sources)) {
        if (setup->launcher && !setup->launcher->empty()) {
            found.reloaded_path = platform::path_to_utf8(*setup->launcher);
            found.reloaded_source = PathSource::ReloadedII;
        }
        const std::vector<AppRegistration> applications = read_applications(*setup);
        if (const AppRegistration* application = first_game_application(applications)) {
            found.game_path = platform::path_to_utf8(application->location);
            found.game_source = PathSource::ReloadedII;
        }
    }

    // Steam is asked only when Reloaded-II does not name a game that is there.
    if (found.game_path.empty() || !platform::entry_exists(platform::path_from_utf8(found.game_path))) {
        SteamGame steam = find_game_in_steam(steam_folders(sources));
        if (!steam.game_path.empty()) {
            found.game_path = std::move(steam.game_path);
            found.game_source = PathSource::Steam;
        } else {
            found.steam_problem = std::move(steam.problem);
            if (found.game_path.empty()) found.game_source = PathSource::None;
        }
    }

    if (!found.reloaded_path.empty()) return found;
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
