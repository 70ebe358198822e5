#pragma once
// The window's single column and its panels, drawn every frame from the application state.

#include "app/app_state.h"

#include <cstddef>
#include <string>

namespace vantrell::ui {

// Draws one frame of the column; edits the state in place and records at most one action.
void draw_main_window(AppState& state, UiAction& action);

// The preview card's sentence for n resolved picks.
std::string preview_text(std::size_t n, bool gacha_mode);

}  // namespace vantrell::ui
