/*
 * Gathers the places where Reloaded-II, Steam and Flatpak may be found, from environment
 * variables, the registry and fixed paths. system_discovery_sources fills a DiscoverySources for
 * the platform it is built for, and the other two functions derive folders from such a value
 * alone, so they work equally on prepared ones. The folders are candidates: nothing here checks
 * that they exist.
 */
#include "loader/discovery_sources.h"

#include "platform/platform.h"

#include <algorithm>

namespace vantrell {

DiscoverySources system_discovery_sources() {
    DiscoverySources sources{.appdata = platform::environment_variable("APPDATA"), .reloaded_fallbacks = {}};
#ifdef _WIN32
    sources.reloaded_fallbacks = {"F:\\Reloaded-II\\Reloaded-II.exe", "C:\\Reloaded-II\\Reloaded-II.exe",
                                  "D:\\Reloaded-II\\Reloaded-II.exe"};
    // home stays unset in this branch, so steam_folders returns just the registry path and the
    // fallbacks.
    sources.steam_path = platform::user_registry_text("Software\\Valve\\Steam", "SteamPath");
    if (const auto program_files = platform::environment_variable("ProgramFiles(x86)")) {
        sources.steam_fallbacks.push_back(*program_files + "\\Steam");
    }
    sources.steam_fallbacks.push_back("C:\\Program Files (x86)\\Steam");
#else
    sources.home = platform::environment_variable("HOME");
    sources.xdg_data_home = platform::environment_variable("XDG_DATA_HOME");
    // An empty HOME would turn the path below into one relative to the working directory.
    if (sources.home && !sources.home->empty()) {
        // Where Reloaded-II's Linux setup puts it.
        sources.reloaded_fallbacks.push_back(platform::path_to_utf8(
            platform::path_from_utf8(*sources.home) / "Desktop" / RELOADED_LINUX_INSTALL_FOLDER / "Reloaded-II.exe"));
    }
    sources.windows_programs = WindowsProgramStart::Protontricks;
    sources.program_search_path = platform::environment_variable("PATH");
    sources.flatpak_installations = {"/var/lib/flatpak"};
    // user_data_folder reads home and xdg_data_home, so both must be filled in before this call.
    if (const auto data = user_data_folder(sources)) {
        // Put in front, so the user's own Flatpak folder comes before the system-wide one.
        sources.flatpak_installations.insert(sources.flatpak_installations.begin(),
                                             platform::path_to_utf8(*data / "flatpak"));
    }
#endif
    return sources;
}

// An absolute XDG_DATA_HOME wins and is enough without a home. With HOME /home/a and XDG_DATA_HOME
// set to "data", the result is /home/a/.local/share.
std::optional<std::filesystem::path> user_data_folder(const DiscoverySources& sources) {
    // XDG: a relative XDG_DATA_HOME is to be ignored.
    if (sources.xdg_data_home && !sources.xdg_data_home->empty()) {
        std::filesystem::path data = platform::path_from_utf8(*sources.xdg_data_home);
        if (data.is_absolute()) return data;
    }
    if (!sources.home || sources.home->empty()) return std::nullopt;
    return platform::path_from_utf8(*sources.home) / ".local" / "share";
}

std::vector<std::string> steam_folders(const DiscoverySources& sources) {
    std::vector<std::string> folders;
    if (sources.steam_path && !sources.steam_path->empty()) folders.push_back(*sources.steam_path);
    folders.insert(folders.end(), sources.steam_fallbacks.begin(), sources.steam_fallbacks.end());
    if (sources.home && !sources.home->empty()) {
        const std::filesystem::path home = platform::path_from_utf8(*sources.home);
        // Keeps the first mention of a folder. The comparison is by text, so two spellings or a
        // link to the same folder both stay.
        const auto add = [&folders](const std::filesystem::path& folder) {
            std::string text = platform::path_to_utf8(folder);
            if (std::find(folders.begin(), folders.end(), text) == folders.end()) folders.push_back(std::move(text));
        };
        add(home / ".steam" / "steam");
        add(home / ".local" / "share" / "Steam");
        // Without XDG_DATA_HOME this is the folder added just before, and add drops it.
        if (const auto data = user_data_folder(sources)) add(*data / "Steam");
        add(home / ".var" / "app" / "com.valvesoftware.Steam" / ".local" / "share" / "Steam");
        add(home / "snap" / "steam" / "common" / ".local" / "share" / "Steam");
    }
    return folders;
}

}  // namespace vantrell
