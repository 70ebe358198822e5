#pragma once
// The game's own images of the eight tables every generation starts from. Five small ones are
// built into the program; gem.tbl, gacha_lot.tbl and skill_lot.tbl come from the player's game.

#include "patch/table_file.h"

#include <array>
#include <cstddef>
#include <span>

namespace vantrell {

struct BaseImages {
    std::array<Bytes, TABLE_COUNT> images;  // by TableId

    Bytes& operator[](TableId id) { return images[static_cast<std::size_t>(id)]; }
    const Bytes& operator[](TableId id) const { return images[static_cast<std::size_t>(id)]; }
};

// The built-in image of one of the five small tables (empty span for the three large ones).
std::span<const std::uint8_t> builtin_image(TableId id);

// The five built-in images plus the three supplied large ones.
BaseImages make_base_images(Bytes gem, Bytes gacha_lot, Bytes skill_lot);

}  // namespace vantrell
