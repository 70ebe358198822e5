#include "loader/mod_paths.h"

#include "loader/json_file.h"
#include "loader/steam_library.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

namespace vantrell {
namespace {

constexpr std::string_view GAME_MATCH_WORD = "granblue";

bool mentions_game(const std::string& text) {
    return to_lower_unicode(text).find(GAME_MATCH_WORD) != std::string::npos;
}

std::optional<GameApplication> find_game(const std::filesystem::path& application_folder) {
    const auto entries = platform::list_directory(application_folder);
    if (!entries) return std::nullopt;
    for (const auto& entry : *entries) {
        const std::filesystem::path config_file = entry / "AppConfig.json";
        const auto config = read_json_file(config_file);
        if (!config) continue;
        std::string location = string_member(*config, "AppLocation").value_or("");
        const std::string id = string_member(*config, "AppId").value_or("");
        if (mentions_game(id) || mentions_game(location)) return GameApplication{config_file, std::move(location)};
    }
    return std::nullopt;
}

std::optional<GameApplication> find_game(const nlohmann::json& loader_config) {
    const auto applications = string_member(loader_config, "ApplicationConfigDirectory");
    if (!applications) return std::nullopt;
    return find_game(platform::path_from_utf8(*applications));
}

}  // namespace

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

std::optional<GameApplication> find_game_application(const DiscoverySources& sources) {
    const auto config_path = loader_config_path(sources);
    const auto config = config_path ? read_json_file(*config_path) : std::nullopt;
    return config ? find_game(*config) : std::nullopt;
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

DetectedPaths detect_paths(const DiscoverySources& sources) {
    DetectedPaths found;
    const auto config_path = loader_config_path(sources);
    const auto config = config_path ? read_json_file(*config_path) : std::nullopt;
    if (config) {
        found.reloaded_path = string_member(*config, "LauncherPath").value_or("");
        if (const auto application = find_game(*config)) {
            found.game_path = application->location;
            found.game_source = GamePathSource::ReloadedII;
        }
    }

    // Steam is asked only when Reloaded-II does not name a game that is there.
    if (found.game_path.empty() || !platform::entry_exists(platform::path_from_utf8(found.game_path))) {
        SteamGame steam = find_game_in_steam(steam_folders(sources));
        if (!steam.game_path.empty()) {
            found.game_path = std::move(steam.game_path);
            found.game_source = GamePathSource::Steam;
        } else {
            found.steam_problem = std::move(steam.problem);
            if (found.game_path.empty()) found.game_source = GamePathSource::None;
        }
    }

    if (!found.reloaded_path.empty()) return found;
    for (const auto& candidate : sources.reloaded_fallbacks) {
        if (platform::entry_exists(platform::path_from_utf8(candidate))) {
            found.reloaded_path = candidate;
            break;
        }
    }
    return found;
}

}  // namespace vantrell
