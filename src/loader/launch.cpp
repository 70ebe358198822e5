#include "loader/launch.h"

#include "loader/reloaded_setup.h"
#include "platform/platform.h"

namespace vantrell {

LaunchPlan plan_launch(const ModPaths& paths, const DiscoverySources& sources) {
    LaunchPlan plan;
    plan.executable = platform::path_from_utf8(paths.reloaded_path);
    if (paths.reloaded_path.empty() || !platform::entry_exists(plan.executable)) return plan;
    // A game path that names nothing is left out, so Reloaded-II just opens.
    if (paths.game_path.empty() || !platform::entry_exists(platform::path_from_utf8(paths.game_path))) {
        plan.outcome = LaunchOutcome::StartedAlone;
        return plan;
    }
    // Reloaded-II adds the game's arguments only for the path it has, compared letter for letter,
    // and a game it does not know starts without mods.
    const std::optional<ReloadedSetup> setup = read_reloaded_setup(sources);
    if (!setup) {
        // Without Reloaded-II's settings nothing is known against the game path: pass it on.
        plan.outcome = LaunchOutcome::StartedWithGame;
        plan.arguments = {"--launch", paths.game_path};
        return plan;
    }
    const std::vector<AppRegistration> applications = read_applications(*setup);
    const GameRegistration registration = find_game_registration(applications, paths.game_path);
    if (registration.state != RegistrationState::Registered || !registration.application ||
        !platform::same_entry(registration.application->location, platform::path_from_utf8(paths.game_path))) {
        plan.outcome = LaunchOutcome::StartedUnregistered;
        return plan;
    }
    plan.outcome = LaunchOutcome::StartedWithGame;
    plan.arguments = {"--launch", registration.application->location_absolute};
    return plan;
}

LaunchResult start_reloaded(const LaunchPlan& plan) {
    if (plan.outcome == LaunchOutcome::NoReloadedPath) return {LaunchOutcome::NoReloadedPath};
    if (const auto error = platform::start_process(plan.executable, plan.arguments)) {
        return {LaunchOutcome::StartFailed, error};
    }
    return {plan.outcome};
}

}  // namespace vantrell
