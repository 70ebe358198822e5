#include "app/state.h"

#include "app/apply.h"
#include "app/player_files.h"
#include "app/words.h"
#include "catalogue/share_code.h"
#include "gamedata/game_tables.h"
#include "loader/mod_folder.h"
#include "loader/mod_ids.h"
#include "loader/steam_launch_options.h"
#include "patch/gacha_tables.h"
#include "platform/platform.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// Jobs

bool run_job(AppState& state, JobKind kind, JobWork work) {
    const bool accepted = state.jobs->submit(kind, std::move(work));
    if (state.jobs->mode() == JobRunner::Mode::InPlace) state.jobs->take_finished(state);
    return accepted;
}

void take_failed_job(AppState& state, JobKind kind, const std::string& what) {
    if (kind == JobKind::Log) return;  // the log is for whoever helps; a run goes on without it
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
        case JobKind::Log: break;
        }
    }
    if (kind == JobKind::Check) state.recheck_asked = false;
    log_line(state.log, state.status);
    flush_log(state);
}

namespace {

void submit_log(AppState& state) {
    state.log.unwritten = false;
    // The headless run holds the folder's lock from start to end.
    run_job(state, JobKind::Log,
            [log = state.log, mod_folder = state.paths.mod_folder, locked = state.mode == RunMode::Headless] {
                std::optional<platform::FileLock> lock;
                if (!locked) lock.emplace(platform::FileLock::acquire(lock_file_path(mod_folder), APPLY_LOCK_WAIT));
                // A run that holds the folder writes its own log; nothing is written unlocked.
                const auto outcome = lock ? lock->outcome() : platform::FileLock::Outcome::Locked;
                if (outcome != platform::FileLock::Outcome::Busy && outcome != platform::FileLock::Outcome::Failed)
                    (void)write_run_log(log);
                return JobFold([](AppState&) {});
            });
}

}  // namespace

void flush_log(AppState& state) {
    if (!state.log.unwritten || state.log.file.empty()) return;
    if (state.jobs->mode() == JobRunner::Mode::InPlace) return;
    submit_log(state);
}

void flush_log_at_end(AppState& state) {
    if (!state.log.unwritten || state.log.file.empty()) return;
    submit_log(state);
}

//-----------------------------------------------------------------------------------------------
// The game's tables

void keep_game_tables(AppState& state, SharedGameTables tables) {
    state.game_tables = std::move(tables);
    if (tables_readable(state.game_tables))
        state.lot_capacity = lot_capacity(state.game_tables->result.images[TableId::GachaLot]);
}

void take_game_tables(AppState& state, SharedGameTables tables) {
    if (!tables || tables->game_path != state.paths.game_path) return;
    const bool changed = tables != state.game_tables;
    keep_game_tables(state, std::move(tables));
    if (!changed) return;
    log_line(state.log, game_changed_line(state.paths.game_path));
    log_line(state.log, game_tables_line(state.game_tables));
}

void game_path_set_by_player(ModPaths& paths) {
    // The game's folder typed where its executable is asked for stands for the executable in it.
    if (!paths.game_path.empty()) {
        const std::filesystem::path typed = platform::path_from_utf8(paths.game_path);
        const std::filesystem::path exe = typed / platform::path_from_utf8(GAME_EXE_NAME);
        if (platform::folder_exists(typed) && platform::entry_exists(exe))
            paths.game_path = platform::path_to_utf8(exe);
    }
    paths.game_source = paths.game_path.empty() ? PathSource::None : PathSource::Typed;
    paths.game_search = {};
    paths.game_saved_gone.clear();
}

//-----------------------------------------------------------------------------------------------
// Applies and saves

ApplyRequest apply_request(const AppState& state, ApplyCaller caller) {
    ApplyRequest request{caller, state.selection, state.paths, state.discovery, state.game_tables, state.disk.record};
    request.settings_held = state.settings_held;
    // The version the last check read from the game's executable.
    const GameCheck& game = state.requirements.game;
    if (game.found && !game.folder && game.path == state.paths.game_path) {
        request.game_version = game.version ? game.version->text() : std::string();
    }
    return request;
}

AppliedState current_applied_state(const AppState& state) {
    return applied_state(state.disk, state.game_tables, state.selection);
}

bool reapply_after_game_update(AppState& state) {
    if (!game_changed_since_record(state.disk, state.game_tables)) return false;
    if (state.disk.files != state.disk.record->written_tables) return false;  // not ours as they are: left alone
    const Selection& applied = state.disk.record->selection;
    if (!plan_apply(applied, state.paths.mod_folder, &state.game_tables->result).ok()) return false;
    // An apply or a removal under way decides the tables; one queued behind it would undo it.
    if (tables_job_running(state)) return false;
    ApplyRequest request = apply_request(state, ApplyCaller::Reapply);
    request.selection = applied;
    state.status = std::string(APPLYING_STATUS);
    return run_job(state, JobKind::Apply, [request = std::move(request)] {
        return JobFold([outcome = run_apply(request)](AppState& s) mutable { finish_apply(s, std::move(outcome)); });
    });
}

namespace {

// What an apply hands to the save queued behind it. Both run in the disk lane, one after the
// other.
struct AppliedBy {
    std::atomic<bool> placed{false};  // the apply put its tables in place
    ModPaths paths;                   // as it applied them (it may have found the game); set before `placed`
};

// The one save of picker_settings.json, as a job of the disk lane. `applied_by`: the apply queued
// just before it, which it tells whether the selection was saved; the paths it applied with are
// saved. With `only_if_placed`, nothing is saved when that apply did not put its tables in place.
void submit_save(AppState& state, bool folder_locked, std::shared_ptr<const AppliedBy> applied_by = nullptr,
                 bool only_if_placed = false) {
    const bool for_apply = applied_by != nullptr;
    run_job(
        state, JobKind::Save,
        [selection = state.selection, paths = state.paths, folder_locked, for_apply, applied_by = std::move(applied_by),
         only_if_placed, on_disk = std::exchange(state.settings_read_at_start, std::nullopt)]() mutable {
            if (applied_by && applied_by->placed.load()) paths = applied_by->paths;
            if (applied_by && only_if_placed && !applied_by->placed.load()) return JobFold([](AppState&) {});
            // An --apply started meanwhile in the same folder must not have its selection saved over.
            std::optional<platform::FileLock> lock;
            if (!folder_locked) {
                lock.emplace(platform::FileLock::acquire(lock_file_path(paths.mod_folder), APPLY_LOCK_WAIT));
            }
            std::string failure;
            if (lock && lock->outcome() == platform::FileLock::Outcome::Busy) {
                failure = FOLDER_BUSY_CLAUSE;
            } else if (lock && lock->outcome() == platform::FileLock::Outcome::Failed) {
                failure = lock_failed_clause(platform::error_text(lock->error()));
            } else if (const std::error_code error = save_settings(selection, paths, on_disk)) {
                failure = platform::error_text(error);
            }
            return JobFold([failure, for_apply](AppState& s) {
                if (for_apply && s.last_apply) s.last_apply->saved = failure.empty();
                if (failure.empty()) return;
                const bool applied = for_apply && s.last_apply && s.last_apply->applied;
                s.status = applied ? apply_failure_status({ApplyError::Kind::SaveSettings, failure}, false)
                                   : unsaved_selection_status(failure);
                log_line(s.log, s.status);
                flush_log(s);
            });
        });
}

}  // namespace

void start_apply(AppState& state, ApplyCaller caller, bool folder_locked) {
    if (tables_job_running(state)) return;  // its buttons are disabled; a click of the same frame comes late
    ApplyRequest request = apply_request(state, caller);
    request.folder_locked = folder_locked;
    // A save still waiting holds a change the player asked to keep, applied or not.
    const bool save_anyway = state.jobs->waiting(JobKind::Save);
    const bool held = state.settings_held;
    auto applied_by = std::make_shared<AppliedBy>();
    state.status = std::string(APPLYING_STATUS);
    const bool started = run_job(state, JobKind::Apply, [request = std::move(request), applied_by, held] {
        ApplyOutcome outcome = run_apply(request);
        applied_by->paths = request.paths;
        if (outcome.found_game_path) applied_by->paths.game_path = *outcome.found_game_path;
        applied_by->placed.store(outcome.applied);
        return JobFold([outcome = std::move(outcome), held](AppState& s) mutable {
            finish_apply(s, std::move(outcome));
            // A settings file that could not be read is not saved over: nothing to wait for.
            if (s.last_apply && held) s.last_apply->saved = s.last_apply->applied;
        });
    });
    // The selection applied is saved behind the apply, in the lane's order (jobs.h).
    if (started && !held) submit_save(state, folder_locked, std::move(applied_by), !save_anyway);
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
    if (outcome.disk) state.disk = std::move(*outcome.disk);
    ++state.disk_changes;
    state.status = std::move(outcome.status);
    if (outcome.applied && state.status.starts_with(APPLIED_STATUS)) {
        state.status = applied_status(state.requirements) + state.status.substr(APPLIED_STATUS.size());
    }
    if (outcome.applied && state.requirements.mod_folder.sight == ModFolderSight::NotSeen) {
        state.status += " " + std::string(FOLDER_UNSEEN_CLAUSE);
        log_line(state.log, std::string(FOLDER_UNSEEN_CLAUSE));
    }
    state.last_apply = ApplyEnd{outcome.applied, false, outcome.refused};
    for (const std::string& line : outcome.log) log_line(state.log, line);
    flush_log(state);
}

bool tables_job_running(const AppState& state) {
    return state.jobs->busy(JobKind::Apply) || state.jobs->busy(JobKind::Remove);
}

void start_remove(AppState& state, bool folder_locked) {
    if (tables_job_running(state)) return;
    RemoveRequest request{state.paths, state.selection, state.disk.record, folder_locked};
    if (request.record) request.record->set_aside.clear();  // the player's own removal now
    state.status = std::string(REMOVING_STATUS);
    run_job(state, JobKind::Remove, [request = std::move(request)] {
        return JobFold([outcome = run_remove(request)](AppState& s) mutable {
            if (outcome.disk) s.disk = std::move(*outcome.disk);
            ++s.disk_changes;
            s.last_removal = RemoveEnd{outcome.removed};
            s.status = std::move(outcome.status);
            for (const std::string& line : outcome.log) log_line(s.log, line);
            flush_log(s);
        });
    });
}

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
    submit_save(state, folder_locked);
}

void change_selection(AppState& state, Selection next, SelectionChange how) {
    if (how != SelectionChange::RemovePick && how != SelectionChange::UndoRemove) state.removed.clear();
    state.selection = std::move(next);
    if (how != SelectionChange::InEditor && how != SelectionChange::Read) save_selection(state);
}

//-----------------------------------------------------------------------------------------------
// Actions

namespace {

void run_action_unguarded(AppState& state, const UiAction& action) {
    using Kind = UiAction::Kind;
    if (action.selection && action.kind != Kind::ChangeSelection) {
        change_selection(state, *action.selection, action.change);
    }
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
    case Kind::ReloadedPathChanged:
        // Left after typing: saved as a chosen one is, and checked.
        if (action.kind == Kind::GamePathChanged) {
            game_path_set_by_player(state.paths);
            state.game_path_emptied = state.paths.game_path.empty();
        }
        save_selection(state);
        start_requirements_check(state, false);
        break;
    case Kind::LoadPreset:
        if (!action.save_into.empty()) save_preset(state, action.save_into, true);
        load_preset(state, action.text);
        break;
    case Kind::SavePresetAs: save_preset(state, action.text, action.overwrite); break;
    case Kind::DeletePreset: remove_preset(state, action.text); break;
    case Kind::CopyCode: say_code_copied(state); break;
    case Kind::PasteCode: take_pasted_text(state, action.text); break;
    case Kind::LoadPastedCode: load_pasted_code(state); break;
    case Kind::DropPastedCode: state.pasted.reset(); break;
    case Kind::RemoveTables: start_remove(state); break;
    case Kind::CopyLaunchOption: state.status = std::string(LAUNCH_OPTION_COPIED_STATUS); break;
    case Kind::ChangeSelection:
        if (action.selection) change_selection(state, *action.selection, action.change);
        break;
    }
}

}  // namespace

void run_action(AppState& state, const UiAction& action) {
    // "Undo" after "Remove" lasts until the next action other than a removal or an undo; removals
    // in a row can come back one by one, the last first.
    if (action.kind != UiAction::Kind::None && action.kind != UiAction::Kind::UndoRemove &&
        action.kind != UiAction::Kind::RemovePick)
        state.removed.clear();
    try {
        run_action_unguarded(state, action);
    } catch (const std::bad_alloc&) {
        state.status = std::string(OUT_OF_MEMORY_STATUS);
        log_line(state.log, state.status);
    }
    flush_log(state);
}

//-----------------------------------------------------------------------------------------------
// The status line

void keep_status_true(AppState& state) {
    StatusBasis now{selection_content(state.selection), state.paths.game_path,
                    state.paths.reloaded_path,          state.disk_changes,
                    current_applied_state(state),       tables_readable(state.game_tables)};
    // "Applying…" and "Re-checking…" speak of work under way, which ends with its own sentence.
    const bool working = tables_job_running(state) || (state.recheck_asked && state.jobs->busy(JobKind::Check));
    if (state.status == state.status_said && now != state.status_basis && !working) state.status.clear();
    state.status_said = state.status;
    state.status_basis = std::move(now);
}

//-----------------------------------------------------------------------------------------------
// The exact picks' editors, removal and undo

namespace {

// Closes every editor but the one at `keep`: saved then, as it is.
SelectionChange close_other_editors(AppState& state, std::vector<Pick>& picks, std::size_t keep) {
    SelectionChange change = SelectionChange::InEditor;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        if (i != keep && picks[i].editing) {
            picks[i].editing = false;
            change = SelectionChange::Edit;
        }
    }
    if (state.editor && state.editor->position != keep) state.editor.reset();
    return change;
}

std::string_view sigil_name(const Pick& pick) { return SIGIL_CATALOGUE[pick.index].name; }

}  // namespace

void open_pick_editor(AppState& state, std::size_t position) {
    Selection next = state.selection;
    std::vector<Pick>& picks = next.picks;
    if (position >= picks.size()) return;
    const SelectionChange change = close_other_editors(state, picks, position);
    if (!picks[position].editing) {
        begin_edit(picks, position);
        Pick before = picks[position];
        before.editing = false;
        state.editor = OpenEditor{position, before};
    }
    change_selection(state, std::move(next), change);
}

void add_pick_in_editor(AppState& state, SigilGroup group) {
    Selection next = state.selection;
    std::vector<Pick>& picks = next.picks;
    const std::size_t before = picks.size();
    const SelectionChange change = close_other_editors(state, picks, before);
    add_pick(picks, group);
    if (picks.size() > before) {
        Pick added = picks.back();
        added.editing = false;
        state.editor = OpenEditor{before, added};
    }
    change_selection(state, std::move(next), change);
}

void save_pick_editor(AppState& state, std::size_t position) {
    Selection next = state.selection;
    end_edit(next.picks, position);
    if (state.editor && state.editor->position == position) state.editor.reset();
    change_selection(state, std::move(next));
}

void cancel_pick_editor(AppState& state, std::size_t position) {
    Selection next = state.selection;
    std::vector<Pick>& picks = next.picks;
    if (state.editor && state.editor->position == position && position < picks.size() && picks[position].editing) {
        picks[position] = state.editor->before;
    } else {
        end_edit(picks, position);
    }
    if (state.editor && state.editor->position == position) state.editor.reset();
    change_selection(state, std::move(next));
}

void remove_pick_undoably(AppState& state, std::size_t position) {
    if (!undo_offered(state)) state.removed.clear();  // something came between: a new row of removals
    if (position >= state.selection.picks.size()) {
        change_selection(state, state.selection, SelectionChange::RemovePick);  // saved as it is
        return;
    }
    Selection next = state.selection;
    Pick removed = next.picks[position];
    removed.editing = false;
    remove_pick(next.picks, position);
    if (state.editor) {
        if (state.editor->position == position) {
            state.editor.reset();
        } else if (state.editor->position > position) {
            --state.editor->position;
        }
    }
    const std::string before = state.status;
    change_selection(state, std::move(next), SelectionChange::RemovePick);
    // A save that cannot happen has its own sentence, which the removal does not hide.
    if (state.status != before) {
        state.removed.clear();
        return;
    }
    state.status = removed_pick_status(sigil_name(removed));
    state.status_said.clear();  // said anew, even in the words of the removal before
    state.removed.push_back(RemovedPick{position, removed, state.selection.picks, state.status});
    if (state.removed.size() > UNDO_HISTORY) state.removed.erase(state.removed.begin());
}

void undo_remove(AppState& state) {
    if (!undo_offered(state)) return;
    const RemovedPick removed = state.removed.back();
    state.removed.pop_back();
    Selection next = state.selection;
    std::vector<Pick>& picks = next.picks;
    const std::size_t position = std::min(removed.position, picks.size());
    picks.insert(picks.begin() + static_cast<std::ptrdiff_t>(position), removed.pick);
    if (state.editor && state.editor->position >= position) ++state.editor->position;
    state.status = restored_pick_status(sigil_name(removed.pick));
    state.status_said.clear();
    // The removal before this one can come back next, from the picks as they are now.
    if (!state.removed.empty()) {
        state.removed.back().status = state.status;
        state.removed.back().picks_after = picks;
    }
    change_selection(state, std::move(next), SelectionChange::UndoRemove);
}

bool undo_offered(const AppState& state) {
    return !state.removed.empty() && state.status == state.removed.back().status &&
           state.selection.picks == state.removed.back().picks_after;
}

//-----------------------------------------------------------------------------------------------
// Presets and share codes

namespace {

void say(AppState& state, std::string status) {
    state.status = std::move(status);
    log_line(state.log, state.status);
}

// A loaded selection the game already gets needs no "apply" in its sentence.
bool already_applied(const AppState& state, const Selection& selection) {
    return applied_state(state.disk, state.game_tables, selection_content(selection)) == AppliedState::Applied;
}

}  // namespace

void load_selection(AppState& state, const Selection& selection, std::string status) {
    state.status = std::move(status);
    change_selection(state, selection_content(selection));
}

void load_preset(AppState& state, std::string_view name) {
    const std::optional<std::size_t> position = find_preset(state.presets, name);
    if (!position) {
        say(state, unknown_preset_sentence(name, state.presets));
        return;
    }
    const Preset& preset = state.presets.presets[*position];
    state.preset_name = preset.name;
    load_selection(state, preset.selection,
                   preset_loaded_status(preset.name, already_applied(state, preset.selection)));
}

void save_preset(AppState& state, std::string_view name, bool overwrite) {
    const SaveAsResult result = save_preset_as(state.presets, name, state.selection, overwrite);
    state.status = save_as_sentence(result);
    if (result.outcome != SaveAsOutcome::Added && result.outcome != SaveAsOutcome::Replaced) return;
    state.preset_name = result.name;
    save_presets_file(state);
}

void remove_preset(AppState& state, std::string_view name) {
    const std::optional<std::size_t> position = find_preset(state.presets, name);
    if (!position) {
        say(state, unknown_preset_sentence(name, state.presets));
        return;
    }
    const std::string deleted = state.presets.presets[*position].name;
    delete_preset(state.presets, deleted);
    if (find_preset(state.presets, state.preset_name) == std::nullopt) state.preset_name.clear();
    state.status = preset_deleted_status(deleted);
    save_presets_file(state);
}

void save_presets_file(AppState& state) {
    if (state.presets.held) {
        say(state, presets_not_saved_status(PRESETS_HELD_CLAUSE));
        flush_log(state);
        return;
    }
    run_job(state, JobKind::SavePresets, [store = state.presets, mod_folder = state.paths.mod_folder]() mutable {
        // An --apply started meanwhile in the same folder finishes first, as for the settings.
        const platform::FileLock lock = platform::FileLock::acquire(lock_file_path(mod_folder), APPLY_LOCK_WAIT);
        if (lock.outcome() == platform::FileLock::Outcome::Busy ||
            lock.outcome() == platform::FileLock::Outcome::Failed) {
            const std::string why = lock.outcome() == platform::FileLock::Outcome::Busy
                                        ? std::string(FOLDER_BUSY_CLAUSE)
                                        : lock_failed_clause(platform::error_text(lock.error()));
            return JobFold([why](AppState& s) {
                say(s, presets_not_saved_status(why));
                flush_log(s);
            });
        }
        const PresetsSave save = save_presets(mod_folder, store);
        return JobFold([save](AppState& s) {
            // The earlier file was moved aside, or needed no keeping: later saves just replace it.
            if (save.ok()) s.presets.keep_file_before_save = false;
            if (!save.kept_as.empty()) log_line(s.log, "The earlier presets.json was kept as " + save.kept_as + ".");
            if (!save.ok()) say(s, presets_save_sentence(save));
            flush_log(s);
        });
    });
}

void take_pasted_text(AppState& state, std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        state.status = std::string(CLIPBOARD_EMPTY_STATUS);
        return;
    }
    ShareCodeDecode decoded = decode_share_code(text);
    if (!decoded.ok()) {
        state.status = share_code_problem_sentence(decoded.failure);
        return;
    }
    state.pasted = std::move(decoded.selection);
}

void load_pasted_code(AppState& state) {
    if (!state.pasted) return;
    const Selection pasted = std::move(*state.pasted);
    state.pasted.reset();
    state.preset_name.clear();
    const bool applied = already_applied(state, pasted);
    load_selection(state, pasted, std::string(applied ? CODE_LOADED_APPLIED_STATUS : CODE_LOADED_STATUS));
}

void say_code_copied(AppState& state) { state.status = std::string(CODE_COPIED_STATUS); }

void take_presets_load(AppState& state, PresetsLoad load) {
    state.presets = std::move(load.store);
    for (const PresetNote& note : load.notes) log_line(state.log, "presets.json: " + preset_note_phrase(note) + ".");
    const std::string sentence = presets_load_status(load);
    if (sentence.empty()) {
        if (load.outcome == PresetsLoad::Outcome::Read) {
            log_line(state.log,
                     "Presets read from presets.json: " + std::to_string(state.presets.presets.size()) + ".");
        }
        return;
    }
    log_line(state.log, sentence);
    state.status = state.status == START_STATUS ? sentence : state.status + " " + sentence;
}

//-----------------------------------------------------------------------------------------------
// The requirements check

namespace {

// The settings file that could not be read at start, read again by a check.
void take_settings_retry(AppState& state, CheckResult::SettingsRetry retry) {
    const SettingsLoad& load = retry.load;
    if (load.held) {
        state.status = unreadable_settings_status(load);
        log_line(state.log, state.status);
        return;
    }
    state.settings_held = false;
    if (load.outcome == SettingsLoad::Outcome::Read) {
        change_selection(state, std::move(retry.selection), SelectionChange::Read);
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
    const bool first = state.requirements.required_mods.empty();
    const bool emptied = std::exchange(state.game_path_emptied, false);
    // The player may have typed a path meanwhile; that one wins.
    if (result.found_game_path && state.paths.game_path.empty()) {
        state.paths.game_path = *result.found_game_path;
        state.paths.game_source = result.found_game_source;
        state.paths.game_search = {};
        log_line(state.log, found_game_line(result.found_game_source, state.paths.game_path));
        // The player emptied the field to have the game found again: the window says where.
        if (emptied) state.status = found_game_line(result.found_game_source, state.paths.game_path) + ".";
    } else if (emptied && state.paths.game_path.empty()) {
        state.status = game_source_text(state.paths);
    }
    take_game_tables(state, std::move(result.game_tables));
    // An apply taken in since the check read the disk knows better.
    if (result.disk_changes == state.disk_changes) state.disk = std::move(result.disk);
    state.requirements = std::move(result.requirements);
    const bool recheck = std::exchange(state.recheck_asked, false);
    for (const std::string& line : requirements_log_lines(state.requirements, recheck)) log_line(state.log, line);
    if (recheck) state.status = RECHECKED_STATUS;
    if (result.settings_retry && state.settings_held) take_settings_retry(state, std::move(*result.settings_retry));
    if (result.presets_retry && state.presets.held) {
        // Still held: the window keeps what it shows; read now: the file's presets are back.
        if (result.presets_retry->outcome == PresetsLoad::Outcome::Held) {
            say(state, std::string(PRESETS_HELD_STATUS));
        } else {
            take_presets_load(state, std::move(*result.presets_retry));
        }
    }
    // The first result belongs with the start-up lines.
    if (first) keep_start_lines(state.log);
    flush_log(state);
    if (state.mode == RunMode::Window) reapply_after_game_update(state);
}

void start_requirements_check(AppState& state, bool recheck, bool at_start) {
    if (recheck) {
        state.recheck_asked = true;
        state.status = RECHECKING_STATUS;
    }
    // Copies: the work never touches the state.
    run_job(state, JobKind::Check,
            [discovery = state.discovery, paths = state.paths, known = state.game_tables, changes = state.disk_changes,
             held = state.settings_held && recheck, presets_held = state.presets.held && recheck,
             window = state.mode == RunMode::Window,
             start_disk = at_start ? std::optional<DiskTables>(state.disk) : std::nullopt] {
                CheckResult result;
                if (presets_held) result.presets_retry = load_presets(paths.mod_folder);
                result.disk_changes = changes;
                if (held) {
                    CheckResult::SettingsRetry retry{{}, {}, paths};
                    retry.load = load_settings(retry.selection, retry.paths);
                    result.settings_retry = std::move(retry);
                }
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
                // What the paths section says about Steam's launch option; a headless run shows nothing.
                if (window) {
                    if (const auto program = platform::executable_path()) {
                        result.requirements.steam_run_option = steam_run_option_sight(
                            steam_folders(discovery), platform::path_to_utf8(*program), native_launch_option_form());
                    }
                }
                // Start-up read the game's tables and the disk just before: taken as read.
                const bool read_at_start = start_disk && checked.game_path == paths.game_path;
                result.game_tables = read_at_start ? known : load_game_tables(checked.game_path, known);
                result.disk = start_disk ? *start_disk : read_disk_tables(checked.mod_folder);
                return JobFold([result = std::move(result)](AppState& s) mutable {
                    take_requirements_check(s, std::move(result));
                });
            });
}

}  // namespace vantrell
