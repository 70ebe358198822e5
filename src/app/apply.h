#pragma once
// Applying the selection: read the game's tables, write the eight patched ones, save settings.

#include "catalogue/selection.h"
#include "gamedata/game_tables.h"
#include "loader/mod_paths.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

inline constexpr std::string_view APPLIED_STATUS =
    "Applied. Enable ONLY this mod in Reloaded-II, then (re)launch the game.";

struct ApplyError {
    enum class Kind { ReadTables, WriteTables };
    Kind kind = Kind::WriteTables;
    std::string text;  // the error in words, for the status line
};

struct ApplyResult {
    std::optional<ApplyError> error;          // none on success
    std::optional<std::size_t> lot_capacity;  // from the game's gacha_lot.tbl whenever it was read

    bool ok() const { return !error; }
};

// Reads the game's tables, writes the eight patched ones and, on success, saves the settings.
// Nothing at all is written when the game's tables cannot be read.
ApplyResult apply(const Selection& selection, const ModPaths& paths);

// Start-up: manifest when missing, and all eight tables when gacha_lot.tbl is missing and the
// game's tables could be read. Exclusions are not applied here; the next apply does that.
void first_run_setup(const Selection& selection, const ModPaths& paths, const BaseImagesResult& game_tables);

// The status line for a failed apply.
std::string apply_failure_status(const ApplyError& error, bool and_run);

}  // namespace vantrell
