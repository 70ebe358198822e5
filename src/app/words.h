#pragma once
// Every sentence the player reads, and the run log's lines.

#include "app/apply.h"
#include "app/on_disk.h"
#include "app/player_files.h"
#include "catalogue/selection.h"
#include "catalogue/share_code.h"
#include "gamedata/game_data_error.h"
#include "gamedata/table_checks.h"
#include "loader/game_version.h"
#include "loader/launch.h"
#include "loader/mod_paths.h"
#include "loader/reloaded_setup.h"
#include "loader/requirements.h"
#include "platform/folder_swap.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// The sentences about what the game gets: why a selection cannot be applied, the line that says
// whether the tables on disk are the picks shown, and what a start after a game update did.

// Why nothing can be applied, in one sentence that also works on the command line.
std::string refusal_text(const ApplyRefusal& refusal);
// The same for a run without the window: where the game's tables cannot be read, the cause first
// and a step that needs no window (headless_game_data_sentence).
std::string headless_refusal_text(const ApplyRefusal& refusal, const SteamProblem& search);

// The line beside the apply buttons. `now` is the local time "YYYY-MM-DD HH:MM:SS", to tell
// today's apply from an older one.
std::string applied_line(AppliedState state, const AppliedRecord* record, std::string_view now);

// A start or a "Re-check" found new game tables and applied the picks again to them. Versions as
// read from the executable, empty when unknown.
std::string reapplied_status(std::string_view old_version, std::string_view new_version);

// The button that removes the eight tables, and what it says once they are gone.
inline constexpr std::string_view REMOVE_TABLES_LABEL = "Remove Vantrell's tables";

// The applied-state line while the record says the tables were removed, for as long as it says so.
inline constexpr std::string_view TABLES_REMOVED_LINE =
    "Vantrell's tables were removed: the game uses its own. Your picks stay saved: press Apply to give them to "
    "the game again.";
// The record stands for tables of which none is on disk: someone deleted them. A start writes
// nothing then; the line (and the run log) say what to do.
inline constexpr std::string_view TABLES_MISSING_LINE =
    "The mod's tables are missing: they were deleted outside Vantrell, so the game uses its own. Press Apply to "
    "give it your picks again, or \"Remove Vantrell's tables\" to keep it so.";
// Some of the files on disk are not the ones Vantrell wrote.
inline constexpr std::string_view CHANGED_OUTSIDE_LINE =
    "The mod's tables were changed outside Vantrell. Press Apply to write your picks again, or \"Remove "
    "Vantrell's tables\" to give the game its own.";
// After the applied-state line while the tables the game gets hold a 2nd-trait filter, and where
// the filter is chosen: the one setting that reaches beyond the Transmarvel.
inline constexpr std::string_view TRAIT_FILTER_REACH_LINE =
    "Your 2nd-trait filter is on: it changes the random 2nd trait of every sigil in the game, not only the "
    "Transmarvel's.";
// The question before the removal, and its buttons.
inline constexpr std::string_view REMOVE_TABLES_QUESTION =
    "Remove Vantrell's tables? The game then uses its own Transmarvel until you apply again; your picks stay "
    "saved.";
inline constexpr std::string_view REMOVE_TABLES_YES = "Remove";

// The first start wrote the tables of the selection: what was written, whether it is the default
// pick, and the two ways on.
std::string first_start_status(const Selection& selection, bool default_pick);
inline constexpr std::string_view REMOVING_STATUS = "Removing Vantrell's tables\u2026";
inline constexpr std::string_view REMOVED_STATUS =
    "The game now uses its own tables. Your picks stay saved: apply to use them again.";
// A removal that found none of the eight in place: the record now says the player removed them.
inline constexpr std::string_view NOTHING_TO_REMOVE_STATUS =
    "There were no tables of Vantrell's to remove: the game already uses its own. Vantrell will not write "
    "them when it starts; apply to use your picks.";
inline constexpr std::string_view REMOVE_BUSY_STATUS =
    "Another Vantrell is applying in this folder. Wait until it has finished, then remove the tables again.";
// The tables are gone but the record that says so is not in place yet (it waits for the next
// start); the system's message.
std::string removal_unrecorded_status(std::string_view error);
// The removal failed; which set is in place (and, when an earlier swap left the tables out, where
// they wait), and the system's message.
std::string removal_failure_status(const platform::SwapResult& swap, std::string_view error_text);
// "Remove Vantrell's tables: <status>": the run log's line.
std::string removal_log_line(std::string_view status);

// The warning card about game tables of an unknown layout, when tables of an earlier apply are
// still in place: the updated game would get them.
inline constexpr std::string_view STALE_TABLES_WARNING =
    "Vantrell's tables from the last apply are still in place and may break the updated game. Remove them "
    "until a Vantrell release that knows this game version is out.";

//-----------------------------------------------------------------------------------------------
// The sentences about applying: the status line after an apply or a launch, the run log's apply
// lines, and the reasons that stop a run before it can apply.

inline constexpr std::string_view APPLIED_STATUS = "Applied. Restart the game to use the new picks.";
// APPLIED_STATUS, and when the requirements check found a link missing between the tables and the
// game, that link and what to do.
std::string applied_status(const RequirementStatus& requirements);
// Added to an apply's status line while Reloaded-II does not see the mod folder.
inline constexpr std::string_view FOLDER_UNSEEN_CLAUSE =
    "Reloaded-II does not see this folder yet: move it into Reloaded-II's Mods folder (see the card above).";
// While an apply runs on the window's worker.
inline constexpr std::string_view APPLYING_STATUS = "Applying\u2026";
inline constexpr std::string_view BUSY_STATUS =
    "Another Vantrell is applying in this folder. Wait until it has finished, then apply again.";
inline constexpr std::string_view OUT_OF_MEMORY_STATUS =
    "Vantrell ran out of memory; nothing was left half-written. Close other programs, then try again.";

inline constexpr std::string_view NO_MOD_FOLDER_TEXT =
    "Vantrell cannot tell which folder it runs from (the path of its own program cannot be read), so it "
    "writes nothing. Start it from its folder in Reloaded-II's Mods folder.";

// A "Browse" whose file dialog cannot be had. Linux needs one of the two helper programs.
#ifdef _WIN32
inline constexpr std::string_view NO_FILE_DIALOG_STATUS = "The file dialog could not be opened: type the path instead.";
#else
inline constexpr std::string_view NO_FILE_DIALOG_STATUS =
    "No file dialog is available: install zenity or kdialog, or type the path.";
#endif

// The status line for a failed apply; and_run: "Apply & Run Game" was pressed. A refused apply
// says why in the rule's words (sentences_applied.h).
std::string apply_failure_status(const ApplyError& error, bool and_run);

// The status line after "Apply & Run Game" applied and tried to start Reloaded-II.
std::string launch_status(const LaunchResult& result);

// Why a save outside an apply did not happen, when the folder's lock was held by another run.
inline constexpr std::string_view FOLDER_BUSY_CLAUSE = "another Vantrell is applying in this folder";
// The status line for a save outside an apply that failed, with the operating system's message
// or FOLDER_BUSY_CLAUSE.
std::string unsaved_selection_status(std::string_view error);

// The folder's lock call itself failed (the system's message): nothing is written unlocked, as two
// runs could then write over each other. The status line, and the clause for a save's sentence.
std::string lock_failed_status(std::string_view error);
std::string lock_failed_clause(std::string_view error);

// What a job that ended with an exception says of it when the exception says nothing.
inline constexpr std::string_view UNKNOWN_ERROR_CLAUSE = "an unknown error";
// An apply that ended with an exception (what() of it): nothing is known of the tables.
std::string apply_stopped_status(std::string_view what);

// "Apply Picks: <status>": the run log's line for an apply's outcome.
std::string apply_log_line(ApplyCaller caller, std::string_view status);

// "Exit status 1": the headless run's last line.
std::string exit_status_line(int status);

// The tables were written, the record of them (beside the manifest) is not in place yet: it waits
// for the next start or apply. The system's message.
std::string record_unsaved_line(std::string_view error);

//-----------------------------------------------------------------------------------------------
// The sentences about the game's own tables: why they cannot be read and what to do, and what
// the layout check found wrong with one of them.

// A sentence for the player saying what happened and what to do.
std::string game_data_sentence(const GameDataError& error);

// The same for a run without the window (--apply, --run): the cause first (`search`: why
// discovery found no game, when it found none), then a step that needs no window.
std::string headless_game_data_sentence(const GameDataError& error, const SteamProblem& search);

// A clause about the table for that sentence: "its rows are 24 bytes, expected 28".
std::string layout_clause(const LayoutProblem& problem);

//-----------------------------------------------------------------------------------------------
// What the player reads about the exact picks: the status after "Remove" and after "Undo", and
// what a sigil list says when its filter matches only sigils other picks hold.

// "Removed Aegis V+": the status line after "Remove"; the window follows it with UNDO_LINK
// while the removal can be undone.
std::string removed_pick_status(std::string_view sigil_name);
inline constexpr std::string_view UNDO_SEPARATOR = "\u2014";
inline constexpr std::string_view UNDO_LINK = "Undo";

// "Aegis V+ is back in its place."
std::string restored_pick_status(std::string_view sigil_name);

// "already picked: War Elemental+", naming the first few and counting the rest.
std::string already_picked_note(std::span<const std::string_view> sigil_names);

//-----------------------------------------------------------------------------------------------
// What the player reads about presets and share codes.

// One sentence saying why a text is not a code this release can load.
std::string share_code_problem_sentence(const ShareCodeFailure& failure);

// What a selection gives, in one line without a closing full stop, for the confirmation before a
// pasted code is loaded: "3 exact picks: Aegis V+ (Random), Guts V+ (Drain), Alpha+; sigils only"
// or "Gacha mode: 12 sigils in the pool (War Elemental+, ...), 2 second traits excluded (ATK, HP);
// wrightstones too", or "2 second traits allowed (...)" when fewer are allowed than excluded. Long
// lists name their first items and count the rest.
std::string selection_summary(const Selection& selection);

std::string preset_name_problem_sentence(PresetNameProblem problem);

// The status after save_preset_as: done, or why not (NameTaken says the name is in use; asking
// whether to save over it is the window's).
std::string save_as_sentence(const SaveAsResult& result);

// Empty when the save succeeded.
std::string presets_save_sentence(const PresetsSave& save);
// presets.json could not be read for now, and stays as it is.
inline constexpr std::string_view PRESETS_HELD_STATUS =
    "Your presets.json could not be read for now (another program may hold it, or its permissions keep Vantrell "
    "out). It stays as it is and no preset is saved over it: close that program or fix its permissions, then "
    "press \"Re-check\" in \"Requirement details\".";
// A save of the presets refused while presets.json is held.
inline constexpr std::string_view PRESETS_HELD_CLAUSE =
    "presets.json could not be read; press \"Re-check\" once it can be";

// The status line after loading the presets file; empty when there is nothing to say.
std::string presets_load_status(const PresetsLoad& load);

// One note of a load, as a phrase for the run log: "preset "Aegis farm" names the sigil "Foo+",
// unknown to this release".
std::string preset_note_phrase(const PresetNote& note);

// "Loaded the preset "X"; apply to …", or, when the game already gets what it holds, no more.
std::string preset_loaded_status(std::string_view name, bool already_applied = false);
std::string preset_deleted_status(std::string_view name);

// For a name that matches no preset (the --preset of a headless apply): says which names there are.
std::string unknown_preset_sentence(std::string_view name, const PresetStore& store);

// A presets save that stopped with an exception: `what` says why.
std::string presets_not_saved_status(std::string_view what);

// ---- The window's questions before it changes or replaces something.

std::string overwrite_preset_question(std::string_view name);
// Another preset was chosen while the one shown holds changes not saved into it: the question,
// and the labels of the buttons that save them into it first, or drop them.
std::string unsaved_preset_question(std::string_view name);
inline constexpr std::string_view SAVE_INTO_PRESET_LABEL = "Save into it";
inline constexpr std::string_view DISCARD_CHANGES_LABEL = "Discard";
std::string delete_preset_question(std::string_view name);
inline constexpr std::string_view PASTED_CODE_QUESTION = "Load this code?";
// Below the pasted code's summary.
inline constexpr std::string_view PASTED_CODE_NOTE =
    "It replaces the current selection (the paths stay); the game gets it once you apply.";

// ---- Share codes on the clipboard.

inline constexpr std::string_view CODE_COPIED_STATUS =
    "Copied the code of the current selection; a friend loads it with \"Paste code\" in their Vantrell.";
inline constexpr std::string_view CLIPBOARD_EMPTY_STATUS =
    "The clipboard holds no text. Copy a Vantrell code first, then press \"Paste code\" again.";
inline constexpr std::string_view CODE_LOADED_STATUS = "Loaded the pasted code; apply to give it to the Transmarvel.";
inline constexpr std::string_view CODE_LOADED_APPLIED_STATUS = "Loaded the pasted code: the game already gets it.";

// ---- The headless run's --code and --preset.

// The option was the last argument, with no value after it.
std::string missing_option_value_sentence(std::string_view option);
inline constexpr std::string_view ONE_SELECTION_OPTION_SENTENCE =
    "Give --code or --preset once, not both and not twice: Vantrell applies one selection per run.";
inline constexpr std::string_view APPLY_OR_REMOVE_SENTENCE =
    "Give --apply or --remove, not both: Vantrell either applies your picks or removes its tables; nothing was "
    "changed.";
inline constexpr std::string_view REMOVE_TAKES_NO_SELECTION_SENTENCE =
    "--code and --preset choose what --apply applies; --remove takes neither. Nothing was removed.";
// The run log's line about the selection a headless run loaded.
std::string headless_selection_line(std::string_view source, const Selection& selection);

//-----------------------------------------------------------------------------------------------
// The sentences about Reloaded-II's own folders: which Apps and Mods folders were read, and why
// those (portable, as its settings name them, or the default beside Reloaded-II.exe).

// One line for the paths section and the run log:
// "Reloaded-II folders used: portable Reloaded-II: its own Apps and Mods folders, <apps> and <mods>."
std::string reloaded_folders_text(const ReloadedFolders& folders);

// Why Reloaded-II cannot read one of its JSON files, as a clause: "line 4: syntax error while
// parsing object...", "it is not UTF-16 LE text", "its member "ModVersion" is not a text".
std::string json_problem_clause(const JsonFileProblem& problem);

// ReloadedII.json exists but Reloaded-II cannot read it: it then uses the folders beside
// Reloaded-II.exe. For the card and the run log.
std::string reloaded_settings_problem_sentence(const JsonFileProblem& problem);

//-----------------------------------------------------------------------------------------------
// The sentences about the requirements: the card's summary and findings as the player reads them
// (the loader mod and its dependencies, the game and its version, the loader's version, other
// mods that change the same tables), the re-check's status lines and the run log's lines. None of
// the findings stops an apply; they tell the player what will or will not reach the game.

inline constexpr std::string_view RECHECKING_STATUS = "Re-checking requirements...";
inline constexpr std::string_view RECHECKED_STATUS = "Re-checked requirements.";

// A check that ended with an exception (what() of it) other than running out of memory.
std::string check_stopped_status(std::string_view what);

enum class RequirementTone { Warning, Ready, Missing };

struct RequirementSummary {
    RequirementTone tone;
    std::string text;
};

// The card's headline: is the loader mod with its dependencies installed?
RequirementSummary requirements_summary(const RequirementStatus& status);

enum class FindingTone : std::uint8_t {
    Good,     // as it should be
    Note,     // worth knowing, nothing to do
    Warning,  // the picks may not reach the game as chosen; the text says what to do
};

struct Finding {
    FindingTone tone = FindingTone::Note;
    std::string text;
};

// In card order: the game, where this folder lies, the game's application in Reloaded-II and what
// it enables, the loader's version, then the conflicting mods and whose tables win.
std::vector<Finding> requirement_findings(const RequirementStatus& status);

// Whether any finding asks for the warning tone.
bool has_warning(const std::vector<Finding>& findings);

// Why the game's version is unknown, as a clause: "it has no version resource".
std::string_view version_problem_words(GameVersionProblem problem);

// The run log's lines for a check: the summary, the Reloaded-II folders read, then each finding ("warning: " before
// those in that tone), each after "Re-check: " or "Requirements: ".
std::vector<std::string> requirements_log_lines(const RequirementStatus& status, bool recheck);

//-----------------------------------------------------------------------------------------------
// The sentences about start-up and the paths: the first status line, where the game path came
// from, why Steam gave no game, what became of the settings file, and the run log's lines about
// the paths and the game's tables.

inline constexpr std::string_view START_STATUS = "Add the sigil(s) you want from Transmarvel, then Apply.";

// "through Reloaded-II", "through Steam", "saved", "typed or chosen by you", "not found".
std::string_view game_source_words(PathSource source);
// The paths section's lines, saying where each path came from: "Game path: Found through Steam.",
// "Game path: Found through Steam (the saved path no longer exists).", "Reloaded-II path: Saved."
std::string game_source_text(const ModPaths& paths);
std::string reloaded_source_text(const ModPaths& paths);

// The paths panel's line on Reloaded-II's settings: the Proton or Wine prefix they were read in,
// or, where prefixes were searched (Linux), that none held them and what to do. Empty when there
// is nothing to add (the roaming folder on Windows).
std::string loader_config_text(const std::optional<LoaderConfig>& config, bool prefixes_searched);

// Why Steam gave no game: "Steam was not found.", ... Empty for SteamProblemKind::None.
std::string steam_problem_sentence(const SteamProblem& problem);

// Why the settings file was not read, as a clause: "it is larger than 1 MB, ...".
std::string settings_problem_clause(const SettingsLoad& load);
// The sentence for the status line and the run log about an unreadable settings file.
// A save that would have replaced a settings file that could not be read at start.
inline constexpr std::string_view SETTINGS_HELD_CLAUSE =
    "Your picker_settings.json was not saved over, as it could not be read; close the program holding it and press "
    "Re-check.";
// Re-check read the held settings file: the picks in it are back.
inline constexpr std::string_view SETTINGS_READ_AGAIN_STATUS =
    "picker_settings.json can be read again: your saved picks and paths are back.";
std::string unreadable_settings_status(const SettingsLoad& load);

// The run log's start-up lines.
// `option`: the one that made the run headless ("--apply", "--remove"); empty for the window.
std::string run_start_line(std::string_view version, std::string_view option, const std::filesystem::path& mod_folder);
// The run log's lines for the two paths at start-up, with where each came from.
std::string reloaded_path_line(const ModPaths& paths);
std::string game_path_line(const ModPaths& paths);
std::string game_tables_line(const SharedGameTables& tables);
// The same for a run without the window (`search`: why discovery found no game).
std::string headless_game_tables_line(const SharedGameTables& tables, const SteamProblem& search);
std::string settings_line(const SettingsLoad& load);  // Missing or Read
// "Game: <path>" or "Game: not set", when the tables are read again for another path.
std::string game_changed_line(const std::string& game_path);
// An apply that found the game the start-up had not.
std::string found_game_line(PathSource source, const std::string& game_path);

//-----------------------------------------------------------------------------------------------
// The sentences about the table set as a whole: what a failed apply left in place, what a start
// found of an apply that was cut off, and what a headless run says while it waits for the folder.

// The status line of an apply whose tables could not be swapped in: the failure (the system's
// error in words: error_text) and which set is in place. and_run: "Apply & Run Game" was pressed.
std::string table_swap_failure_status(const platform::SwapResult& swap, std::string_view error_text, bool and_run);

// The run log's line about an apply or a removal that a kill or a power cut had cut off, found by
// a start or by the next swap: what it had been doing, what is in place now, what became of the
// record that goes with the tables, and what the player can do where something is left undone.
// Empty when nothing had been cut off and nothing was left over.
std::string swap_recovery_line(const platform::SwapRecovery& recovery);

// What a headless run says on standard error when another run holds the folder and it waits.
std::string waiting_for_folder_line(std::chrono::milliseconds wait);

//-----------------------------------------------------------------------------------------------
// The sentences of the second-trait filter: the names of the pools the game rolls from, the
// counts of allowed traits, and what to do when a pool is left without one.

// A roll type no sigil of the catalogue is known to roll from alone.
inline constexpr std::string_view OTHER_RANDOM_SIGILS = "other sigils with a random 2nd trait";

// "Aegis V+", "Aegis V+ and Alpha+", "Aegis V+, Alpha+ and Cascade V+", "Aegis V+, Alpha+ and 8 more".
std::string names_and_more(std::span<const std::string_view> names);

// The one name of the pool a sigil's random 2nd trait rolls from, given by its lists, used in the
// filter's headings, its warning and the pick card alike; OTHER_RANDOM_SIGILS for lists the
// filter does not govern.
std::string pool_name(std::span<const std::uint8_t> lists);

// The name of the pool a filtered roll type draws from: pool_name of its lists.
std::string roll_type_name(std::int32_t roll_type);

// The heading of a group: pool_name of its lists.
std::string trait_group_name(const TraitGroup& group);

// On the card of a pick with a random 2nd trait: "Rolled from the Divergence pool (its heading
// under "2nd traits" in gacha mode)."; empty for other sigils.
std::string pick_pool_text(const SigilDef& sigil);

// "3 of 59 allowed"; "all 59 allowed" while the filter leaves the game's rolls alone.
std::string group_allowed_text(const TraitGroup& group, const TraitMask& mask);

// "Divergence pool \u2014 3 of 55 allowed": a group's heading.
std::string trait_group_heading(const TraitGroup& group, const TraitMask& mask);

// Under a group's heading: the sigils of the player's gacha pool whose 2nd trait it rolls, "Rolls
// the 2nd trait of your pool's Aegis V+ and Stronghold V+."; empty when none.
std::string group_pool_text(const TraitGroup& group, const std::array<bool, SIGIL_COUNT>& pool);

// The whole filter's counter: "3 of 72 allowed", or "all allowed (the game's own rolls)".
std::string filter_allowed_text(const TraitMask& mask);

// Above the groups of the trait card.
inline constexpr std::string_view TRAIT_GROUPS_NOTE =
    "The pools the game rolls a 2nd trait from; a trait may be in several:";

// The button of the whole list: "3 allowed, click to edit"; with none checked, every trait is.
std::string filter_button_text(std::size_t allowed);

// The button of a group's list: "Choose from these 16 traits".
std::string group_button_text(const TraitGroup& group);

// "No allowed 2nd trait left for: ...", naming the pools; empty when none is blocked.
std::string blocked_pools_sentence(const std::vector<std::int32_t>& blocked_roll_types);

//-----------------------------------------------------------------------------------------------
// The sentences about the window: why it cannot open and what to do, and the run log's line for
// an error the window system reported.

enum class WindowFailure : std::uint8_t {
    NoDesktop,     // the window system could not be started
    NoOpenGl3,     // the driver offers no OpenGL 3.0
    CreateFailed,  // the window or its OpenGL context could not be made otherwise
    DrawFailed,    // the drawing backends could not start
};

// system_text: the window system's own words, empty when it gave none.
std::string window_failure_sentence(WindowFailure failure, std::string_view system_text);

// "GLFW error: <its words>"
std::string window_system_error_line(std::string_view system_text);

//-----------------------------------------------------------------------------------------------
// The sentences of a game start through the launch option (--run): its run log's lines, its usage
// error, and what the next window start says when it had to set the tables aside.

// "Vantrell 1.0.0 --run in <mod folder>": the first line of a game start's run log.
std::string game_start_line(std::string_view version, const std::filesystem::path& mod_folder);

inline constexpr std::string_view RUN_WITHOUT_COMMAND_SENTENCE =
    "--run needs the game's command after it: in the game's launch options in Steam, put the path of Vantrell, "
    "then --run %command%. Nothing was started.";

// Another run held the folder for the whole wait: the game starts with the tables as they are.
std::string game_start_busy_line(std::chrono::milliseconds wait);

// The game's archive files changed since the last apply, and the game's tables with them, but the
// mod's tables are not the ones Vantrell wrote: they are left alone.
inline constexpr std::string_view GAME_START_CHANGED_OUTSIDE_LINE =
    "The game changed since the last apply, but the mod's tables were changed outside Vantrell since it wrote "
    "them, so they were left as they are. Open Vantrell and apply to bring them up to date.";

// The game's files changed since the last apply (or the record cannot tell), but the game could
// not be found to read its tables (`search`: why discovery found none): the tables are left as they are.
std::string game_start_unchecked_line(const GameDataError& error, const SteamProblem& search);

// The recorded picks could not be applied to the changed game (the apply's line before this one
// says why): the tables are being set aside.
inline constexpr std::string_view GAME_START_SET_ASIDE_LINE =
    "--run: your picks could not be applied to the changed game, so Vantrell sets its tables aside: the game starts "
    "with its own, not with tables made for another version of it.";

// The check before the game ended with an exception (what() of it; empty when memory ran out).
std::string game_start_stopped_line(std::string_view what);

// The game's command could not be started: its first word and the system's message.
std::string command_not_started_sentence(std::string_view command, std::string_view error_text);

// What the next start says when a game start set the tables aside: when, why, and what to do.
std::string set_aside_status(const AppliedRecord& record);

// The paths section's line about Steam's launch option: its title, where to paste it, whether
// Steam already has it, and the status line after "Copy".
inline constexpr std::string_view RUN_OPTION_TITLE = "Start from Steam with your picks always up to date";
inline constexpr std::string_view RUN_OPTION_WHERE =
    "Paste it in Steam: right-click the game, Properties, then Launch Options. Each start from Steam then brings "
    "Vantrell's tables up to date with the game before it starts.";
inline constexpr std::string_view NO_RUN_OPTION_TEXT =
    "The path of Vantrell's folder holds a character that Steam's launch options cannot hold, so no launch option "
    "can be offered for it.";
inline constexpr std::string_view LAUNCH_OPTION_COPIED_STATUS =
    "Copied the launch option. In Steam, right-click the game, Properties, then paste it under Launch Options.";
// Empty when Steam's settings could not be read.
std::string run_option_setting_text(const SteamRunOptionSight& sight);

}  // namespace vantrell
