#include "app/app_state.h"

#include "app/apply.h"
#include "app/sentences_apply.h"
#include "app/sentences_start.h"
#include "app/settings.h"
#include "gamedata/game_tables.h"
#include "loader/mod_folder.h"
#include "patch/gacha_tables.h"
#include "platform/platform.h"

#include <new>
#include <optional>

#ifndef VANTRELL_VERSION
#define VANTRELL_VERSION "unknown"
#endif

namespace vantrell {

namespace {

void keep_game_tables(AppState& state, SharedGameTables tables) {
    state.game_tables = std::move(tables);
    if (tables_readable(state.game_tables))
        state.lot_capacity = lot_capacity(state.game_tables->result.images[TableId::GachaLot]);
}

}  // namespace

void game_path_set_by_player(ModPaths& paths) {
    paths.game_source = paths.game_path.empty() ? GamePathSource::None : GamePathSource::Player;
    paths.game_search = {};
}

// main stops the program before this when the executable's folder cannot be had.
AppState create(RunMode mode) { return create(current_mod_folder().value(), system_discovery_sources(), mode); }

AppState create(const std::filesystem::path& mod_folder, const DiscoverySources& discovery, RunMode mode) {
    AppState state;
    state.mode = mode;
    state.discovery = discovery;
    state.paths.mod_folder = mod_folder;
    state.log = run_log_in(mod_folder);
    log_line(state.log, run_start_line(VANTRELL_VERSION, mode == RunMode::Headless, mod_folder));
    // What killed runs left behind; a run still going keeps its own.
    remove_killed_runs_leftovers(mod_folder);
    // The window's first-run tables must not cross another run's apply. The headless run holds the
    // lock from before this to its last write.
    std::optional<platform::FileLock> lock;
    if (mode == RunMode::Window) lock.emplace(platform::FileLock::acquire(lock_file_path(mod_folder), APPLY_LOCK_WAIT));
    DetectedPaths detected = detect_paths(discovery);
    state.paths.reloaded_path = std::move(detected.reloaded_path);
    state.paths.game_path = std::move(detected.game_path);
    state.paths.game_source = detected.game_source;
    state.paths.game_search = std::move(detected.steam_problem);
    const SettingsLoad settings = load_settings(state.selection, state.paths);
    if (settings.took_game_path) game_path_set_by_player(state.paths);
    log_line(state.log, path_line("Reloaded-II", state.paths.reloaded_path, settings.took_reloaded_path));
    log_line(state.log, game_path_line(state.paths, settings.took_game_path));

    // Read once: the first-run write, the warning card, the lot capacity and the applies share it.
    keep_game_tables(state, load_game_tables(state.paths.game_path));
    log_line(state.log, game_tables_line(state.game_tables));
    if (mode == RunMode::Headless || lock->outcome() == platform::FileLock::Outcome::Busy) {
        ensure_manifest(mod_folder);
    } else {
        first_run_setup(state.selection, state.paths, state.game_tables->result);
    }
    lock.reset();

    switch (settings.outcome) {
    case SettingsLoad::Outcome::Missing:
        state.status = START_STATUS;
        log_line(state.log, settings_line(settings));
        break;
    case SettingsLoad::Outcome::Read:
        state.status = START_STATUS;
        log_line(state.log, settings_line(settings));
        break;
    case SettingsLoad::Outcome::Unreadable:
        state.status = unreadable_settings_status(settings);
        log_line(state.log, state.status);
        break;
    }
    // The window takes the check in at a later frame (and keeps its lines then); --apply waits.
    if (mode == RunMode::Headless) {
        check_requirements_now(state);
    } else {
        start_requirements_check(state, false);
    }
    keep_start_lines(state.log);
    flush_log(state.log);
    return state;
}

ApplyRequest apply_request(const AppState& state, ApplyCaller caller) {
    return ApplyRequest{caller, state.selection, state.paths, state.discovery, state.game_tables};
}

void finish_apply(AppState& state, ApplyOutcome outcome) {
    // The player may have typed a path meanwhile; that one wins.
    if (outcome.found_game_path && state.paths.game_path.empty()) {
        state.paths.game_path = *outcome.found_game_path;
        state.paths.game_source = outcome.found_game_source;
        state.paths.game_search = {};
        if (state.mode == RunMode::Window) start_requirements_check(state, false);
    }
    take_game_tables(state, std::move(outcome.tables));
    state.status = std::move(outcome.status);
    for (const std::string& line : outcome.log) log_line(state.log, line);
    flush_log(state.log);
}

void take_game_tables(AppState& state, SharedGameTables tables) {
    if (!tables || tables->game_path != state.paths.game_path) return;
    const bool changed = tables != state.game_tables;
    keep_game_tables(state, std::move(tables));
    if (!changed) return;
    log_line(state.log, game_changed_line(state.paths.game_path));
    log_line(state.log, game_tables_line(state.game_tables));
}

void save_selection(AppState& state) {
    if (const std::error_code error = save_settings(state.selection, state.paths)) {
        state.status = unsaved_selection_status(platform::error_text(error));
        log_line(state.log, state.status);
    }
}

namespace {

void run_action_unguarded(AppState& state, const UiAction& action) {
    using Kind = UiAction::Kind;
    switch (action.kind) {
    case Kind::None: break;
    case Kind::Apply: finish_apply(state, run_apply(apply_request(state, ApplyCaller::ApplyButton))); break;
    case Kind::ApplyAndRun: finish_apply(state, run_apply(apply_request(state, ApplyCaller::ApplyAndRunButton))); break;
    case Kind::SaveSettings:
        save_selection(state);
        // A browsed game path is read at once, off the frame.
        if (!state.game_tables || state.game_tables->game_path != state.paths.game_path) {
            start_requirements_check(state, false);
        }
        break;
    case Kind::RecheckRequirements: start_requirements_check(state, true); break;
    case Kind::AddPick: add_pick(state.selection.picks, action.group); break;
    case Kind::RemovePick:
        remove_pick(state.selection.picks, action.position);
        save_selection(state);
        break;
    case Kind::EditPick: begin_edit(state.selection.picks, action.position); break;
    case Kind::SavePick:
        end_edit(state.selection.picks, action.position);
        save_selection(state);
        break;
    case Kind::GamePathChanged:
        game_path_set_by_player(state.paths);
        start_requirements_check(state, false);
        break;
    }
}

}  // namespace

void run_action(AppState& state, const UiAction& action) {
    try {
        run_action_unguarded(state, action);
    } catch (const std::bad_alloc&) {
        state.status = std::string(OUT_OF_MEMORY_STATUS);
        log_line(state.log, state.status);
    }
    flush_log(state.log);
}

}  // namespace vantrell
