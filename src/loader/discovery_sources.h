#pragma once
// Where discovery looks for Reloaded-II, Steam and the game, and what starts Windows programs.
// The default is the real machine (system_discovery_sources); tests point it at prepared folders.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// How Reloaded-II, a Windows program, is started on this system.
enum class WindowsProgramStart : std::uint8_t {
    Direct,        // as any program (Windows, or Wine running this program itself)
    Protontricks,  // in a Proton prefix through protontricks-launch (Linux)
};

struct DiscoverySources {
    std::optional<std::string> appdata;           // UTF-8; none when unset or not Unicode
    std::vector<std::string> reloaded_fallbacks;  // tried in order
    std::optional<std::string> steam_path{};      // Steam's folder as its registry value SteamPath gives it
    std::vector<std::string> steam_fallbacks{};   // Steam's usual folders, tried after steam_path
    // Linux: the home folder, for Steam's folders, the Proton prefixes in Steam's libraries and
    // ~/.wine, where Reloaded-II may keep its settings. None on Windows: no prefix is searched.
    std::optional<std::string> home{};
    std::optional<std::string> xdg_data_home{};  // XDG_DATA_HOME, when it moves ~/.local/share

    WindowsProgramStart windows_programs = WindowsProgramStart::Direct;
    std::optional<std::string> program_search_path{};  // PATH, for protontricks-launch and flatpak
    std::vector<std::string> flatpak_installations{};  // Flatpak's folders, where Protontricks' Flatpak may be
};

// The folder Reloaded-II's Linux setup installs it to, on the Desktop: "Reloaded-II - " and the
// game's folder name.
inline constexpr std::string_view RELOADED_LINUX_INSTALL_FOLDER = "Reloaded-II - Granblue Fantasy Relink";

DiscoverySources system_discovery_sources();

// The user's data folder (~/.local/share, or XDG_DATA_HOME); none without a home.
std::optional<std::filesystem::path> user_data_folder(const DiscoverySources& sources);

// Steam's folders to look in, in order: steam_path, steam_fallbacks, then those under home
// (native, XDG data, Flatpak, Snap).
std::vector<std::string> steam_folders(const DiscoverySources& sources);

}  // namespace vantrell
