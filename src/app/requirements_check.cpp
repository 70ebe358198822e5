/*
 * Checks what the program needs in a job and folds the findings into the state.
 * start_requirements_check hands the job copies of its inputs, and the result comes back through
 * take_requirements_check. The state may have changed in between, so a found game path, the disk
 * tables and the settings retry are each taken only if a test on the live state allows it.
 */
#include "app/requirements_check.h"

#include "app/app_state.h"
#include "app/sentences_requirements.h"
#include "app/sentences_start.h"

#include <utility>

namespace vantrell {

namespace {

// The settings file that could not be read at start, read again by a check.
void take_settings_retry(AppState& state, CheckResult::SettingsRetry retry) {
    const SettingsLoad& load = retry.load;
    // Still held: the selection and paths in memory stay, and settings_held remains true, so a
    // later recheck reads the file again.
    if (load.held) {
        state.status = unreadable_settings_status(load);
        log_line(state.log, state.status);
        return;
    }
    state.settings_held = false;
    if (load.outcome == SettingsLoad::Outcome::Read) {
        state.selection = std::move(retry.selection);
        // Only a path that came from the file replaces the current one. Its source and the
        // saved_gone text describe the old path, so they change with it.
        if (load.took_reloaded_path) {
            state.paths.reloaded_path = retry.paths.reloaded_path;
            state.paths.reloaded_source = PathSource::Saved;
            state.paths.reloaded_saved_gone.clear();
        }
        if (load.took_game_path) {
            state.paths.game_path = retry.paths.game_path;
            state.paths.game_source = PathSource::Saved;
            state.paths.game_saved_gone.clear();
            state.paths.game_search = {};
        }
        state.status = std::string(SETTINGS_READ_AGAIN_STATUS);
    } else if (load.outcome == SettingsLoad::Outcome::Unreadable) {
        state.status = unreadable_settings_status(load);
    } else {
        return;  // gone meanwhile: the next save writes a new one
    }
    log_line(state.log, state.status);
}

}  // namespace

void take_requirements_check(AppState& state, CheckResult result) {
    // Must be read before state.requirements is replaced below; an empty list is the sign that no
    // result has been taken in yet.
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
    // Read and cleared in one step, so a recheck is announced once.
    const bool recheck = std::exchange(state.recheck_asked, false);
    for (const std::string& line : requirements_log_lines(state.requirements, recheck)) log_line(state.log, line);
    if (recheck) state.status = RECHECKED_STATUS;
    // Comes after RECHECKED_STATUS so that what the retry has to say takes the status line.
    if (result.settings_retry && state.settings_held) take_settings_retry(state, std::move(*result.settings_retry));
    // The first result belongs with the start-up lines.
    if (first) keep_start_lines(state.log);
    flush_log(state.log);
    // Last, so that it works on a state with the whole result taken in.
    if (state.mode == RunMode::Window) reapply_after_game_update(state);
}

void start_requirements_check(AppState& state, bool recheck) {
    if (recheck) {
        state.recheck_asked = true;
        state.status = RECHECKING_STATUS;
    }
    // Copies: the work never touches the state.
    run_job(state, JobKind::Check,
            [discovery = state.discovery, paths = state.paths, known = state.game_tables, changes = state.disk_changes,
             held = state.settings_held && recheck] {
                CheckResult result;
                // The count as it stood when the check was started: if that was 4 and the fold
                // finds 5, the disk tables read here are dropped.
                result.disk_changes = changes;
                if (held) {
                    // Starts with an empty selection and a copy of the paths, so the live ones
                    // stay untouched until the fold accepts the retry.
                    CheckResult::SettingsRetry retry{{}, {}, paths};
                    retry.load = load_settings(retry.selection, retry.paths);
                    result.settings_retry = std::move(retry);
                }
                ModPaths checked = paths;
                // Reloaded-II or Steam may know the game by now.
                if (checked.game_path.empty()) {
                    DetectedPaths detected = detect_paths(discovery, checked.mod_folder);
                    if (!detected.game_path.empty()) {
                        // Copied here for the rest of this check, then moved into the result,
                        // because the fold may still turn it down for the state.
                        checked.game_path = detected.game_path;
                        result.found_game_path = std::move(detected.game_path);
                        result.found_game_source = detected.game_source;
                    }
                }
                result.requirements = check_requirements(discovery, checked);
                result.game_tables = load_game_tables(checked.game_path, known);
                result.disk = read_disk_tables(checked.mod_folder);
                return JobFold([result = std::move(result)](AppState& s) mutable {
                    take_requirements_check(s, std::move(result));
                });
            });
}

}  // namespace vantrell
