#pragma once
// The window's single column and its panels, drawn every frame from the application state.

#include "app/state.h"

#include <cstddef>
#include <string>

namespace vantrell::ui {

// Draws one frame of the column down to the paths section and records at most one action. The
// selection's widgets edit `wanted`, the selection the frame shows (a copy of the state's), and
// the rest of the frame shows it; the page hands a change over as an action, of the kind
// `change` says (InEditor when a pick's open editor made it).
void draw_main_window(AppState& state, Selection& wanted, SelectionChange& change, UiAction& action);

// The line saying whether the game gets the picks shown (or why nothing can be applied), the two
// apply buttons, then "Status:" and the status line, which continues on further lines from the
// left edge.
// `shown`: the selection the frame shows.
void draw_apply_and_status(AppState& state, const Selection& shown, UiAction& action);

// The preview card's sentence for n resolved picks.
std::string preview_text(std::size_t n, bool gacha_mode);

}  // namespace vantrell::ui
