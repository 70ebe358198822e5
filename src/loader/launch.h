#pragma once
// Starting the game through Reloaded-II after an apply.

#include "loader/mod_paths.h"

#include <string>

namespace vantrell {

// Starts Reloaded-II (with --launch and the game path when the game exists) and returns the
// status line text.
std::string start_reloaded(const ModPaths& paths);

}  // namespace vantrell
