#pragma once
// Gacha mode: the pool of allowed sigils per group, the second-trait filter and their warnings.

#include "app/state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrell::ui {

void draw_gacha_section(AppState& state, UiAction& action);

// "No allowed 2nd trait left for: ..." for the roll types a filter leaves empty; empty when none.
std::string trait_warning(const std::vector<std::int32_t>& blocked_roll_types);

}  // namespace vantrell::ui
