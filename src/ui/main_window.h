#pragma once
// The window's single column and its panels, drawn every frame from the application state.

#include "app/state.h"

#include <cstddef>
#include <string>

namespace vantrell::ui {

// Draws one frame of the column down to the paths section; edits the state in place and records
// at most one action.
void draw_main_window(AppState& state, UiAction& action);

// The line saying whether the game gets the picks shown (or why nothing can be applied), the two
// apply buttons, then "Status:" and the status line, which continues on further lines from the
// left edge.
void draw_apply_and_status(AppState& state, UiAction& action);

// The preview card's sentence for n resolved picks.
std::string preview_text(std::size_t n, bool gacha_mode);

}  // namespace vantrell::ui
