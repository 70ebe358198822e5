#pragma once
// The sentences about the requirements: the card's summary and findings as the player reads them
// (the loader mod and its dependencies, the game and its version, the loader's version, other
// mods that change the same tables), the re-check's status lines and the run log's lines. None of
// the findings stops an apply; they tell the player what will or will not reach the game.

#include "loader/game_version.h"
#include "loader/requirements.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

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

}  // namespace vantrell
