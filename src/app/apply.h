#pragma once
// Applying the selection: read the game's tables, write the eight patched ones, save settings.

#include "app/applied_state.h"
#include "app/apply_rule.h"
#include "app/loaded_game_tables.h"
#include "catalogue/selection.h"
#include "gamedata/game_tables.h"
#include "loader/mod_paths.h"
#include "platform/folder_swap.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// A second run applying in the same mod folder waits this long for the first to finish.
inline constexpr std::chrono::milliseconds APPLY_LOCK_WAIT{5000};

struct ApplyError {
    // ReadTables and Refused: nothing was written. SaveSettings: the tables were written, the
    // settings file was not.
    enum class Kind { ReadTables, Refused, WriteTables, SaveSettings };
    Kind kind = Kind::WriteTables;
    std::string text{};                     // WriteTables, SaveSettings: the operating system's message
    std::optional<ApplyRefusal> refusal{};  // Refused and ReadTables: the rule's answer
    // WriteTables: how the swap of the set failed and which set it left in place.
    platform::SwapResult swap{};
};

struct ApplyResult {
    std::optional<ApplyError> error;          // none on success
    std::optional<std::size_t> lot_capacity;  // from the game's gacha_lot.tbl whenever it was read
    std::optional<DiskTables> disk;           // what is on disk once the tables were written
    std::string record_error;                 // the record of the write could not be written: why

    bool ok() const { return !error; }
    bool tables_written() const {
        return !error || error->kind == ApplyError::Kind::SaveSettings ||
               (error->kind == ApplyError::Kind::WriteTables && error->swap.set == platform::SetInPlace::New);
    }
};

// Writes the eight tables that the rule (apply_rule.h) makes of the selection and the game's
// tables, records what was written and, on success, saves the settings. Nothing at all is written
// when the rule refuses. The caller holds the mod folder's lock (or could not have one).
// `save_selection` false leaves the settings file as it is.
ApplyResult apply(const Selection& selection, const ModPaths& paths, const BaseImagesResult& game_tables,
                  std::string_view game_version = {}, bool save_selection = true);
// The same, reading the game's tables first.
ApplyResult apply(const Selection& selection, const ModPaths& paths);

// Start-up: the manifest when missing or damaged, and, when any of the eight tables is missing and
// the player did not remove them, what an apply of the selection would write (nothing when the rule
// refuses). Returns what is on disk afterwards.
DiskTables first_run_setup(const Selection& selection, const ModPaths& paths, const BaseImagesResult& game_tables,
                           DiskTables disk = {});

// ---------------------------------------------------------------------------------------------
// One press of "Apply Picks" or "Apply & Run Game", or the headless apply, as a request built
// from a copy of the state, run on any thread, and an outcome the caller folds back in.

// Reapply: a start or a "Re-check" found that the game changed since the last apply.
enum class ApplyCaller { ApplyButton, ApplyAndRunButton, Headless, Reapply };

struct ApplyRequest {
    ApplyCaller caller = ApplyCaller::ApplyButton;
    Selection selection;
    ModPaths paths;
    DiscoverySources discovery;           // searched again when the game path is empty
    SharedGameTables tables;              // the last read; read again only when stale
    std::optional<AppliedRecord> record;  // of the last write, to tell a game update
    bool folder_locked = false;           // the caller already holds the mod folder's lock (headless: from start-up)
    bool settings_held = false;           // picker_settings.json could not be read: it is not saved over
};

struct ApplyOutcome {
    bool applied = false;            // the tables were written
    bool saved = false;              // and the settings file too
    bool refused = false;            // the rule refused: nothing was written
    std::optional<DiskTables> disk;  // what is on disk, when the apply changed it
    std::string status;              // the status line
    // Set when the game path was empty and discovery found the game this time.
    std::optional<std::string> found_game_path;
    PathSource found_game_source = PathSource::None;
    SharedGameTables tables;       // as read for this apply
    std::vector<std::string> log;  // lines for the run log
};

// Touches nothing but files and the started Reloaded-II: safe on a worker thread. Holds the mod
// folder's lock (unless the request says the caller does) for the whole apply, from reading the
// game's tables to starting Reloaded-II, so two runs never mix their tables; waits
// APPLY_LOCK_WAIT for it.
ApplyOutcome run_apply(const ApplyRequest& request);

}  // namespace vantrell
