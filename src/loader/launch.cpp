/*
 * Starts Reloaded-II, naming the game to it when it can, either directly or inside a Proton prefix
 * through Protontricks. It first finds the program to start, then decides the arguments and with
 * them the outcome to report, and last picks the route. That outcome is settled before the start
 * but returned only if the start succeeds. Nothing is kept between calls.
 */
#include "loader/launch.h"

#include "loader/loader_config.h"
#include "loader/mod_ids.h"
#include "loader/reloaded_files.h"
#include "loader/reloaded_setup.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

namespace vantrell {
namespace {

// The game as Reloaded-II knows it, for --launch; none when Reloaded-II has no application for
// the game at that path.
std::optional<std::string> game_for_reloaded(const ModPaths& paths, const std::optional<LoaderConfig>& config) {
    const std::string& game_path = paths.game_path;
    // The less is known, the less is checked: no settings give the path unchanged, settings
    // without a readable setup give what loader_path makes of it, and a readable setup must hold
    // the game.
    if (!config) return game_path;
    const auto setup = read_reloaded_setup(*config, paths.mod_folder, paths.reloaded_path);
    if (!setup) return loader_path(*config, game_path);
    const ApplicationList applications = read_applications(*setup);
    const GameRegistration registration = find_game_registration(applications.readable, game_path);
    // Being registered is not enough: the application found must also point at the same entry as
    // the game path, or its location would name another one.
    if (registration.state != RegistrationState::Registered || !registration.application ||
        !platform::same_entry(registration.application->location, platform::path_from_utf8(game_path))) {
        return std::nullopt;
    }
    return registration.application->location_absolute;
}

std::string reloaded_executable(const ModPaths& paths, const std::optional<LoaderConfig>& config) {
    if (!config || config->place != LoaderConfigPlace::Chosen) return paths.reloaded_path;
    // The player chose the program itself; its settings only came along.
    const std::filesystem::path chosen = platform::path_from_utf8(paths.reloaded_path);
    // Lower-cased first, so a name ending in .EXE counts as a program too.
    if (to_lower_unicode(platform::path_to_utf8(chosen.extension())) == ".exe") return paths.reloaded_path;
    const auto launcher = read_reloaded_settings(config->file).settings.launcher;
    // Without a launcher in the settings the path is empty, which start_reloaded reports as
    // NoReloadedPath.
    return launcher ? system_path(*config, *launcher) : std::string();
}

}  // namespace

std::optional<Protontricks> find_protontricks(const DiscoverySources& sources) {
    const std::string search_path = sources.program_search_path.value_or("");
    if (auto native = platform::find_program(PROTONTRICKS_LAUNCH, search_path)) {
        return Protontricks{LaunchRoute::Protontricks, std::move(*native)};
    }
    // The flatpak program alone does not show that Protontricks is there, so the installations are
    // also searched for its folder under app.
    const auto flatpak = platform::find_program("flatpak", search_path);
    if (!flatpak) return std::nullopt;
    for (const std::string& installation : sources.flatpak_installations) {
        if (platform::entry_exists(platform::path_from_utf8(installation) / "app" /
                                   platform::path_from_utf8(PROTONTRICKS_FLATPAK))) {
            return Protontricks{LaunchRoute::ProtontricksFlatpak, *flatpak};
        }
    }
    return std::nullopt;
}

ProgramStart protontricks_start(const Protontricks& tool, std::string_view app_id, const std::filesystem::path& exe,
                                const std::vector<std::string>& arguments) {
    ProgramStart start{tool.program, {}};
    if (tool.route == LaunchRoute::ProtontricksFlatpak) {
        // flatpak run hands what follows the application's name to the command, so these must come
        // before --appid.
        start.arguments = {"run", "--command=" + std::string(PROTONTRICKS_LAUNCH), std::string(PROTONTRICKS_FLATPAK)};
    }
    // For app 42, program /r/R.exe and arguments --launch g, the native tool gets --appid 42
    // /r/R.exe --launch g. The caller's arguments stay last because they belong to the program,
    // not to the tool.
    start.arguments.insert(start.arguments.end(), {"--appid", std::string(app_id), platform::path_to_utf8(exe)});
    start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
    return start;
}

LaunchResult start_reloaded(const ModPaths& paths, const DiscoverySources& sources) {
    const auto config = find_loader_config(sources, paths.mod_folder, paths.reloaded_path);
    const std::string executable = reloaded_executable(paths, config);
    const auto reloaded = platform::path_from_utf8(executable);
    if (executable.empty() || !platform::entry_exists(reloaded)) return {LaunchOutcome::NoReloadedPath};
    // Reloaded-II starts the game itself when told which one; a game path that names nothing is
    // left out so Reloaded-II just opens.
    std::vector<std::string> arguments;
    // Stays StartedAlone unless the game path names an entry; an existing game changes it to one
    // of the two other started outcomes.
    LaunchOutcome started = LaunchOutcome::StartedAlone;
    if (!paths.game_path.empty() && platform::entry_exists(platform::path_from_utf8(paths.game_path))) {
        // A game Reloaded-II does not know would start without mods: Reloaded-II only opens.
        if (const auto game = game_for_reloaded(paths, config)) {
            arguments = {"--launch", *game};
            started = LaunchOutcome::StartedWithGame;
        } else {
            started = LaunchOutcome::StartedUnregistered;
        }
    }

    if (sources.windows_programs == WindowsProgramStart::Direct) {
        // The route is left at its default, Direct, on this branch.
        if (const auto error = platform::start_process(reloaded, arguments)) return {LaunchOutcome::StartFailed, error};
        return {started};
    }
    const auto tool = find_protontricks(sources);
    if (!tool) return {LaunchOutcome::NoProtontricks};
    // Reloaded-II runs in the prefix its settings are in; the game's when that is not a Steam one.
    const std::string app_id = config && !config->app_id.empty() ? config->app_id : std::string(GAME_STEAM_APP_ID);
    const ProgramStart start = protontricks_start(*tool, app_id, reloaded, arguments);
    // The process started here is the tool, not Reloaded-II itself, so the result also carries
    // which tool it was, on failure as on success.
    if (const auto error = platform::start_process(start.program, start.arguments)) {
        return {LaunchOutcome::StartFailed, error, tool->route};
    }
    return {started, {}, tool->route};
}

}  // namespace vantrell
