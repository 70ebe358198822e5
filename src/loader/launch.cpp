#include "loader/launch.h"

#include "platform/platform.h"

namespace vantrell {

LaunchResult start_reloaded(const ModPaths& paths) {
    const auto reloaded = platform::path_from_utf8(paths.reloaded_path);
    if (paths.reloaded_path.empty() || !platform::entry_exists(reloaded)) return {LaunchOutcome::NoReloadedPath};
    // Reloaded-II starts the game itself when told which one; a game path that names nothing is
    // left out so Reloaded-II just opens.
    std::vector<std::string> arguments;
    if (!paths.game_path.empty() && platform::entry_exists(platform::path_from_utf8(paths.game_path))) {
        arguments = {"--launch", paths.game_path};
    }
    if (const auto error = platform::start_process(reloaded, arguments)) return {LaunchOutcome::StartFailed, error};
    return {arguments.empty() ? LaunchOutcome::StartedAlone : LaunchOutcome::StartedWithGame};
}

}  // namespace vantrell
