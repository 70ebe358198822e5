#pragma once
// Starting the game through Reloaded-II after an apply.

#include "loader/mod_paths.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vantrell {

enum class LaunchOutcome : std::uint8_t {
    NoReloadedPath,         // none set, or it names nothing: nothing was started
    StartFailed,            // the operating system refused to start it; see LaunchResult::error
    StartedWithGame,        // started with --launch and the game's registered location
    StartedAlone,           // started without arguments, as no game path names a file
    StartedUnregistered,    // started without arguments: Reloaded-II has no application for the game
};

struct LaunchResult {
    LaunchOutcome outcome = LaunchOutcome::NoReloadedPath;
    std::error_code error{};  // StartFailed: the operating system's error

    bool operator==(const LaunchResult&) const = default;
};

// What to start: Reloaded-II with --launch and the game's AppLocation as Reloaded-II holds it
// (made absolute its way, so that it matches and Reloaded-II adds the game's own arguments), or
// Reloaded-II alone when the game is not set or Reloaded-II has no application for it.
struct LaunchPlan {
    LaunchOutcome outcome = LaunchOutcome::NoReloadedPath;  // what a successful start is
    std::filesystem::path executable{};
    std::vector<std::string> arguments{};
};
LaunchPlan plan_launch(const ModPaths& paths, const DiscoverySources& sources);

// Carries out the plan; never waits for the program.
LaunchResult start_reloaded(const LaunchPlan& plan);
inline LaunchResult start_reloaded(const ModPaths& paths, const DiscoverySources& sources) {
    return start_reloaded(plan_launch(paths, sources));
}

}  // namespace vantrell
