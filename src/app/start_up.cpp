#include "app/start_up.h"

#include "app/apply.h"
#include "app/requirements_check.h"
#include "app/sentences_presets.h"
#include "app/sentences_start.h"
#include "app/sentences_tables.h"
#include "app/version.h"
#include "loader/mod_folder.h"

namespace vantrell {

// main stops the program before this when the executable's folder cannot be had.
AppState create(RunMode mode) { return create(current_mod_folder().value(), system_discovery_sources(), mode); }

AppState create(const std::filesystem::path& mod_folder, const DiscoverySources& discovery, RunMode mode) {
    AppState state = new_state(mod_folder, discovery, mode);
    remove_killed_runs_leftovers(mod_folder);
    const std::optional<platform::FileLock> lock = lock_for_first_start(mod_folder, mode);
    recover_interrupted_swap(state, lock);
    const SettingsLoad settings = find_paths_and_selection(state);
    read_game_tables_at_start(state);
    state.disk = read_disk_tables(mod_folder);
    write_first_start_files(state, lock);
    say_how_settings_were_read(state, settings);
    read_presets(state);
    start_requirements_check(state, false);  // the window takes it in at a later frame
    end_start_up(state);
    return state;
}

// ---------------------------------------------------------------------------------------------

AppState new_state(const std::filesystem::path& mod_folder, const DiscoverySources& discovery, RunMode mode) {
    AppState state;
    state.mode = mode;
    state.discovery = discovery;
    state.paths.mod_folder = mod_folder;
    if (mode == RunMode::Window) state.jobs = std::make_unique<JobRunner>(JobRunner::Mode::Workers);
    state.log = run_log_in(mod_folder);
    log_line(state.log, run_start_line(program_version(), mode == RunMode::Headless, mod_folder));
    return state;
}

std::optional<platform::FileLock> lock_for_first_start(const std::filesystem::path& mod_folder, RunMode mode) {
    if (mode == RunMode::Headless) return std::nullopt;
    return platform::FileLock::acquire(lock_file_path(mod_folder), APPLY_LOCK_WAIT);
}

void recover_interrupted_swap(AppState& state, const std::optional<platform::FileLock>& lock) {
    if (state.mode == RunMode::Window && !(lock && lock->locked())) return;
    const std::string line = swap_recovery_line(recover_table_swap(state.paths.mod_folder));
    if (!line.empty()) log_line(state.log, line);
}

SettingsLoad find_paths_and_selection(AppState& state) {
    const DetectedPaths detected = detect_paths(state.discovery, state.paths.mod_folder);
    state.paths.reloaded_path = detected.reloaded_path;
    state.paths.reloaded_source = detected.reloaded_source;
    state.paths.game_path = detected.game_path;
    state.paths.game_source = detected.game_source;
    state.paths.game_search = detected.steam_problem;
    const SettingsLoad settings = load_settings(state.selection, state.paths);
    settle_saved_paths(state.paths, detected, settings.took_reloaded_path, settings.took_game_path);
    log_line(state.log, reloaded_path_line(state.paths));
    log_line(state.log, game_path_line(state.paths));
    const std::string loader_settings = loader_config_text(detected.loader_config, state.discovery.home.has_value());
    if (!loader_settings.empty()) log_line(state.log, loader_settings);
    return settings;
}

void read_game_tables_at_start(AppState& state) {
    keep_game_tables(state, load_game_tables(state.paths.game_path));
    log_line(state.log, game_tables_line(state.game_tables));
}

void write_first_start_files(AppState& state, const std::optional<platform::FileLock>& lock) {
    // The headless run's apply writes the tables right after; a window that found the folder busy
    // leaves them to the run applying there.
    if (!lock || lock->outcome() == platform::FileLock::Outcome::Busy) {
        ensure_manifest(state.paths.mod_folder);
        return;
    }
    state.disk = first_run_setup(state.selection, state.paths, state.game_tables->result, std::move(state.disk));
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

void read_presets(AppState& state) {
    PresetsLoad load = load_presets(state.paths.mod_folder);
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

void end_start_up(AppState& state) {
    keep_start_lines(state.log);
    flush_log(state.log);
}

}  // namespace vantrell
