#pragma once
// The application object and the action step of each frame.

#include "app/apply.h"
#include "app/loaded_game_tables.h"
#include "app/requirements_check.h"
#include "app/run_log.h"
#include "app/sentences_start.h"
#include "catalogue/selection.h"
#include "loader/mod_paths.h"
#include "loader/requirements.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

// Transmarvel lot rows of the supported game version, used until the game's own table is read.
inline constexpr std::size_t DEFAULT_LOT_CAPACITY = 162;

struct UiAction {
    enum class Kind : std::uint8_t {
        None,
        Apply,
        ApplyAndRun,
        SaveSettings,
        RecheckRequirements,
        AddPick,
        RemovePick,
        EditPick,
        SavePick,
        GamePathChanged,  // the game path was typed over: read the game's tables again
    };
    Kind kind = Kind::None;
    SigilGroup group = SigilGroup::Unique;  // AddPick
    std::size_t position = 0;               // RemovePick, EditPick, SavePick

    bool operator==(const UiAction&) const = default;
};

enum class RunMode { Window, Headless };

struct AppState {
    RunMode mode = RunMode::Window;
    std::optional<std::uintptr_t> logo;  // GL texture name, registered before the first frame
    Selection selection;
    ModPaths paths;
    std::string status{START_STATUS};
    RequirementStatus requirements;
    std::size_t lot_capacity = DEFAULT_LOT_CAPACITY;  // rows the Transmarvel's lot groups hold in the game's table
    DiscoverySources discovery;                       // where start-up and "Re-check" look for Reloaded-II
    SharedGameTables game_tables;                     // the game's own tables, or why they cannot be read
    RunLog log;                                       // Vantrell.log
    RequirementsJob requirements_job;                 // the requirements check running off the frame
};

// Start-up with the running executable's folder and the real machine's discovery sources.
AppState create(RunMode mode = RunMode::Window);
// The same start-up for a given mod folder and discovery sources. Never fails. In the headless
// mode the tables are not written at start-up, since the apply that follows writes them.
AppState create(const std::filesystem::path& mod_folder, const DiscoverySources& discovery,
                RunMode mode = RunMode::Window);

// Carries out the action a frame recorded.
void run_action(AppState& state, const UiAction& action);

// Saves the selection and paths; a failure goes to the status line and the run log.
void save_selection(AppState& state);

// The player's own choice of game path; an emptied one is nobody's.
void game_path_set_by_player(ModPaths& paths);

// An apply of the current selection and paths, to run with run_apply (on any thread).
ApplyRequest apply_request(const AppState& state, ApplyCaller caller);
// Takes an apply's outcome into the state: status line, game tables, lot capacity, run log.
void finish_apply(AppState& state, ApplyOutcome outcome);

// Takes the game's tables as read for the current game path (a read for another path is
// dropped), with the lot capacity they give; a change goes into the run log.
void take_game_tables(AppState& state, SharedGameTables tables);

}  // namespace vantrell
