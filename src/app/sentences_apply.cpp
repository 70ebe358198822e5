/*
 * Words the outcome of an apply, of a launch and of saving the selection, for the status line and
 * the run log. A successful apply may still not reach the game, so applied_status adds the first
 * gap the requirements check found between Reloaded-II and the mod. Failures go to refusal_text or
 * table_swap_failure_status when those know the details.
 */
#include "app/sentences_apply.h"

#include "app/run_log.h"
#include "app/sentences_applied.h"
#include "app/sentences_tables.h"
#include "platform/platform.h"

namespace vantrell {

namespace {

// The first missing link the check found, as a clause; empty when none or nothing was checked.
std::string missing_link(const RequirementStatus& requirements) {
    // Shared ending of the two clauses about a mod that is installed but not enabled.
    constexpr std::string_view TICK = ": tick it in the game's mod list there.";
    const RegistrationCheck& registration = requirements.registration;
    // Guards the front() calls below, which need a non-empty list; the first required mod is taken
    // to be the loader.
    const bool loader_known = !requirements.required_mods.empty();
    // Comes before the `checked` test, so a loader that is not installed is reported even when the
    // registration could not be looked at. The order follows what the player has to do: install
    // the loader, add the game, then tick the mods.
    if (loader_known && !requirements.required_mods.front().installed) {
        return "but the loader mod " + requirements.required_mods.front().mod_id +
               " is not installed in Reloaded-II: install it there.";
    }
    // Without a registration check its other fields say nothing, so no link is called missing.
    if (!registration.checked) return {};
    if (registration.state == RegistrationState::NotRegistered) {
        return "but Reloaded-II does not know the game yet: add the game's .exe there, then tick Vantrell and the "
               "loader mod in its mod list.";
    }
    if (loader_known && !registration.loader_enabled) {
        return "but the loader mod is not enabled for the game in Reloaded-II" + std::string(TICK);
    }
    if (!registration.vantrell_enabled)
        return "but Vantrell is not enabled for the game in Reloaded-II" + std::string(TICK);
    return {};
}

}  // namespace

std::string applied_status(const RequirementStatus& requirements) {
    const std::string link = missing_link(requirements);
    if (link.empty()) return std::string(APPLIED_STATUS);
    // "... the new picks, but ...": the full stop gives way to the clause.
    return std::string(APPLIED_STATUS.substr(0, APPLIED_STATUS.size() - 1)) + ", " + link;
}

// `and_run` only matters when writing the tables failed; the other kinds read the same for both
// buttons.
std::string apply_failure_status(const ApplyError& error, bool and_run) {
    const std::string& os_text = error.text;
    switch (error.kind) {
    case ApplyError::Kind::ReadTables:
    case ApplyError::Kind::Refused:
        // Both kinds can carry a refusal, which explains more than the general sentence below.
        if (error.refusal) return refusal_text(*error.refusal);
        return "Nothing was applied.";
    // The tables are already in place at this point, so the text starts with "Applied" and warns
    // about the next start instead.
    case ApplyError::Kind::SaveSettings:
        return "Applied, but the selection could not be saved: " + os_text +
               ". The game gets these picks, but Vantrell will start without them: make sure the mod folder can "
               "be written to, then apply again.";
    // Leaves the switch for the swap's own sentence, which needs to know how far the swap got.
    case ApplyError::Kind::WriteTables: break;
    }
    return table_swap_failure_status(error.swap, os_text, and_run);
}

// Every outcome comes after a successful apply, so each sentence says first that the picks are in.
// `error` is read for StartFailed alone.
std::string launch_status(const LaunchResult& result) {
    switch (result.outcome) {
    case LaunchOutcome::NoReloadedPath:
        return "Picks applied & saved. Reloaded-II.exe not found - set its path below (Browse), or launch the game "
               "through Reloaded-II yourself.";
    case LaunchOutcome::StartFailed:
        return "Applied, but couldn't start Reloaded-II: " + platform::error_text(result.error) +
               ". Launch it yourself.";
    case LaunchOutcome::StartedWithGame: return "Applied & launching the game through Reloaded-II...";
    case LaunchOutcome::StartedAlone: return "Applied. Opened Reloaded-II - press Launch there.";
    case LaunchOutcome::StartedUnregistered:
        return "Applied. Opened Reloaded-II without starting the game, as Reloaded-II does not know it yet: add the "
               "game there first, then press Launch.";
    case LaunchOutcome::NoProtontricks:
        return "Picks applied & saved. Protontricks is not installed, so start the game from Reloaded-II's desktop "
               "entry (on the Desktop or in the applications menu) and press Launch there.";
    }
    // Only for a value that no case above names: the apply itself still holds.
    return "Applied.";
}

std::string unsaved_selection_status(std::string_view error) {
    return "The selection could not be saved: " + std::string(error) +
           ". Make sure the mod folder can be written to; until then Vantrell forgets these picks when it closes.";
}

std::string apply_stopped_status(std::string_view what) {
    return "The apply stopped unexpectedly (" + std::string(what) + "). Apply again; if this keeps happening, show " +
           std::string(RUN_LOG_FILE_NAME) + " from the mod folder to whoever helps you.";
}

namespace {

std::string_view caller_name(ApplyCaller caller) {
    switch (caller) {
    case ApplyCaller::ApplyButton: return "Apply Picks";
    case ApplyCaller::ApplyAndRunButton: return "Apply & Run Game";
    case ApplyCaller::Headless: return "--apply";
    case ApplyCaller::Reapply: return "Apply after a game update";
    }
    return "Apply";
}

}  // namespace

// For example "Apply Picks: Nothing was applied.", so the log shows what started the apply as well
// as how it ended.
std::string apply_log_line(ApplyCaller caller, std::string_view status) {
    return std::string(caller_name(caller)) + ": " + std::string(status);
}

std::string exit_status_line(int status) { return "Exit status " + std::to_string(status); }

std::string record_unsaved_line(std::string_view error) {
    return "The record of the tables written could not be saved: " + std::string(error);
}

}  // namespace vantrell
