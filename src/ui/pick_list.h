#pragma once
// Exact mode: the add buttons and one card per pick, with the pick editor.

#include "app/state.h"

#include <string>
#include <string_view>

namespace vantrell::ui {

inline constexpr std::string_view RANDOM_TRAIT_TEXT = "Random (rolls from its normal pool)";

void draw_pick_list(AppState& state, UiAction& action);

// One line saying what the Transmarvel gives for a pick, e.g. "Aegis Lv15   +   Cascade Lv15".
std::string pick_summary(const Pick& pick);

}  // namespace vantrell::ui
