#pragma once
// Checks that a table read from the game is laid out the way the generators expect.

#include "patch/table_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vantrell {

// The class numbers gem.tbl's rows hold.
inline constexpr std::uint32_t GEM_LOWEST_CLASS = 1;
inline constexpr std::uint32_t GEM_HIGHEST_CLASS = 5;

// What is wrong with a table, and the fields of LayoutProblem each kind fills.
enum class LayoutFault : std::uint8_t {
    ShorterThanHeader,   // found: the table's size in bytes
    OtherRowSize,        // found: the row size its header's count gives; expected: the layout's
    NotWholeRows,        // found: the bytes after the header; expected: the layout's row size
    CountMismatch,       // found: the header's row count; expected: the rows the table holds
    ReservedNotZero,     // the four bytes after the row count
    GemClassOutOfRange,  // row; found: the class number in the class column
    GemSigilMissing,     // key: the sigil's id; name: the sigil's name
    LotGroupMissing,     // key: the Transmarvel's lot group
    RollGroupMismatch,   // key: the roll group; list: the trait list's number; expected: its trait count
};

struct LayoutProblem {
    LayoutFault fault = LayoutFault::ReservedNotZero;
    std::uint64_t found = 0;
    std::uint64_t expected = 0;
    std::uint64_t row = 0;
    std::uint32_t key = 0;
    std::uint32_t list = 0;
    std::string name{};

    bool operator==(const LayoutProblem&) const = default;
};

// What is wrong with the image, or none when it can be used as the base of `id`. Checks the
// header (row count matching the size, four zero bytes) for every table, and for gem.tbl,
// gacha_lot.tbl and skill_lot.tbl the rows the generators look for.
std::optional<LayoutProblem> layout_problem(TableId id, std::span<const std::uint8_t> image);

}  // namespace vantrell
