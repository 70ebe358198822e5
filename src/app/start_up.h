#pragma once
// Start-up: what the program does before its first frame (or its one headless apply), as a list
// of named steps. Never fails: each problem is said on the status line and in the run log.

#include "app/app_state.h"
#include "app/settings.h"
#include "loader/mod_paths.h"
#include "platform/platform.h"

#include <filesystem>
#include <optional>

namespace vantrell {

// Start-up with the running executable's folder and the real machine's discovery sources.
AppState create(RunMode mode = RunMode::Window);
// The same start-up for a given mod folder and discovery sources. In the headless mode the
// tables are not written at start-up, since the apply that follows writes them.
AppState create(const std::filesystem::path& mod_folder, const DiscoverySources& discovery,
                RunMode mode = RunMode::Window);

// ---------------------------------------------------------------------------------------------
// The steps, in the order create() takes them.

// A state for the folder with its run log opened (its first line written) and its job runner:
// workers for the window, in place for the headless run.
AppState new_state(const std::filesystem::path& mod_folder, const DiscoverySources& discovery, RunMode mode);

// The window's first-start writes must not cross another run's apply: the window takes the
// folder's lock for them. None for the headless run, which holds it from before start-up.
std::optional<platform::FileLock> lock_for_first_start(const std::filesystem::path& mod_folder, RunMode mode);

// Finishes a table swap that a kill or a power cut cut off (the tables from before are put back
// when no set is in place) and says in the run log what was found. Only under the folder's lock,
// never while another run swaps: the window skips it when it could not lock the folder (an apply
// recovers before it swaps); the headless run holds the lock from before start-up.
void recover_interrupted_swap(AppState& state, const std::optional<platform::FileLock>& lock);

// Discovery, then picker_settings.json over it: fills the paths and the selection, and logs
// where each path came from.
SettingsLoad find_paths_and_selection(AppState& state);

// The game's own tables, read once: the first-start writes, the warning card, the lot capacity
// and the applies share the read.
void read_game_tables_at_start(AppState& state);

// The manifest when missing or damaged, and (window only, with the lock) the tables when missing,
// as an apply of the selection would write them, unless the player removed them.
void write_first_start_files(AppState& state, const std::optional<platform::FileLock>& lock);

// The status line, and the log line, about the settings file.
void say_how_settings_were_read(AppState& state, const SettingsLoad& settings);

// presets.json into the store; what could not be read is said after the settings' sentence on the
// status line, and each part left out in the log.
void read_presets(AppState& state);

// The start-up lines stay in the log whatever comes later; the file is written.
void end_start_up(AppState& state);

}  // namespace vantrell
