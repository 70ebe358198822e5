#pragma once
// Applying the selection: read the game's tables, write the eight patched ones, save settings.

#include "catalogue/selection.h"
#include "loader/mod_paths.h"

#include <optional>
#include <string>

namespace vantrell {

struct ApplyError {
    enum class Kind { ReadTables, WriteTables };
    Kind kind = Kind::WriteTables;
    std::string text;  // the error in words, for the status line
};

std::optional<ApplyError> apply(const Selection& selection, const ModPaths& paths);

// Start-up: manifest when missing, and all eight tables when gacha_lot.tbl is missing.
void first_run_setup(const Selection& selection, const ModPaths& paths);

// The status line for a failed apply.
std::string apply_failure_status(const ApplyError& error, bool and_run);

}  // namespace vantrell
