#include "loader/mod_paths.h"

#include "loader/json_file.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

namespace vantrell {
namespace {

constexpr std::string_view GAME_MATCH_WORD = "granblue";

bool mentions_game(const std::string& text) {
    return to_lower_unicode(text).find(GAME_MATCH_WORD) != std::string::npos;
}

// The first registered application that is the game, in the order the folder lists them.
std::string find_game(const std::filesystem::path& application_folder) {
    const auto entries = platform::list_directory(application_folder);
    if (!entries) return {};
    for (const auto& entry : *entries) {
        const auto config = read_json_file(entry / "AppConfig.json");
        if (!config) continue;
        const std::string location = string_member(*config, "AppLocation").value_or("");
        const std::string id = string_member(*config, "AppId").value_or("");
        if (mentions_game(id) || mentions_game(location)) return location;
    }
    return {};
}

}  // namespace

DiscoverySources system_discovery_sources() {
    return DiscoverySources{
        .appdata = platform::environment_variable("APPDATA"),
        .reloaded_fallbacks = {"F:\\Reloaded-II\\Reloaded-II.exe", "C:\\Reloaded-II\\Reloaded-II.exe",
                               "D:\\Reloaded-II\\Reloaded-II.exe"},
    };
}

std::optional<std::filesystem::path> loader_config_path(const DiscoverySources& sources) {
    if (!sources.appdata) return std::nullopt;
    return platform::path_from_utf8(*sources.appdata) / "Reloaded-Mod-Loader-II" / "ReloadedII.json";
}

DetectedPaths detect_paths(const DiscoverySources& sources) {
    DetectedPaths found;
    const auto config_path = loader_config_path(sources);
    if (const auto config = config_path ? read_json_file(*config_path) : std::nullopt) {
        found.reloaded_path = string_member(*config, "LauncherPath").value_or("");
        if (const auto applications = string_member(*config, "ApplicationConfigDirectory")) {
            found.game_path = find_game(platform::path_from_utf8(*applications));
        }
        if (!found.reloaded_path.empty()) return found;
    }
    for (const auto& candidate : sources.reloaded_fallbacks) {
        if (platform::entry_exists(platform::path_from_utf8(candidate))) {
            found.reloaded_path = candidate;
            break;
        }
    }
    return found;
}

}  // namespace vantrell
