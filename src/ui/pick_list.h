#pragma once
// Exact mode: the add buttons and one card per pick, with the pick editor.

#include "app/state.h"

#include <string>
#include <string_view>

namespace vantrell::ui {

// "its pool": the one the card names below, filtered or not (a filter changes what it rolls).
inline constexpr std::string_view RANDOM_TRAIT_TEXT = "Random (rolls from its pool)";

// Edits in a pick's open editor change `wanted`, the selection the frame shows, and set `change`
// to InEditor; the page hands a change over as an action. The buttons record their actions.
void draw_pick_list(const AppState& state, Selection& wanted, SelectionChange& change, UiAction& action);

// After "Remove" or "Undo" from the keyboard: the focus goes to the Remove button of the card at
// this position once the picks have changed (the last card's when it is past the end).
void keep_focus_at_pick(std::size_t position);

// One line saying what the Transmarvel gives for a pick, e.g. "Aegis Lv15   +   Cascade Lv15".
std::string pick_summary(const Pick& pick);

}  // namespace vantrell::ui
