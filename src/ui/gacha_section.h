#pragma once
// Gacha mode: the pool of allowed sigils per group, the second-trait filter and their warnings.

#include "app/state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrell::ui {

// Edits `wanted`, the selection the frame shows; the page hands a change over as an action.
void draw_gacha_section(Selection& wanted);

// "No allowed 2nd trait left for: ..." for the roll types a filter leaves empty; empty when none.
std::string trait_warning(const std::vector<std::int32_t>& blocked_roll_types);

}  // namespace vantrell::ui
