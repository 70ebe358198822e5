#pragma once
// The requirements card's findings beyond the loader summary, as the player reads them: the
// game and its version, the loader's version, and other mods that change the same tables.
// None of them stops an apply; they tell the player what will or will not reach the game.

#include "loader/requirements.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrell {

enum class FindingTone : std::uint8_t {
    Good,     // as it should be
    Note,     // worth knowing, nothing to do
    Warning,  // the picks may not reach the game as chosen; the text says what to do
};

struct Finding {
    FindingTone tone = FindingTone::Note;
    std::string text;
};

// In card order: the game, the loader's version, then the conflicting mods and what to do.
std::vector<Finding> requirement_findings(const RequirementStatus& status);

// Whether any finding asks for the warning tone.
bool has_warning(const std::vector<Finding>& findings);

}  // namespace vantrell
