#pragma once
// The window's single column and its panels, drawn every frame from the application state.

#include "app/app_state.h"

namespace vantrell::ui {

// Draws one frame of the column; edits the state in place and records at most one action.
void draw_main_window(AppState& state, UiAction& action);

}  // namespace vantrell::ui
