#pragma once
// The Reloaded-II and game paths: typed over or chosen with the file dialog.

#include "app/state.h"

#include <string_view>

namespace vantrell::ui {

// Vantrell makes its tables from the game's own files, so it needs the game path; discovery finds
// it for players whose game is registered in Reloaded-II or installed through Steam.
inline constexpr std::string_view PATHS_HINT =
    "The game path is found through Reloaded-II or Steam. Set it by hand only when the game lives elsewhere: Vantrell "
    "makes "
    "its tables from the game's own files, so nothing can be applied without it.";

void draw_paths_panel(AppState& state, UiAction& action);

// "Remove Vantrell's tables", enabled while tables of an earlier apply are in place and no apply
// or removal runs. Drawn in the paths section and on the card about game tables of an unknown
// layout; the card draws it under an ID of its own.
void remove_tables_button(const AppState& state, UiAction& action);

}  // namespace vantrell::ui
