/*
 * Builds the texts about applying and removing the tables from results worked out elsewhere; it
 * decides nothing and keeps no state. A switch on the state or problem picks the sentence, and
 * details such as a version, a file name or the system's message are set into it. Each failure
 * text also says what the player can do next.
 */
#include "app/sentences_applied.h"

#include "app/sentences_game_data.h"
#include "app/sentences_traits.h"

namespace vantrell {

std::string refusal_text(const ApplyRefusal& refusal) {
    switch (refusal.kind) {
    case ApplyRefusal::Kind::NoPicks: return "Nothing to apply: there is no pick. Add at least one sigil.";
    case ApplyRefusal::Kind::EmptyPool:
        return "Nothing to apply: gacha mode is on and no sigil of the pool is checked. Check at least one sigil.";
    case ApplyRefusal::Kind::PoolsWithoutTrait: return blocked_pools_sentence(refusal.blocked_roll_types);
    case ApplyRefusal::Kind::TablesUnreadable:
        // No error here means that no read has failed yet, which is a different thing to tell than
        // a failed read.
        if (!refusal.tables_error) return "The game's tables have not been read yet.";
        return "Could not read the game's tables: " + game_data_sentence(*refusal.tables_error);
    }
    return {};
}

std::string applied_line(AppliedState state, const AppliedRecord* record, std::string_view now) {
    switch (state) {
    case AppliedState::NotApplied: return "Not applied yet.";
    case AppliedState::ChangedOutside: return "The mod's tables were changed outside Vantrell.";
    case AppliedState::GameChanged: return "The game changed since the last apply.";
    case AppliedState::ChangesNotApplied: return "Changes not applied yet.";
    case AppliedState::Applied: break;
    }
    // "2026-12-16 14:03:09": the time of day, and the day when it was not today.
    const std::string_view at = record ? std::string_view(record->applied_at) : std::string_view();
    // The time ends at character 16, so a shorter text, or no record at all, gets the sentence
    // without a time. This also keeps the substr calls below in range, as substr throws when it
    // starts past the end.
    if (at.size() < 16) return "Applied: the game gets these picks.";
    // From "2026-12-16 14:03:09" this takes "14:03"; the first ten characters, "2026-12-16", are
    // the day compared with `now`.
    const std::string time(at.substr(11, 5));
    if (now.substr(0, 10) == at.substr(0, 10)) return "Applied at " + time + ": the game gets these picks.";
    return "Applied on " + std::string(at.substr(0, 10)) + " at " + time + ": the game gets these picks.";
}

std::string reapplied_status(std::string_view old_version, std::string_view new_version) {
    std::string versions;
    // The versions are named only when both are known and differ. With either one empty, or the
    // same version on both sides, the sentence goes without the brackets.
    if (!old_version.empty() && !new_version.empty() && old_version != new_version) {
        versions = " (" + std::string(old_version) + " to " + std::string(new_version) + ")";
    }
    return "The game was updated" + versions +
           " since the last apply: your picks were applied again to its new tables.";
}

std::string removal_unrecorded_status(std::string_view error) {
    return "The game now uses its own tables, but Vantrell could not note that you removed them (" +
           std::string(error) +
           "), so its next start writes them again. Make sure the mod folder can be written to, then remove them "
           "again.";
}

std::string removal_failure_status(const platform::SwapResult& swap, std::string_view error_text) {
    using platform::SwapProblem;
    const std::string error(error_text);
    // Has to come before the switch: the sentences below end by saying that the tables are still
    // in place, which does not hold in this state, whatever the problem was.
    if (swap.set == platform::SetInPlace::AwaitingRecovery) {
        return "Could not remove the tables: " + error +
               ". For now the game uses its own, but Vantrell puts its tables back when it next starts: remove them "
               "again then.";
    }
    constexpr std::string_view UNCHANGED = "; Vantrell's tables are still in place, all eight unchanged.";
    switch (swap.problem) {
    case SwapProblem::InUse:
        return "Could not remove the tables: the game (or another program) has them open. Close the game, then "
               "remove them again" +
               std::string(UNCHANGED);
    case SwapProblem::ForeignEntry:
        return "Could not remove the tables: GBFR/data/system/table holds \"" + swap.entry +
               "\", which Vantrell did not write. Move it out of that folder, then remove them again" +
               std::string(UNCHANGED);
    default: break;
    }
    // Reached for the problems without a sentence of their own; the system's message then carries
    // the reason.
    return "Could not remove the tables: " + error + ". Make sure the mod folder can be written to, then try again" +
           std::string(UNCHANGED);
}

std::string removal_log_line(std::string_view status) {
    return std::string(REMOVE_TABLES_LABEL) + ": " + std::string(status);
}

}  // namespace vantrell
