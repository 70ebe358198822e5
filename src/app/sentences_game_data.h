#pragma once
// The sentences about the game's own tables: why they cannot be read and what to do, and what
// the layout check found wrong with one of them.

#include "gamedata/game_data_error.h"
#include "gamedata/table_checks.h"

#include <string>

namespace vantrell {

// A sentence for the player saying what happened and what to do.
std::string game_data_sentence(const GameDataError& error);

// A clause about the table for that sentence: "its rows are 24 bytes, expected 28".
std::string layout_clause(const LayoutProblem& problem);

}  // namespace vantrell
