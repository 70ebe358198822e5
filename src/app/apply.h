#pragma once
// Applying: the rule for what may be applied, the selection as the table writer's input, the apply
// itself and the removal of the tables.

#include "app/on_disk.h"
#include "catalogue/selection.h"
#include "catalogue/traits.h"
#include "gamedata/game_tables.h"
#include "loader/mod_paths.h"
#include "patch/patch_input.h"
#include "platform/folder_swap.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// The one rule for what may be applied. The window's apply buttons, --apply and the first start's
// write all ask it, so they always give the same answer for the same selection and game.

struct ApplyRefusal {
    enum class Kind : std::uint8_t {
        NoPicks,            // exact mode without a pick
        EmptyPool,          // gacha mode without an allowed sigil in the pool
        PoolsWithoutTrait,  // gacha mode, a random-trait pool with every trait excluded
        TablesUnreadable,   // the game's own tables cannot be had
    };
    Kind kind = Kind::NoPicks;
    std::vector<std::int32_t> blocked_roll_types{};  // PoolsWithoutTrait
    std::optional<GameDataError> tables_error{};     // TablesUnreadable: why; none when not read yet

    bool operator==(const ApplyRefusal&) const = default;
};

// The complete input of the table writer, or why there is none.
struct ApplyPlan {
    std::optional<PatchInput> input;
    std::optional<ApplyRefusal> refusal;

    bool ok() const { return input.has_value(); }
};

// What the selection asks of the tables: the picks of its mode, sigils only, and the trait mask
// (the stored filter in gacha mode, every trait allowed otherwise), for the mod folder's table
// directory. Refused when that would write a Transmarvel that cannot roll, or the game's tables
// (none: not read yet) cannot be had.
ApplyPlan plan_apply(const Selection& selection, const std::filesystem::path& mod_folder,
                     const BaseImagesResult* game_tables);

// The selection's side of the rule alone, for the window between reads of the game's tables.
std::optional<ApplyRefusal> selection_refusal(const Selection& selection);

//-----------------------------------------------------------------------------------------------
// Turning the player's selection into the table writer's input.

// The picks of the exact mode: one per sigil, the first pick of a sigil winning with its own
// trait choice; a choice beyond the entry's pool stays random.
std::vector<PatchPick> resolve_picks(const std::vector<Pick>& picks);

// The ticked gacha-eligible entries, one per sigil, in catalogue order.
std::vector<PatchPick> collect_gacha_picks(const std::array<bool, SIGIL_COUNT>& pool);

// The picks of the active mode.
std::vector<PatchPick> build_patch_picks(const Selection& selection);

// The mask handed to the writer: the stored filter in gacha mode, everything allowed otherwise.
TraitMask patch_trait_mask(const Selection& selection);

//-----------------------------------------------------------------------------------------------
// The trait filter seen by pool: the roll types the filter governs, those that roll from the same
// lists taken together, with the traits they can give.

struct TraitGroup {
    std::vector<std::int32_t> roll_types;  // in table row order
    std::vector<std::uint8_t> lists;       // as the first of them rolls from them
    std::vector<std::size_t> traits;       // trait indices, list after list
};

// In the order of the game's table, by the first roll type of each group.
const std::vector<TraitGroup>& trait_groups();

// The filtered roll type's lists; empty for a type the filter does not govern.
std::vector<std::uint8_t> roll_type_lists(std::int32_t roll_type);

// Allowed traits of a group under the mask.
std::size_t allowed_in_group(const TraitGroup& group, const TraitMask& mask);

// All allowed or none: the game's own rolls are left alone.
bool leaves_rolls_alone(const TraitMask& mask);

//-----------------------------------------------------------------------------------------------
// Applying the selection: read the game's tables, write the eight patched ones and their record.

// A second run applying in the same mod folder waits this long for the first to finish.
inline constexpr std::chrono::milliseconds APPLY_LOCK_WAIT{5000};

struct ApplyError {
    // ReadTables and Refused: nothing was written. SaveSettings: the tables were written, the save
    // of the selection asked for behind them failed.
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
    // The record of the write is not in place yet (it waits for the next recovery): why.
    std::string record_error;
    platform::SwapRecovery earlier{};  // what the swap found of an earlier apply or removal cut off

    bool ok() const { return !error; }
    bool tables_written() const {
        return !error || (error->kind == ApplyError::Kind::WriteTables && error->swap.set == platform::SetInPlace::New);
    }
};

// Writes the eight tables that the rule above makes of the selection and the game's tables, and
// records what was written; never the settings file (the window and --apply ask for its save
// behind the apply, start_apply in state.h). Nothing at all is written when the rule refuses. The
// caller holds the mod folder's lock (or could not have one).
ApplyResult apply(const Selection& selection, const ModPaths& paths, const LoadedGameTables& game_tables,
                  std::string_view game_version = {});
// The same, reading the game's tables and version first.
ApplyResult apply(const Selection& selection, const ModPaths& paths);

// Start-up: the manifest when missing or damaged, and, when any of the eight tables is missing and
// no record of an earlier apply (or removal) is there, what an apply of the selection would write
// (nothing when the rule refuses). Returns what is on disk afterwards.
DiskTables first_run_setup(const Selection& selection, const ModPaths& paths, const LoadedGameTables& game_tables,
                           DiskTables disk = {});

// The recovery found a removal that had got as far as its swap and finished it: the tables stay
// out, even while its record (which says so) waits to be put in place or was lost.
bool removal_finished_by(const platform::SwapRecovery& recovery);

// ---------------------------------------------------------------------------------------------
// One press of "Apply Picks" or "Apply & Run Game", or the headless apply, as a request built
// from a copy of the state, run on any thread, and an outcome the caller folds back in.

// Reapply: a start or a "Re-check" found that the game changed since the last apply.
// GameStart: the same, found by --run in front of the game; it applies the recorded picks and
// never saves the selection.
enum class ApplyCaller { ApplyButton, ApplyAndRunButton, Headless, Reapply, GameStart };

struct ApplyRequest {
    ApplyCaller caller = ApplyCaller::ApplyButton;
    Selection selection;
    ModPaths paths;
    DiscoverySources discovery;           // searched again when the game path is empty
    SharedGameTables tables;              // the last read; read again only when stale
    std::optional<AppliedRecord> record;  // of the last write, to tell a game update
    bool folder_locked = false;           // the caller already holds the mod folder's lock (headless: from start-up)
    bool settings_held = false;           // picker_settings.json could not be read: it is not saved over
    // The game's version as this run read it from the executable (as text, empty when unknown);
    // none when it was not read.
    std::optional<std::string> game_version{};
};

struct ApplyOutcome {
    bool applied = false;            // the tables were written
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

//-----------------------------------------------------------------------------------------------
// "Remove Vantrell's tables": the game reads its own tables again, the selection stays saved, and
// the record says the player removed them, so that nothing but an apply writes them back.

struct RemoveRequest {
    ModPaths paths;
    Selection selection;                  // for a record when there was none before
    std::optional<AppliedRecord> record;  // of the last write, kept with the mark
    bool folder_locked = false;           // the caller already holds the mod folder's lock (--remove)
};

struct RemoveOutcome {
    bool removed = false;            // no table of ours is in place any more (also when none was)
    std::optional<DiskTables> disk;  // what is on disk, when the removal changed it
    std::string status;              // the status line
    std::vector<std::string> log;    // lines for the run log
};

// The one removal, for the window's button and --remove. Touches nothing but the mod folder: safe
// on a worker thread. Holds the mod folder's lock (unless the request says the caller does) for
// the whole removal, waiting APPLY_LOCK_WAIT for it.
RemoveOutcome run_remove(const RemoveRequest& request);

}  // namespace vantrell
