#include "app/sentences_applied.h"

#include "catalogue/traits.h"

namespace vantrell {

std::string refusal_text(const ApplyRefusal& refusal) {
    switch (refusal.kind) {
    case ApplyRefusal::Kind::NoPicks: return "Nothing to apply: there is no pick. Add at least one sigil.";
    case ApplyRefusal::Kind::EmptyPool:
        return "Nothing to apply: gacha mode is on and no sigil of the pool is checked. Check at least one sigil.";
    case ApplyRefusal::Kind::PoolsWithoutTrait: {
        std::string names;
        for (const std::int32_t roll_type : refusal.blocked_roll_types) {
            if (!names.empty()) names += ", ";
            names += pool_name(roll_type);
        }
        return "No allowed 2nd trait left for: " + names + ". Allow at least one trait from each affected pool.";
    }
    case ApplyRefusal::Kind::TablesUnreadable: return "Could not read the game's tables: " + refusal.tables_error;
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
    if (at.size() < 16) return "Applied: the game gets these picks.";
    const std::string time(at.substr(11, 5));
    if (now.substr(0, 10) == at.substr(0, 10)) return "Applied at " + time + ": the game gets these picks.";
    return "Applied on " + std::string(at.substr(0, 10)) + " at " + time + ": the game gets these picks.";
}

std::string reapplied_status(std::string_view old_version, std::string_view new_version) {
    std::string versions;
    if (!old_version.empty() && !new_version.empty() && old_version != new_version) {
        versions = " (" + std::string(old_version) + " to " + std::string(new_version) + ")";
    }
    return "The game was updated" + versions +
           " since the last apply: your picks were applied again to its new tables.";
}

}  // namespace vantrell
