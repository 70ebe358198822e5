/*
 * Words the result of replacing the game tables as one set, and of cleaning up after an apply that
 * was cut off. The main question is which set is in place afterwards: the old one, the new one, or
 * none until recovery. table_swap_failure_status branches on that first and looks at the
 * particular problem only for the old set, through old_set_failure. swap_recovery_line does the
 * same for a recovery, joining how far the earlier apply got with any leftovers that could not be
 * removed.
 */
#include "app/sentences_tables.h"

#include "platform/platform.h"

namespace vantrell {

namespace {

using platform::SetInPlace;
using platform::SwapProblem;

// Starts with a semicolon and ends with the full stop, so the text before it must not end its own
// sentence.
constexpr std::string_view OLD_SET_UNCHANGED = "; the tables from before are unchanged.";

// Problems with a known remedy return their own text; the rest leave the switch for the general
// message. The error is copied into a string because a string_view cannot be joined with +.
std::string old_set_failure(const platform::SwapResult& swap, std::string_view error_text, bool and_run) {
    const std::string error(error_text);
    switch (swap.problem) {
    case SwapProblem::InUse:
        return "Could not write tables: the game (or another program) has them open. Close the game, then apply "
               "again" +
               std::string(OLD_SET_UNCHANGED);
    case SwapProblem::OtherDrive:
        return "Could not write tables: GBFR/data/system/table is on another drive than the mod folder (through a "
               "link), so the eight tables cannot be replaced as one set. Make GBFR an ordinary folder of the mod "
               "folder, then apply again" +
               std::string(OLD_SET_UNCHANGED);
    case SwapProblem::NoFolderRename:
        return "Could not write tables: the drive of the mod folder cannot rename folders (" + error +
               "), which replacing the eight tables as one set needs. Keep Reloaded-II's Mods folder on a drive "
               "formatted NTFS or ext4, then apply again" +
               std::string(OLD_SET_UNCHANGED);
    case SwapProblem::ForeignEntry:
        return "Could not write tables: GBFR/data/system/table holds \"" + swap.entry +
               "\", which Vantrell did not write, and replacing the folder would lose it. Move it out of that "
               "folder, then apply again" +
               std::string(OLD_SET_UNCHANGED);
    // Worded apart from the other cases, because the obstacle is what an earlier apply left behind
    // and not the present set of tables.
    case SwapProblem::Unrecovered:
        return "Could not write tables: what an earlier apply left in the mod folder's .vantrell-swap could not be "
               "removed (" +
               error +
               "). Make sure the mod folder can be written to, then apply again; the tables in place are whole.";
    case SwapProblem::None:
    case SwapProblem::Failed: break;
    }
    std::string status = "Could not write tables: " + error;
    // The hint is a guess at the cause and is left out when and_run is set.
    if (!and_run) status += ". Is the game running / folder read-only?";
    return status;
}

// What a start found of an apply that had been cut off, by where it was cut off.
std::string_view interruption_sentence(platform::Interruption interruption) {
    using platform::Interruption;
    // An empty result for None matters to swap_recovery_line, which tests for it to choose how its
    // next sentence begins.
    switch (interruption) {
    case Interruption::None: return {};
    case Interruption::BeforeSwap:
        return "An earlier apply was cut off before its tables were in place; the tables from before it are in "
               "place, whole.";
    case Interruption::AfterSwap:
        return "An earlier apply was cut off after its tables were in place; they stay, whole.";
    case Interruption::PutBack:
        return "An earlier apply was cut off while it swapped the tables; the tables from before it were put back "
               "whole.";
    case Interruption::NoSetBefore:
        return "An earlier apply was cut off before its tables were in place; there were none before it, so the game "
               "uses its own until the next apply.";
    }
    return {};
}

}  // namespace

// The set in place outranks the problem, since it decides what the game will load. A value outside
// the enumeration is treated like Old.
std::string table_swap_failure_status(const platform::SwapResult& swap, std::string_view error_text, bool and_run) {
    switch (swap.set) {
    case SetInPlace::Old: return old_set_failure(swap, error_text, and_run);
    // The swap itself went through, so this must not read as a failed write; applying again is
    // asked for only because the disk may not have kept the files.
    case SetInPlace::New:
        return "The new tables are in place, but the disk reported an error while keeping them: " +
               std::string(error_text) + ". Apply again before starting the game, so they are surely kept.";
    case SetInPlace::AwaitingRecovery:
        return "Could not write tables: " + std::string(error_text) +
               ". No tables are in place now, so the game uses its own; Vantrell puts the tables from before back "
               "when it next starts or applies.";
    }
    return old_set_failure(swap, error_text, and_run);
}

std::string swap_recovery_line(const platform::SwapRecovery& recovery) {
    // Answered first and alone: with no tables in place, how the apply was cut off matters less
    // than what the game uses now.
    if (recovery.set == SetInPlace::AwaitingRecovery) {
        return "An earlier apply was cut off while it swapped the tables, and the tables from before it could not "
               "be put back: " +
               platform::error_text(recovery.error) +
               ". No tables are in place, so the game uses its own; Vantrell tries again at the next start or apply.";
    }
    std::string line(interruption_sentence(recovery.interruption));
    if (recovery.error) {
        // With an interruption sentence before it, this continues as " What it left"; standing
        // alone it has to name the apply itself. With neither an interruption nor an error the
        // line stays empty.
        line += line.empty() ? "What an earlier apply left" : " What it left";
        line += " in the mod folder's .vantrell-swap could not be removed (" + platform::error_text(recovery.error) +
                "); the next apply tries again.";
    }
    return line;
}

std::string waiting_for_folder_line(std::chrono::milliseconds wait) {
    // Rounds up to whole seconds so that a short wait is not shown as 0: 1500 ms gives 2499 / 1000
    // = 2, and 1 ms gives 1. Exactly 1 takes the singular.
    const auto seconds = (wait.count() + 999) / 1000;
    return "Another Vantrell is applying in this folder; waiting up to " + std::to_string(seconds) +
           (seconds == 1 ? " second" : " seconds") + " for it to finish.";
}

}  // namespace vantrell
