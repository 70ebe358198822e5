#pragma once
// The sentences about Reloaded-II's own folders: which Apps and Mods folders were read, and why
// those (portable, as its settings name them, or the default beside Reloaded-II.exe).

#include "loader/reloaded_setup.h"

#include <string>

namespace vantrell {

// One line for the paths section and the run log:
// "Reloaded-II folders used: portable Reloaded-II: its own Apps and Mods folders, <apps> and <mods>."
std::string reloaded_folders_text(const ReloadedFolders& folders);

}  // namespace vantrell
