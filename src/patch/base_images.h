#pragma once
// The game's own images of the eight tables every generation starts from. Five small ones are
// built into the program; gem.tbl, gacha_lot.tbl and skill_lot.tbl come from the player's game.

#include "patch/table_file.h"

#include <span>

namespace vantrell {

struct BaseImages {
    Bytes gem;
    Bytes gacha;
    Bytes gacha_lot;
    Bytes gacha_rate_group;
    Bytes skill_lot;
    Bytes skill_type_lot;
    Bytes gem_rare;
    Bytes gem_mix_success;

    const Bytes& image(TableId id) const;
};

// The built-in image of one of the five small tables (empty span for the three large ones).
std::span<const std::uint8_t> builtin_image(TableId id);

// The five built-in images plus the three supplied large ones.
BaseImages make_base_images(Bytes gem, Bytes gacha_lot, Bytes skill_lot);

}  // namespace vantrell
