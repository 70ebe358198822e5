#pragma once
// The sentences about what the game gets: why a selection cannot be applied, the line that says
// whether the tables on disk are the picks shown, and what a start after a game update did.

#include "app/applied_state.h"
#include "app/apply_rule.h"
#include "platform/folder_swap.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

// Why nothing can be applied, in one sentence that also works on the command line.
std::string refusal_text(const ApplyRefusal& refusal);

// The line beside the apply buttons. `now` is the local time "YYYY-MM-DD HH:MM:SS", to tell
// today's apply from an older one.
std::string applied_line(AppliedState state, const AppliedRecord* record, std::string_view now);

// A start or a "Re-check" found new game tables and applied the picks again to them. Versions as
// read from the executable, empty when unknown.
std::string reapplied_status(std::string_view old_version, std::string_view new_version);

// The button that removes the eight tables, and what it says once they are gone.
inline constexpr std::string_view REMOVE_TABLES_LABEL = "Remove Vantrell's tables";
inline constexpr std::string_view REMOVING_STATUS = "Removing Vantrell's tables\u2026";
inline constexpr std::string_view REMOVED_STATUS =
    "The game now uses its own tables. Your picks stay saved: apply to use them again.";
inline constexpr std::string_view REMOVE_BUSY_STATUS =
    "Another Vantrell is applying in this folder. Wait until it has finished, then remove the tables again.";
// The tables are gone but the mark that keeps the next start from writing them back is not
// saved; the system's message.
std::string removal_unrecorded_status(std::string_view error);
// The removal failed; which set is in place, and the system's message.
std::string removal_failure_status(const platform::SwapResult& swap, std::string_view error_text);
// "Remove Vantrell's tables: <status>": the run log's line.
std::string removal_log_line(std::string_view status);

// The warning card about game tables of an unknown layout, when tables of an earlier apply are
// still in place: the updated game would get them.
inline constexpr std::string_view STALE_TABLES_WARNING =
    "Vantrell's tables from the last apply are still in place and may break the updated game. Remove them "
    "until a Vantrell release that knows this game version is out.";

}  // namespace vantrell
