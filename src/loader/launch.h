#pragma once
// Starting the game through Reloaded-II after an apply. On Linux Reloaded-II, a Windows program,
// runs in its Proton prefix, started by Protontricks: the native protontricks-launch or the one
// in Protontricks' Flatpak.

#include "loader/mod_paths.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrell {

enum class LaunchOutcome : std::uint8_t {
    NoReloadedPath,   // none set, or it names nothing: nothing was started
    StartFailed,      // the operating system refused to start it; see LaunchResult::error
    StartedWithGame,  // started with --launch and the game path
    StartedAlone,     // started without arguments, as the game path names nothing
    NoProtontricks,   // Linux: neither protontricks-launch nor Protontricks' Flatpak is there
    // Started without arguments: Reloaded-II has no application for the game, which it would
    // start without mods.
    StartedUnregistered,
};

// What started Reloaded-II.
enum class LaunchRoute : std::uint8_t { Direct, Protontricks, ProtontricksFlatpak };

struct LaunchResult {
    LaunchOutcome outcome = LaunchOutcome::NoReloadedPath;
    std::error_code error{};  // StartFailed: the operating system's error
    LaunchRoute route = LaunchRoute::Direct;

    bool operator==(const LaunchResult&) const = default;
};

// Protontricks' Flatpak, and the command in it that starts a program in a prefix.
inline constexpr std::string_view PROTONTRICKS_FLATPAK = "com.github.Matoking.protontricks";
inline constexpr std::string_view PROTONTRICKS_LAUNCH = "protontricks-launch";

struct Protontricks {
    LaunchRoute route = LaunchRoute::Protontricks;  // Protontricks or ProtontricksFlatpak
    std::filesystem::path program;                  // protontricks-launch, or flatpak
};

// The native protontricks-launch on the search path, else flatpak when Protontricks' Flatpak is
// installed in one of the sources' Flatpak installations; none when neither.
std::optional<Protontricks> find_protontricks(const DiscoverySources& sources);

// A program and its arguments, as the platform layer starts them.
struct ProgramStart {
    std::filesystem::path program;
    std::vector<std::string> arguments;

    bool operator==(const ProgramStart&) const = default;
};

// Runs `exe` (a path of this system) with `arguments` in the Proton prefix of Steam app `app_id`.
ProgramStart protontricks_start(const Protontricks& tool, std::string_view app_id, const std::filesystem::path& exe,
                                const std::vector<std::string>& arguments);

// Starts Reloaded-II (with --launch and the game when the game exists and Reloaded-II has an
// application for it). The game is named as Reloaded-II knows it: its AppLocation made absolute
// Reloaded-II's way, which Reloaded-II compares letter for letter to add the game's arguments.
// Without Reloaded-II's settings the game path goes as it is. A Reloaded-II path that names Reloaded-II's settings
// (ReloadedII.json or its folder) starts the LauncherPath written there.
LaunchResult start_reloaded(const ModPaths& paths, const DiscoverySources& sources);

}  // namespace vantrell
