#pragma once
// Whether the loader mod and its dependencies are installed, with a button to check again.

#include "app/app_state.h"

namespace vantrell::ui {

void draw_requirements_panel(AppState& state, UiAction& action);

}  // namespace vantrell::ui
