#pragma once
// The Reloaded-II and game paths: typed over or chosen with the file dialog.

#include "app/app_state.h"

#include <string_view>

namespace vantrell::ui {

#ifdef _WIN32
inline constexpr std::string_view NO_FILE_DIALOG_STATUS = "The file dialog could not be opened: type the path instead.";
#else
inline constexpr std::string_view NO_FILE_DIALOG_STATUS =
    "No file dialog is available: install zenity or kdialog, or type the path.";
#endif

void draw_paths_panel(AppState& state, UiAction& action);

}  // namespace vantrell::ui
