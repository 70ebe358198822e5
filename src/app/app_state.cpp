/*
 * Carries out the player's actions on the application state and moves the slow ones, applying,
 * removing and saving, into jobs. A job's work takes what it needs from the state when it is
 * submitted and returns a JobFold; only that fold writes the outcome back into the state.
 * run_action is the entry for a frame's action, and the start functions refuse to begin while an
 * apply or a remove is running. Outcomes end in the status line and the run log, and the disk
 * hashes they bring are what later comparisons use.
 */
#include "app/app_state.h"

#include "app/apply.h"
#include "app/pick_actions.h"
#include "app/preset_actions.h"
#include "app/requirements_check.h"
#include "app/sentences_applied.h"
#include "app/sentences_apply.h"
#include "app/sentences_presets.h"
#include "app/sentences_requirements.h"
#include "app/sentences_start.h"
#include "app/settings.h"
#include "gamedata/game_tables.h"
#include "loader/mod_folder.h"
#include "patch/gacha_tables.h"
#include "platform/platform.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// Jobs

bool run_job(AppState& state, JobKind kind, JobWork work) {
    const bool accepted = state.jobs->submit(kind, std::move(work));
    // In the in-place mode the finished folds are taken before returning, so the caller already
    // sees the outcome in the state.
    if (state.jobs->mode() == JobRunner::Mode::InPlace) state.jobs->take_finished(state);
    return accepted;
}

// An empty text stands for memory having run out; otherwise the sentence depends on which job
// stopped.
void take_failed_job(AppState& state, JobKind kind, const std::string& what) {
    if (what.empty()) {
        state.status = std::string(OUT_OF_MEMORY_STATUS);
    } else {
        switch (kind) {
        case JobKind::Apply:
        case JobKind::Remove:
            // Where it stopped is unknown, so the sentence claims nothing about the tables.
            state.status = apply_stopped_status(what);
            break;
        case JobKind::Save: state.status = unsaved_selection_status(what); break;
        case JobKind::Check: state.status = check_stopped_status(what); break;
        case JobKind::SavePresets: state.status = presets_not_saved_status(what); break;
        }
    }
    // Outside the branches above, so the request is also cleared when a check ran out of memory.
    if (kind == JobKind::Check) state.recheck_asked = false;
    log_line(state.log, state.status);
    flush_log(state.log);
}

//-----------------------------------------------------------------------------------------------
// The game's tables

void keep_game_tables(AppState& state, SharedGameTables tables) {
    state.game_tables = std::move(tables);
    // Unreadable tables are still kept, but the lot capacity then stays at its last value, since
    // there is no image to count rows in.
    if (tables_readable(state.game_tables))
        state.lot_capacity = lot_capacity(state.game_tables->result.images[TableId::GachaLot]);
}

void take_game_tables(AppState& state, SharedGameTables tables) {
    // A read can finish after the path has changed: tables read for folder A are dropped once the
    // state names folder B.
    if (!tables || tables->game_path != state.paths.game_path) return;
    // Compared before the move below, which gives the handle away. Taking the same tables again
    // logs nothing.
    const bool changed = tables != state.game_tables;
    keep_game_tables(state, std::move(tables));
    if (!changed) return;
    log_line(state.log, game_changed_line(state.paths.game_path));
    log_line(state.log, game_tables_line(state.game_tables));
}

void game_path_set_by_player(ModPaths& paths) {
    paths.game_source = paths.game_path.empty() ? PathSource::None : PathSource::Typed;
    paths.game_search = {};
    paths.game_saved_gone.clear();
}

//-----------------------------------------------------------------------------------------------
// Applies and saves

ApplyRequest apply_request(const AppState& state, ApplyCaller caller) {
    ApplyRequest request{caller, state.selection, state.paths, state.discovery, state.game_tables, state.disk.record};
    request.settings_held = state.settings_held;
    return request;
}

AppliedState current_applied_state(const AppState& state) {
    return applied_state(state.disk, state.game_tables, state.selection);
}

// Rebuilds the tables from the recorded selection when the game's own tables have changed. Returns
// true only if a job was accepted; each check that fails leaves the files and the status as they
// were.
bool reapply_after_game_update(AppState& state) {
    // Passing this check also means that the record exists and the game's tables are readable,
    // which the dereferences below rely on.
    if (!game_changed_since_record(state.disk, state.game_tables)) return false;
    if (state.disk.files != state.disk.record->written_tables) return false;  // not ours as they are: left alone
    const Selection& applied = state.disk.record->selection;
    if (!plan_apply(applied, state.paths.mod_folder, &state.game_tables->result).ok()) return false;
    if (state.jobs->busy(JobKind::Apply)) return false;
    ApplyRequest request = apply_request(state, ApplyCaller::Reapply);
    // The recorded selection replaces the one in the window, so edits not yet applied stay out of
    // the tables. It is copied before the job runs because the fold may replace state.disk, which
    // the reference points into.
    request.selection = applied;
    state.status = std::string(APPLYING_STATUS);
    return run_job(state, JobKind::Apply, [request = std::move(request)] {
        return JobFold([outcome = run_apply(request)](AppState& s) mutable { finish_apply(s, std::move(outcome)); });
    });
}

void start_apply(AppState& state, ApplyCaller caller, bool folder_locked) {
    if (tables_job_running(state)) return;  // its buttons are disabled; a click of the same frame comes late
    ApplyRequest request = apply_request(state, caller);
    request.folder_locked = folder_locked;
    // Set before run_job: in the in-place mode the fold has already written the final status when
    // run_job returns, and this line would overwrite it.
    state.status = std::string(APPLYING_STATUS);
    run_job(state, JobKind::Apply, [request = std::move(request)] {
        // The work runs here, and only the finished outcome goes into the fold. The fold is
        // mutable so that it can move the outcome out of its capture.
        return JobFold([outcome = run_apply(request)](AppState& s) mutable { finish_apply(s, std::move(outcome)); });
    });
}

void finish_apply(AppState& state, ApplyOutcome outcome) {
    // The player may have typed a path meanwhile; that one wins.
    if (outcome.found_game_path && state.paths.game_path.empty()) {
        state.paths.game_path = *outcome.found_game_path;
        state.paths.game_source = outcome.found_game_source;
        state.paths.game_search = {};
        if (state.mode == RunMode::Window) start_requirements_check(state, false);
    }
    // Must come after the found path is adopted: take_game_tables drops tables whose path is not
    // the state's, so with an empty path it would lose the ones just read.
    take_game_tables(state, std::move(outcome.tables));
    // An outcome without disk tables keeps the hashes last read, yet the change counter still goes
    // up.
    if (outcome.disk) state.disk = std::move(*outcome.disk);
    ++state.disk_changes;
    state.status = std::move(outcome.status);
    if (outcome.applied && state.status.starts_with(APPLIED_STATUS)) {
        // Only the leading sentence is exchanged for one that reflects the requirements known now;
        // whatever the apply added after it is kept.
        state.status = applied_status(state.requirements) + state.status.substr(APPLIED_STATUS.size());
    }
    if (outcome.applied && state.requirements.mod_folder.sight == ModFolderSight::NotSeen) {
        state.status += " " + std::string(FOLDER_UNSEEN_CLAUSE);
        log_line(state.log, std::string(FOLDER_UNSEEN_CLAUSE));
    }
    state.last_apply = ApplyEnd{outcome.applied, outcome.saved, outcome.refused};
    for (const std::string& line : outcome.log) log_line(state.log, line);
    flush_log(state.log);
}

// Applying and removing both change the table files, so either one blocks both.
bool tables_job_running(const AppState& state) {
    return state.jobs->busy(JobKind::Apply) || state.jobs->busy(JobKind::Remove);
}

void start_remove(AppState& state) {
    if (tables_job_running(state)) return;
    RemoveRequest request{state.paths, state.selection, state.disk.record};
    state.status = std::string(REMOVING_STATUS);
    run_job(state, JobKind::Remove, [request = std::move(request)] {
        return JobFold([outcome = run_remove(request)](AppState& s) mutable {
            if (outcome.disk) s.disk = std::move(*outcome.disk);
            ++s.disk_changes;
            s.status = std::move(outcome.status);
            for (const std::string& line : outcome.log) log_line(s.log, line);
            flush_log(s.log);
        });
    });
}

// One non-empty hash of the eight is enough. This looks at the hashes last taken into the state,
// not at the disk.
bool tables_on_disk(const AppState& state) {
    return std::any_of(state.disk.files.begin(), state.disk.files.end(),
                       [](const std::string& hash) { return !hash.empty(); });
}

void save_selection(AppState& state, bool folder_locked) {
    if (state.settings_held) {
        state.status = std::string(SETTINGS_HELD_CLAUSE);
        log_line(state.log, state.status);
        return;
    }
    run_job(state, JobKind::Save, [selection = state.selection, paths = state.paths, folder_locked] {
        // An --apply started meanwhile in the same folder must not have its selection saved over.
        std::optional<platform::FileLock> lock;
        if (!folder_locked) {
            // The wait for the lock happens inside the job, and the lock is held until the
            // settings are written. With folder_locked the caller has it already.
            lock.emplace(platform::FileLock::acquire(lock_file_path(paths.mod_folder), APPLY_LOCK_WAIT));
        }
        std::string failure;
        // Only Busy stops the save; any other lock outcome goes on to write the settings.
        if (lock && lock->outcome() == platform::FileLock::Outcome::Busy) {
            failure = FOLDER_BUSY_CLAUSE;
        } else if (const std::error_code error = save_settings(selection, paths)) {
            failure = platform::error_text(error);
        }
        return JobFold([failure](AppState& s) {
            // A successful save says nothing, so the status line keeps its present message.
            if (failure.empty()) return;
            s.status = unsaved_selection_status(failure);
            log_line(s.log, s.status);
            flush_log(s.log);
        });
    });
}

//-----------------------------------------------------------------------------------------------
// Actions

namespace {

void run_action_unguarded(AppState& state, const UiAction& action) {
    using Kind = UiAction::Kind;
    switch (action.kind) {
    case Kind::None: break;
    case Kind::Apply: start_apply(state, ApplyCaller::ApplyButton); break;
    case Kind::ApplyAndRun: start_apply(state, ApplyCaller::ApplyAndRunButton); break;
    case Kind::SaveSettings:
        save_selection(state);
        // A browsed game path is read at once, off the frame.
        if (!state.game_tables || state.game_tables->game_path != state.paths.game_path) {
            start_requirements_check(state, false);
        }
        break;
    case Kind::RecheckRequirements: start_requirements_check(state, true); break;
    case Kind::AddPick: add_pick_in_editor(state, action.group); break;
    case Kind::RemovePick: remove_pick_undoably(state, action.position); break;
    case Kind::EditPick: open_pick_editor(state, action.position); break;
    case Kind::SavePick: save_pick_editor(state, action.position); break;
    case Kind::CancelEdit: cancel_pick_editor(state, action.position); break;
    case Kind::UndoRemove: undo_remove(state); break;
    case Kind::GamePathChanged:
        // The typed path is already in the state; its source is corrected before the check starts
        // from it.
        game_path_set_by_player(state.paths);
        start_requirements_check(state, false);
        break;
    case Kind::LoadPreset: load_preset(state, action.text); break;
    case Kind::SavePresetAs: save_preset(state, action.text, action.overwrite); break;
    case Kind::DeletePreset: remove_preset(state, action.text); break;
    case Kind::CopyCode: say_code_copied(state); break;
    case Kind::PasteCode: take_pasted_text(state, action.text); break;
    case Kind::LoadPastedCode: load_pasted_code(state); break;
    case Kind::DropPastedCode: state.pasted.reset(); break;
    case Kind::RemoveTables: start_remove(state); break;
    }
}

}  // namespace

void run_action(AppState& state, const UiAction& action) {
    // "Undo" after "Remove" lasts until the next action (which may be the undo itself).
    if (action.kind != UiAction::Kind::None && action.kind != UiAction::Kind::UndoRemove) state.removed.reset();
    try {
        // Only running out of memory is caught here. Changes the action made before that point
        // stay in the state.
        run_action_unguarded(state, action);
    } catch (const std::bad_alloc&) {
        state.status = std::string(OUT_OF_MEMORY_STATUS);
        log_line(state.log, state.status);
    }
    flush_log(state.log);
}

}  // namespace vantrell
