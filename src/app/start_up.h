#pragma once
// Start-up, and the two ways the program runs: the window, or one headless apply or removal.

#include "app/player_files.h"
#include "app/state.h"
#include "loader/mod_paths.h"
#include "platform/platform.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// This release's version, as the build names it: for the run log and the record of a write.

std::string_view program_version();

//-----------------------------------------------------------------------------------------------
// Start-up: what the program does before its first frame (or its one headless apply or removal),
// as a list of named steps. Never fails: each problem is said on the status line and in the run
// log.

// What a headless run does, by the option that asked for it.
enum class HeadlessCommand : std::uint8_t { Apply, Remove };
inline constexpr std::string_view APPLY_OPTION = "--apply";
inline constexpr std::string_view REMOVE_OPTION = "--remove";

// Start-up with the running executable's folder and the real machine's discovery sources.
AppState create(RunMode mode = RunMode::Window);
// The same start-up for a given mod folder and discovery sources. In the headless mode the
// tables are not written at start-up: the apply that follows writes them, or the removal takes
// them out. `command`: the headless run's, for its run log.
AppState create(const std::filesystem::path& mod_folder, const DiscoverySources& discovery,
                RunMode mode = RunMode::Window, HeadlessCommand command = HeadlessCommand::Apply);

// ---------------------------------------------------------------------------------------------
// The steps, in the order create() takes them.

// A state for the folder with its run log opened (its first line written) and its job runner:
// workers for the window, in place for the headless run.
AppState new_state(const std::filesystem::path& mod_folder, const DiscoverySources& discovery, RunMode mode,
                   HeadlessCommand command = HeadlessCommand::Apply);

// The window's first-start writes must not cross another run's apply: the window takes the
// folder's lock for them. None for the headless run, which holds it from before start-up.
std::optional<platform::FileLock> lock_for_first_start(const std::filesystem::path& mod_folder, RunMode mode);

// Finishes or undoes a table swap (an apply or a removal) that a kill or a power cut cut off, as
// its journal decides, says in the run log what was found, and returns it. Only under the folder's
// lock, never while another run swaps: the window skips it when it could not lock the folder (an
// apply recovers before it swaps); the headless run holds the lock from before start-up.
platform::SwapRecovery recover_interrupted_swap(AppState& state, const std::optional<platform::FileLock>& lock);

// Discovery, then picker_settings.json over it: fills the paths and the selection, and logs
// where each path came from.
SettingsLoad find_paths_and_selection(AppState& state);

// The game's own tables, read once: the first-start writes, the warning card, the lot capacity
// and the applies share the read.
void read_game_tables_at_start(AppState& state);

// The manifest when missing or damaged, and (window only, with the lock) the tables when missing,
// as an apply of the selection would write them, unless a record of an earlier apply or removal is
// there (or the recovery just finished a removal). True when it wrote the tables.
bool write_first_start_files(AppState& state, const std::optional<platform::FileLock>& lock,
                             const platform::SwapRecovery& recovery = {});
// The status line and the run log after the first start wrote the tables: what, and the ways on.
void say_first_start_write(AppState& state);

// The status line, and the log line, about the settings file.
void say_how_settings_were_read(AppState& state, const SettingsLoad& settings);

// presets.json into the store; what could not be read is said after the settings' sentence on the
// status line, and each part left out in the log.
void read_presets(AppState& state);

// The start-up lines stay in the log whatever comes later; the file is written.
void end_start_up(AppState& state);

//-----------------------------------------------------------------------------------------------
// Which of the two run modes a command line asks for, and the headless one itself.

// True when any argument, the program path included, is exactly "--apply" or "--remove".
bool headless_requested(const std::vector<std::string>& arguments);

// How long a headless run waits for another run applying in its folder: APPLY_LOCK_WAIT, or the
// milliseconds given in the environment variable LOCK_WAIT_VARIABLE (for tests of the program).
inline constexpr const char* LOCK_WAIT_VARIABLE = "VANTRELL_LOCK_WAIT_MS";
std::chrono::milliseconds headless_lock_wait();

// What a headless run does: --remove takes Vantrell's tables out, --apply applies the saved
// selection or the one of `--code <code>` or `--preset <name>`, each taking the argument after it
// as its value, whatever that is. Without --apply or --remove they mean nothing (the window opens).
struct HeadlessRequest {
    HeadlessCommand command = HeadlessCommand::Apply;
    std::optional<std::string> code{};
    std::optional<std::string> preset{};
    // Why the options cannot be taken (an option without a value, more than one of them, --apply
    // with --remove, or --remove with a selection): the run changes nothing and says this.
    std::string problem{};
};

HeadlessRequest headless_request(const std::vector<std::string>& arguments);

// Start-up under the folder's lock, then what the request asks, and the exit status.
//
// --apply: one apply of the saved selection (or of the code or preset asked for, saved first as
// the current selection); 0 when the tables were written and the selection saved, 1 otherwise.
// Prints nothing, except for the reasons that stop it before it can start or apply: no mod
// folder, another run still applying in the folder after the wait (it says that it waits), a code
// or preset name that cannot be loaded (then nothing is written), or a selection (or game) that
// nothing can be applied from.
//
// --remove: the removal of "Remove Vantrell's tables" (run_remove); 0 when the game's own tables
// are in use afterwards, also when none of Vantrell's were there, 1 otherwise. Prints nothing when
// it removed the tables; otherwise its status line, as it goes to the run log.
int run_headless(const HeadlessRequest& request = {});

// The whole program: the headless run or the window. Stops with a sentence and exit status 1
// when the mod folder cannot be had, or when memory runs out anywhere outside the window's
// actions (which report it on the status line).
int run_program(const std::vector<std::string>& arguments, const std::function<int()>& run_window);

}  // namespace vantrell
