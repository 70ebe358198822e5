#pragma once
// The application object of one run: what the player chose, what is known of the disk, what waits,
// and what each action of a frame and each finished job does to it.

#include "app/apply.h"
#include "app/jobs.h"
#include "app/on_disk.h"
#include "app/player_files.h"
#include "app/words.h"
#include "catalogue/selection.h"
#include "catalogue/sigil_catalogue.h"
#include "loader/mod_paths.h"
#include "loader/requirements.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// The application object, what each action of a frame does to it, and how the outcome of each
// job comes back into it. Owns the state of one run; draws nothing (the window, src/ui, does),
// and never writes a file or reads the game on the UI thread: that work goes through the job
// runner (app/jobs.h).

// Transmarvel lot rows of the supported game version, used until the game's own table is read.
inline constexpr std::size_t DEFAULT_LOT_CAPACITY = 162;

// How a change of the selection came about (change_selection): whether it is saved now, and
// whether the removals "Undo" can put back go on.
enum class SelectionChange : std::uint8_t {
    Edit,        // saved; the removals in a row end
    InEditor,    // a pick's editor opened, or edited while open: saved when the editor closes
    RemovePick,  // saved; "Undo" can put the pick back
    UndoRemove,  // saved
    Read,        // read from a file or the command line: nothing to save (the headless apply saves
                 // what it applied)
};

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
        CancelEdit,        // Escape in a pick's editor: the pick gets back what it held when opened
        UndoRemove,        // "Undo" after "Remove"
        GamePathChanged,   // the game path was typed over: saved, and the game's tables read again
        LoadPreset,        // the preset named `text`
        SavePresetAs,      // under the name `text`; `overwrite`: the player agreed to replace one of that name
        DeletePreset,      // the preset named `text`, which the player agreed to delete
        CopyCode,          // the selection's share code was put on the clipboard
        PasteCode,         // `text`: what the clipboard held, read after the frame
        LoadPastedCode,    // the player agreed to load the pasted code
        DropPastedCode,    // or did not
        RemoveTables,      // "Remove Vantrell's tables"
        CopyLaunchOption,  // Steam's launch option (`text`) goes on the clipboard
        // The Reloaded-II path was typed over: saved, and checked again.
        ReloadedPathChanged,
        ChangeSelection,  // a widget's edit: `selection` is the selection it wants (change_selection)
    };
    Kind kind = Kind::None;
    SigilGroup group = SigilGroup::Unique;  // AddPick
    std::size_t position = 0;               // RemovePick, EditPick, SavePick, CancelEdit
    std::string text{};                     // LoadPreset, SavePresetAs, DeletePreset, PasteCode, CopyLaunchOption
    bool overwrite = false;                 // SavePresetAs
    std::string save_into{};                // LoadPreset: the preset the current selection is saved into first
    // ChangeSelection; with another kind, an edit of the same frame, made before the action
    std::optional<Selection> selection{};
    SelectionChange change = SelectionChange::Edit;  // with `selection`

    bool operator==(const UiAction&) const = default;
};

enum class RunMode { Window, Headless };

// The pick whose editor is open, and what it held when it was opened.
struct OpenEditor {
    std::size_t position = 0;
    Pick before;
};

// A pick "Remove" took out, while "Undo" may put it back: as long as the status line still
// says so and the picks are still as the removal left them. Removals in a row are kept, the
// last UNDO_HISTORY of them, and come back the last first.
inline constexpr std::size_t UNDO_HISTORY = 5;

struct RemovedPick {
    std::size_t position = 0;
    Pick pick;
    std::vector<Pick> picks_after;
    std::string status;
};

// How the last apply taken in ended; the headless run's exit status.
struct ApplyEnd {
    bool applied = false;  // the tables were written
    bool saved = false;    // and the save of its selection asked for behind it was written
    bool refused = false;  // the rule refused the selection: nothing was written
};

// How the last removal taken in ended; the exit status of --remove.
struct RemoveEnd {
    bool removed = false;  // no table of ours is in place: the game uses its own
};

// What the status line's sentence was said about: when any of it changes, the sentence no longer
// holds and goes (keep_status_true).
struct StatusBasis {
    Selection selection;  // its content
    std::string game_path;
    std::string reloaded_path;
    unsigned disk_changes = 0;
    AppliedState applied = AppliedState::NotApplied;
    bool game_tables_readable = false;

    bool operator==(const StatusBasis&) const = default;
};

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
    // Applies, saves and checks. In place until create() gives the window workers.
    std::unique_ptr<JobRunner> jobs = std::make_unique<JobRunner>(JobRunner::Mode::InPlace);
    bool recheck_asked = false;  // "Re-check" was pressed: its result speaks on the status line
    // picker_settings.json could not be read at start: nothing is saved over it until a
    // "Re-check" reads it.
    bool settings_held = false;
    // Headless: picker_settings.json as start-up read it (none inside: no such file), under the
    // folder's lock the run holds until its save, which compares with it instead of reading again.
    std::optional<std::optional<std::string>> settings_read_at_start;
    std::optional<ApplyEnd> last_apply;     // none until an apply was taken in
    std::optional<RemoveEnd> last_removal;  // none until a removal was taken in
    DiskTables disk;                        // the record of the last write and the tables as last read
    unsigned disk_changes = 0;              // applies and removals taken in: a read made before one is stale
    PresetStore presets;                    // presets.json as the window offers it
    std::string preset_name;                // the preset last loaded or saved: the presets row shows it
    std::optional<Selection> pasted;        // a pasted code waiting for the player to agree to load it
    std::optional<OpenEditor> editor;       // one pick's editor at a time
    std::vector<RemovedPick> removed;       // the removals in a row "Undo" can put back, the last last
    bool game_path_emptied = false;         // the player emptied the game path: the next find is said
    std::string status_said;                // the status line as keep_status_true last saw it
    StatusBasis status_basis;               // and what it was said about
};

// Submits a job to the state's runner. Run in place, it is done and taken in when this returns.
bool run_job(AppState& state, JobKind kind, JobWork work);

// Carries out the action a frame recorded: quick ones at once, the rest as jobs.
void run_action(AppState& state, const UiAction& action);

// The one rule of the status line: it reports the last action, and goes once what it was said
// about changes (the selection, the paths, what the game gets, the game's tables being readable),
// unless a new sentence replaced it meanwhile. Called wherever the state may have changed: after
// each frame's action and after finished jobs are taken in. The applied-state line, not the
// status line, says what the game gets.
void keep_status_true(AppState& state);

// The one way the selection changes, whoever asks: a widget (ChangeSelection), a pick's editor,
// a removal and its undo, a preset, a pasted code, or a selection read again. The state takes
// `next` and, unless an open editor holds the edit or it was read, asks for its delayed save
// (save_selection). The applied-state line and the status rule (keep_status_true) read the
// selection, so they follow it.
void change_selection(AppState& state, Selection next, SelectionChange how = SelectionChange::Edit);

// Starts an apply of the current selection and paths (nothing while one runs); the status line
// says "Applying…" until it is taken in. Behind it in the disk lane, the save of that selection,
// which runs when the apply put its tables in place (or when a save of the player's was still
// waiting). The headless run already holds the folder's lock.
void start_apply(AppState& state, ApplyCaller caller, bool folder_locked = false);

// Removes the eight tables off the frame (nothing while an apply or a removal runs); the status
// line says "Removing…" until it is taken in. The headless run already holds the folder's lock.
void start_remove(AppState& state, bool folder_locked = false);

// An apply or a removal waits or runs: the buttons that start either are disabled.
bool tables_job_running(const AppState& state);

// Whether tables of an earlier apply are in the table folder, by the last read of the disk.
bool tables_on_disk(const AppState& state);

// Saves the selection and paths off the frame, a burst of changes as one write; a failure goes
// to the status line and the run log. The headless run already holds the folder's lock. With
// start_apply, the only way to picker_settings.json, whose one writer is save_settings.
void save_selection(AppState& state, bool folder_locked = false);

// Asks the disk lane to rewrite Vantrell.log when lines were added since the last ask; an ask
// still waiting is replaced, as it carries every line. Under the folder's lock, as every write
// into the mod folder; the headless run already holds it. Jobs run in place (the headless run)
// keep their lines for the one write of flush_log_at_end.
void flush_log(AppState& state);
// The run's last write of Vantrell.log, whatever runs the jobs: the headless run's only one.
void flush_log_at_end(AppState& state);

// The player's own choice of game path; an emptied one is nobody's. A folder holding the game's
// executable is taken as that executable.
void game_path_set_by_player(ModPaths& paths);

// An apply of the current selection and paths, to run with run_apply (on any thread).
ApplyRequest apply_request(const AppState& state, ApplyCaller caller);
// Takes an apply's outcome into the state: status line, game tables, lot capacity, run log.
void finish_apply(AppState& state, ApplyOutcome outcome);

// Keeps the game's tables and the lot capacity they give.
void keep_game_tables(AppState& state, SharedGameTables tables);

// Whether the game gets the picks shown, by the last read of the disk and the game's tables.
AppliedState current_applied_state(const AppState& state);

// Applies the picks of the last apply again when the game's own tables changed since (an
// update), the tables on disk are ours and the rule lets them. True when an apply was started.
bool reapply_after_game_update(AppState& state);

// Takes the game's tables as read for the current game path (a read for another path is
// dropped), with the lot capacity they give; a change goes into the run log.
void take_game_tables(AppState& state, SharedGameTables tables);

//-----------------------------------------------------------------------------------------------
// What the buttons of the exact picks do to the state: one editor open at a time, Escape that
// puts back what the editor held when it was opened, and "Remove" that can be undone until the
// next action.

// Opens the pick's editor; another open one is closed, keeping its values, and the selection saved.
void open_pick_editor(AppState& state, std::size_t position);

// Adds the first free sigil of the group at the end, its editor open (the others closed as above).
void add_pick_in_editor(AppState& state, SigilGroup group);

// Closes the editor keeping its values, and saves the selection.
void save_pick_editor(AppState& state, std::size_t position);

// Closes the editor with the values it had when opened, and saves the selection.
void cancel_pick_editor(AppState& state, std::size_t position);

// Removes the pick, saves the selection and says so on the status line, with "Undo" offered.
void remove_pick_undoably(AppState& state, std::size_t position);

// Puts the last removed pick back where it was, when "Undo" is still offered; then the one
// removed before it can come back too.
void undo_remove(AppState& state);

// Whether the status line offers "Undo": the removal's status still shows and nothing has changed
// the picks since.
bool undo_offered(const AppState& state);

//-----------------------------------------------------------------------------------------------
// What the presets row and the share-code buttons do to the state. The store in memory changes
// here, on the UI thread; presets.json is written off the frame from a copy of it. The clipboard
// itself is the window's: these take the text it read, or say that it wrote one.

// Replaces the selection's content (never the paths) and saves it as the current one; nothing is
// applied. `status` goes to the status line.
void load_selection(AppState& state, const Selection& selection, std::string status);

void load_preset(AppState& state, std::string_view name);
// Saves the current selection under the name; with `overwrite` a preset of that name is replaced.
void save_preset(AppState& state, std::string_view name, bool overwrite);
void remove_preset(AppState& state, std::string_view name);

// Writes the presets off the frame, a burst of changes as one write, under the folder's lock;
// a failure goes to the status line and the run log.
void save_presets_file(AppState& state);

// Takes what the clipboard held: a valid code waits in `pasted` for the player to agree, anything
// else gets a sentence on the status line and changes nothing.
void take_pasted_text(AppState& state, std::string_view text);
void load_pasted_code(AppState& state);
void say_code_copied(AppState& state);
// Takes in a read of presets.json (at start, or a Re-check's while the file was held), its notes
// and its sentence.
void take_presets_load(AppState& state, PresetsLoad load);

//-----------------------------------------------------------------------------------------------
// The requirements check as a job: it reads Reloaded-II's files, the game's executable, the
// game's archive and possibly much of a large Mods folder, so it never runs inside a frame. Its
// result is taken in between frames.

struct AppState;

// What a check finds: the requirements, the game's tables read again when the game path or its
// archive files changed since the last read, and the mod's tables on disk with their record.
struct CheckResult {
    RequirementStatus requirements;
    SharedGameTables game_tables;
    DiskTables disk;
    unsigned disk_changes = 0;  // AppState::disk_changes when the check started
    // The game path was empty and discovery found the game this time.
    std::optional<std::string> found_game_path{};
    PathSource found_game_source = PathSource::None;
    // The settings file read again, when it could not be read before.
    struct SettingsRetry {
        SettingsLoad load;
        Selection selection;
        ModPaths paths;
    };
    std::optional<SettingsRetry> settings_retry{};
    // presets.json read again, when it could not be read before.
    std::optional<PresetsLoad> presets_retry{};
};

// Checks the current discovery sources and paths. A check asked for while one runs runs once
// more after it, with the paths of then; `recheck` ("Re-check" was pressed) makes the status line
// say when it is done.
// `at_start`: start-up has just read the game's tables and the disk, which the check takes as read.
void start_requirements_check(AppState& state, bool recheck, bool at_start = false);

// Takes a finished check into the state: the requirements, the game's tables, the disk, the run
// log and, after "Re-check", the status line. When the game changed since the last apply, the
// picks are applied again.
void take_requirements_check(AppState& state, CheckResult result);

}  // namespace vantrell
