#include "loader/mod_paths.h"

#include "loader/json_file.h"
#include "loader/steam_library.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

#include <utility>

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

std::optional<GameApplication> find_game(const LoaderConfig& config, const nlohmann::json& settings) {
    const auto applications = string_member(settings, "ApplicationConfigDirectory");
    if (!applications) return std::nullopt;
    return find_game(platform::path_from_utf8(system_path(config, *applications)));
}

}  // namespace

std::optional<GameApplication> find_game_application(const LoaderConfig& config) {
    const auto settings = read_json_file(config.file);
    return settings ? find_game(config, *settings) : std::nullopt;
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
        settle_one(paths.game_path, paths.game_source, paths.game_saved_gone, detected.game_path, detected.game_source);
        paths.game_search = {};
    }
}

DetectedPaths detect_paths(const DiscoverySources& sources, const std::filesystem::path& own_mod_folder) {
    DetectedPaths found;
    // Steam is asked first only where Reloaded-II may live in one of its Proton prefixes.
    std::optional<SteamLibrarySearch> steam;
    SteamGame steam_game;
    const auto ask_steam = [&] {
        if (steam) return;
        steam = find_steam_libraries(steam_folders(sources));
        steam_game = find_game_in_steam(*steam);
    };
    if (sources.home && !sources.home->empty()) ask_steam();

    found.loader_config = choose_loader_config(
        find_loader_configs(sources, steam.value_or(SteamLibrarySearch{}), steam_game), own_mod_folder, {});
    const auto settings = found.loader_config ? read_json_file(found.loader_config->file) : std::nullopt;
    if (settings) {
        found.reloaded_path = system_path(*found.loader_config, string_member(*settings, "LauncherPath").value_or(""));
        if (!found.reloaded_path.empty()) found.reloaded_source = PathSource::ReloadedII;
        if (const auto application = find_game(*found.loader_config, *settings)) {
            found.game_path = system_path(*found.loader_config, application->location);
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
            found.steam_problem = std::move(steam_game.problem);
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
