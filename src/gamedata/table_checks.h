#pragma once
// Checks that a table read from the game is laid out the way the generators expect.

#include "patch/table_file.h"

#include <optional>
#include <span>
#include <string>

namespace vantrell {

// What is wrong with the image, or none when it can be used as the base of `id`. Checks the
// header (row count matching the size, four zero bytes) for every table, and for gem.tbl,
// gacha_lot.tbl and skill_lot.tbl the rows the generators look for. The answer is a clause about
// the table for the player's message ("its rows are 24 bytes, expected 28").
std::optional<std::string> layout_problem(TableId id, std::span<const std::uint8_t> image);

}  // namespace vantrell
