#pragma once
// The sentences about applying: the status line after an apply or a launch, the run log's apply
// lines, and the reasons that stop a run before it can apply.

#include "app/apply.h"
#include "loader/launch.h"
#include "loader/requirements.h"

#include <string>
#include <string_view>

namespace vantrell {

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

// What a job that ended with an exception says of it when the exception says nothing.
inline constexpr std::string_view UNKNOWN_ERROR_CLAUSE = "an unknown error";
// An apply that ended with an exception (what() of it): nothing is known of the tables.
std::string apply_stopped_status(std::string_view what);

// "Apply Picks: <status>": the run log's line for an apply's outcome.
std::string apply_log_line(ApplyCaller caller, std::string_view status);

// "Exit status 1": the headless run's last line.
std::string exit_status_line(int status);

// The tables were written, the record of them (beside the manifest) was not; the system's message.
std::string record_unsaved_line(std::string_view error);

}  // namespace vantrell
