#include "app/start_up.h"

#include "app/apply.h"
#include "app/game_start.h"
#include "app/state.h"
#include "app/words.h"
#include "catalogue/share_code.h"
#include "loader/mod_folder.h"
#include "platform/platform.h"

#ifndef VANTRELL_VERSION
#define VANTRELL_VERSION "unknown"
#endif
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <new>
#include <optional>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// This release's version

std::string_view program_version() { return VANTRELL_VERSION; }

//-----------------------------------------------------------------------------------------------
// Start-up

// main stops the program before this when the executable's folder cannot be had.
AppState create(RunMode mode) { return create(current_mod_folder().value(), system_discovery_sources(), mode); }

AppState create(const std::filesystem::path& mod_folder, const DiscoverySources& discovery, RunMode mode,
                HeadlessCommand command) {
    AppState state = new_state(mod_folder, discovery, mode, command);
    // The headless run's swap lists the table folder and takes its leftovers out with the old set.
    remove_killed_runs_leftovers(mod_folder, mode == RunMode::Window);
    const std::optional<platform::FileLock> lock = lock_for_first_start(mod_folder, mode);
    const platform::SwapRecovery recovery = recover_interrupted_swap(state, lock);
    const SettingsLoad settings = find_paths_and_selection(state);
    read_game_tables_at_start(state);
    state.disk = read_disk_tables(mod_folder);
    const bool first_write = write_first_start_files(state, lock, recovery);
    say_how_settings_were_read(state, settings);
    if (first_write) say_first_start_write(state);
    read_presets(state);
    say_what_a_game_start_did(state);
    // The start's hint is for a folder never applied; after an apply the applied-state line says
    // where things stand, and a hint beside it would contradict it.
    if (state.disk.record && state.status == START_STATUS) state.status.clear();
    start_requirements_check(state, false, true);  // the window takes it in at a later frame
    end_start_up(state);
    return state;
}

// ---------------------------------------------------------------------------------------------

AppState new_state(const std::filesystem::path& mod_folder, const DiscoverySources& discovery, RunMode mode,
                   HeadlessCommand command) {
    AppState state;
    state.mode = mode;
    state.discovery = discovery;
    state.paths.mod_folder = mod_folder;
    if (mode == RunMode::Window) state.jobs = std::make_unique<JobRunner>(JobRunner::Mode::Workers);
    state.log = run_log_in(mod_folder);
    std::string_view option;
    if (mode == RunMode::Headless) option = command == HeadlessCommand::Remove ? REMOVE_OPTION : APPLY_OPTION;
    log_line(state.log, run_start_line(program_version(), option, mod_folder));
    return state;
}

std::optional<platform::FileLock> lock_for_first_start(const std::filesystem::path& mod_folder, RunMode mode) {
    if (mode == RunMode::Headless) return std::nullopt;
    return platform::FileLock::acquire(lock_file_path(mod_folder), APPLY_LOCK_WAIT);
}

platform::SwapRecovery recover_interrupted_swap(AppState& state, const std::optional<platform::FileLock>& lock) {
    if (state.mode == RunMode::Window && !(lock && lock->locked())) return {};
    const platform::SwapRecovery recovery = recover_table_swap(state.paths.mod_folder);
    const std::string line = swap_recovery_line(recovery);
    if (!line.empty()) log_line(state.log, line);
    return recovery;
}

SettingsLoad find_paths_and_selection(AppState& state) {
    const DetectedPaths detected = detect_paths(state.discovery, state.paths.mod_folder);
    state.paths.reloaded_path = detected.reloaded_path;
    state.paths.reloaded_source = detected.reloaded_source;
    state.paths.game_path = detected.game_path;
    state.paths.game_source = detected.game_source;
    state.paths.game_search = detected.steam_problem;
    SettingsLoad settings = load_settings(state.selection, state.paths);
    if (state.mode == RunMode::Headless) state.settings_read_at_start = std::move(settings.text);
    settle_saved_paths(state.paths, detected, settings.took_reloaded_path, settings.took_game_path);
    log_line(state.log, reloaded_path_line(state.paths));
    log_line(state.log, game_path_line(state.paths));
    const std::string loader_settings = loader_config_text(detected.loader_config, state.discovery.home.has_value());
    if (!loader_settings.empty()) log_line(state.log, loader_settings);
    if (detected.settings_problem) log_line(state.log, reloaded_settings_problem_sentence(*detected.settings_problem));
    return settings;
}

void read_game_tables_at_start(AppState& state) {
    keep_game_tables(state, load_game_tables(state.paths.game_path));
    log_line(state.log, state.mode == RunMode::Headless
                            ? headless_game_tables_line(state.game_tables, state.paths.game_search)
                            : game_tables_line(state.game_tables));
}

bool write_first_start_files(AppState& state, const std::optional<platform::FileLock>& lock,
                             const platform::SwapRecovery& recovery) {
    // The headless run's apply writes the tables right after; a window that found the folder busy
    // leaves them to the run applying there. A removal the recovery finished stays finished, even
    // when its record could not say so yet.
    if (!lock || lock->outcome() == platform::FileLock::Outcome::Busy || removal_finished_by(recovery)) {
        ensure_manifest(state.paths.mod_folder);
        return false;
    }
    if (lock->outcome() == platform::FileLock::Outcome::Failed) {
        log_line(state.log, lock_failed_status(platform::error_text(lock->error())));
        ensure_manifest(state.paths.mod_folder);
        return false;
    }
    const bool had_tables = tables_on_disk(state);
    state.disk = first_run_setup(state.selection, state.paths, *state.game_tables, std::move(state.disk));
    // Tables deleted outside Vantrell stay deleted; the applied-state line says what to do.
    if (current_applied_state(state) == AppliedState::TablesMissing)
        log_line(state.log, std::string(TABLES_MISSING_LINE));
    return !had_tables && tables_on_disk(state);
}

void say_first_start_write(AppState& state) {
    const bool default_pick = selection_content(state.selection) == selection_content(Selection{});
    const std::string said = first_start_status(state.selection, default_pick);
    log_line(state.log, said);
    // A sentence about the settings file stays after it.
    state.status = state.status == START_STATUS ? said : said + " " + state.status;
}

void say_how_settings_were_read(AppState& state, const SettingsLoad& settings) {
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
        state.settings_held = settings.held;
        state.status = unreadable_settings_status(settings);
        log_line(state.log, state.status);
        break;
    }
}

void read_presets(AppState& state) { take_presets_load(state, load_presets(state.paths.mod_folder)); }

void end_start_up(AppState& state) {
    keep_start_lines(state.log);
    flush_log(state);
}

//-----------------------------------------------------------------------------------------------
// The run modes

std::chrono::milliseconds headless_lock_wait() {
    const std::optional<std::string> text = platform::environment_variable(LOCK_WAIT_VARIABLE);
    if (!text) return APPLY_LOCK_WAIT;
    std::uint32_t milliseconds = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), milliseconds);
    if (error != std::errc() || end != text->data() + text->size()) return APPLY_LOCK_WAIT;
    return std::chrono::milliseconds(milliseconds);
}

bool headless_requested(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument == APPLY_OPTION || argument == REMOVE_OPTION;
    });
}

HeadlessRequest headless_request(const std::vector<std::string>& arguments) {
    HeadlessRequest request;
    const auto given_anywhere = [&](std::string_view option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    if (given_anywhere(REMOVE_OPTION)) {
        request.command = HeadlessCommand::Remove;
        if (given_anywhere(APPLY_OPTION)) {
            request.problem = std::string(APPLY_OR_REMOVE_SENTENCE);
        } else if (std::any_of(arguments.begin() + 1, arguments.end(),
                               [](const std::string& a) { return a == "--code" || a == "--preset"; })) {
            request.problem = std::string(REMOVE_TAKES_NO_SELECTION_SENTENCE);
        }
        return request;
    }
    int given = 0;
    // The program path comes first and is no option.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument != "--code" && argument != "--preset") continue;
        if (i + 1 == arguments.size()) {
            if (request.problem.empty()) request.problem = missing_option_value_sentence(argument);
            break;
        }
        (argument == "--code" ? request.code : request.preset) = arguments[++i];
        if (++given > 1) request.problem = std::string(ONE_SELECTION_OPTION_SENTENCE);
    }
    return request;
}

namespace {

// Ends a run that applies nothing: the sentence on standard error and in the log.
int refuse(AppState& state, const std::string& sentence) {
    platform::report_fatal_error(sentence, false);
    log_line(state.log, sentence);
    return 1;
}

// The selection the request names, or why there is none.
struct Chosen {
    std::optional<Selection> selection;
    std::string problem;
    std::string source;  // for the log
};

Chosen chosen_selection(const AppState& state, const HeadlessRequest& request) {
    if (request.code) {
        ShareCodeDecode decoded = decode_share_code(*request.code);
        if (!decoded.ok()) return {std::nullopt, share_code_problem_sentence(decoded.failure), {}};
        return {std::move(decoded.selection), {}, "Selection from --code"};
    }
    const std::optional<std::size_t> position = find_preset(state.presets, *request.preset);
    if (!position) return {std::nullopt, unknown_preset_sentence(*request.preset, state.presets), {}};
    const Preset& preset = state.presets.presets[*position];
    return {preset.selection, {}, "Selection from the preset \"" + preset.name + "\""};
}

// --remove once start-up has run: the button's removal, in place.
int remove_headless(AppState& state, bool folder_locked) {
    start_remove(state, folder_locked);  // in place: done when it returns
    const int status = state.last_removal && state.last_removal->removed ? 0 : 1;
    // Like --apply, a plain success says nothing; anything else is said where a script sees it.
    if (status != 0) {
        platform::report_fatal_error(state.status, false);
    } else if (state.status != REMOVED_STATUS) {
        platform::write_error_line(state.status);
    }
    return status;
}

// The headless run once start-up has run: its exit status.
int run_headless_steps(AppState& state, const HeadlessRequest& request, bool folder_locked) {
    if (!request.problem.empty()) return refuse(state, request.problem);
    if (request.command == HeadlessCommand::Remove) return remove_headless(state, folder_locked);
    if (request.code || request.preset) {
        const Chosen chosen = chosen_selection(state, request);
        if (!chosen.selection) return refuse(state, chosen.problem);
        log_line(state.log, headless_selection_line(chosen.source, *chosen.selection));
        // Saved by the apply, once its tables are in place: a refused selection is not saved.
        change_selection(state, selection_content(*chosen.selection), SelectionChange::Read);
    }
    start_apply(state, ApplyCaller::Headless, folder_locked);  // in place: done when it returns
    const int status = state.last_apply && state.last_apply->applied && state.last_apply->saved ? 0 : 1;
    // Refused: nothing was written, and the one who ran it needs to know why.
    if (state.last_apply && state.last_apply->refused) platform::report_fatal_error(state.status, false);
    return status;
}

}  // namespace

int run_headless(const HeadlessRequest& request) {
    const std::optional<std::filesystem::path> mod_folder = current_mod_folder();
    if (!mod_folder) {
        platform::report_fatal_error(NO_MOD_FOLDER_TEXT, false);
        return 1;
    }
    // Held from reading the settings to saving them, so what is saved is what was applied (or from
    // reading the record to marking it, for a removal). A run that has to wait says so, as whoever
    // started it may wonder why nothing happens.
    const std::filesystem::path lock_file = lock_file_path(*mod_folder);
    platform::FileLock lock = platform::FileLock::acquire(lock_file, std::chrono::milliseconds(0));
    if (lock.outcome() == platform::FileLock::Outcome::Busy) {
        const std::chrono::milliseconds wait = headless_lock_wait();
        platform::write_error_line(waiting_for_folder_line(wait));
        lock = platform::FileLock::acquire(lock_file, wait);
    }
    if (lock.outcome() == platform::FileLock::Outcome::Busy) {
        // The run log belongs to the run that holds the folder.
        platform::report_fatal_error(request.command == HeadlessCommand::Remove ? REMOVE_BUSY_STATUS : BUSY_STATUS,
                                     false);
        return 1;
    }
    if (lock.outcome() == platform::FileLock::Outcome::Failed) {
        platform::report_fatal_error(lock_failed_status(platform::error_text(lock.error())), false);
        return 1;
    }
    AppState state = create(*mod_folder, system_discovery_sources(), RunMode::Headless, request.command);
    const int status = run_headless_steps(state, request, lock.locked());
    // The log is written once, at the end, whichever way the run ended.
    log_line(state.log, exit_status_line(status));
    flush_log_at_end(state);
    return status;
}

int run_program(const std::vector<std::string>& arguments, const std::function<int()>& run_window) {
    const bool headless = headless_requested(arguments);
    try {
        if (headless) return run_headless(headless_request(arguments));
        if (!current_mod_folder()) {
            platform::report_fatal_error(NO_MOD_FOLDER_TEXT, true);
            return 1;
        }
        return run_window();
    } catch (const std::bad_alloc&) {
        // Whatever needed the memory has been released by now.
        platform::report_fatal_error(OUT_OF_MEMORY_STATUS, !headless);
        return 1;
    }
}

}  // namespace vantrell
