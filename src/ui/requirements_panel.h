#pragma once
// Whether the loader mod and its dependencies are installed, which game version was found, the
// loader's version and other mods that change the same tables, with a button to check again; and
// below it a warning card while the game's own tables cannot be read.

#include "app/state.h"

#include <string_view>

namespace vantrell::ui {

inline constexpr std::string_view GAME_TABLES_WARNING =
    "Nothing can be applied yet: Vantrell could not read the game's own tables.";

// Shown until the first check, which runs off the frame, comes back.
inline constexpr std::string_view CHECKING_TEXT = "Checking requirements...";

void draw_requirements_panel(AppState& state, UiAction& action);

}  // namespace vantrell::ui
