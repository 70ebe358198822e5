#pragma once
// The sentences about what the game gets: why a selection cannot be applied, the line that says
// whether the tables on disk are the picks shown, and what a start after a game update did.

#include "app/applied_state.h"
#include "app/apply_rule.h"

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

}  // namespace vantrell
