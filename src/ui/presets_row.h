#pragma once
// The row near the top of the page for presets and share codes: a combo of the presets that
// loads the one chosen, "Save as…", "Delete", "Copy code" and "Paste code", and the questions
// asked before a preset is replaced or deleted and before a pasted code is loaded.

#include "app/state.h"

namespace vantrell::ui {

// Records at most one action; the clipboard is read and written after the frame.
void draw_presets_row(AppState& state, UiAction& action);

}  // namespace vantrell::ui
