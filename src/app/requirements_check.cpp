#include "app/requirements_check.h"

#include "app/app_state.h"
#include "app/sentences_requirements.h"
#include "app/sentences_start.h"

#include <utility>

namespace vantrell {

void take_requirements_check(AppState& state, CheckResult result) {
    const bool first = state.requirements.required_mods.empty();
    // The player may have typed a path meanwhile; that one wins.
    if (result.found_game_path && state.paths.game_path.empty()) {
        state.paths.game_path = *result.found_game_path;
        state.paths.game_source = result.found_game_source;
        state.paths.game_search = {};
        log_line(state.log, found_game_line(result.found_game_source, state.paths.game_path));
    }
    take_game_tables(state, std::move(result.game_tables));
    // An apply taken in since the check read the disk knows better.
    if (result.disk_changes == state.disk_changes) state.disk = std::move(result.disk);
    state.requirements = std::move(result.requirements);
    const bool recheck = std::exchange(state.recheck_asked, false);
    for (const std::string& line : requirements_log_lines(state.requirements, recheck)) log_line(state.log, line);
    if (recheck) state.status = RECHECKED_STATUS;
    // The first result belongs with the start-up lines.
    if (first) keep_start_lines(state.log);
    flush_log(state.log);
    if (state.mode == RunMode::Window) reapply_after_game_update(state);
}

void start_requirements_check(AppState& state, bool recheck) {
    if (recheck) {
        state.recheck_asked = true;
        state.status = RECHECKING_STATUS;
    }
    // Copies: the work never touches the state.
    run_job(
        state, JobKind::Check,
        [discovery = state.discovery, paths = state.paths, known = state.game_tables, changes = state.disk_changes] {
            CheckResult result;
            result.disk_changes = changes;
            ModPaths checked = paths;
            // Reloaded-II or Steam may know the game by now.
            if (checked.game_path.empty()) {
                DetectedPaths detected = detect_paths(discovery, checked.mod_folder);
                if (!detected.game_path.empty()) {
                    checked.game_path = detected.game_path;
                    result.found_game_path = std::move(detected.game_path);
                    result.found_game_source = detected.game_source;
                }
            }
            result.requirements = check_requirements(discovery, checked);
            result.game_tables = load_game_tables(checked.game_path, known);
            result.disk = read_disk_tables(checked.mod_folder);
            return JobFold(
                [result = std::move(result)](AppState& s) mutable { take_requirements_check(s, std::move(result)); });
        });
}

}  // namespace vantrell
