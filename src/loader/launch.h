#pragma once
// Starting the game through Reloaded-II after an apply.

#include "loader/mod_paths.h"

#include <cstdint>
#include <system_error>

namespace vantrell {

enum class LaunchOutcome : std::uint8_t {
    NoReloadedPath,   // none set, or it names nothing: nothing was started
    StartFailed,      // the operating system refused to start it; see LaunchResult::error
    StartedWithGame,  // started with --launch and the game path
    StartedAlone,     // started without arguments, as the game path names nothing
};

struct LaunchResult {
    LaunchOutcome outcome = LaunchOutcome::NoReloadedPath;
    std::error_code error{};  // StartFailed: the operating system's error

    bool operator==(const LaunchResult&) const = default;
};

// Starts Reloaded-II (with --launch and the game path when the game exists).
LaunchResult start_reloaded(const ModPaths& paths);

}  // namespace vantrell
