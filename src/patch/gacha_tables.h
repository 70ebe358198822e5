#pragma once
// gacha_lot.tbl, gacha_rate_group.tbl and gacha.tbl: what the Transmarvel hands out.

#include "patch/base_images.h"
#include "patch/patch_input.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace vantrell {

// The Transmarvel's nine sigil lot groups, in the order its rate group names them.
extern const std::array<std::uint32_t, 9> TRANSMARVEL_LOT_GROUPS;

// Rows of a gacha_lot image that belong to the Transmarvel's lot groups: how many picks fit.
std::size_t lot_capacity(std::span<const std::uint8_t> gacha_lot_image);

// (gacha_lot.tbl, gacha_rate_group.tbl)
std::pair<TableFile, TableFile> build_gacha_lot_tables(const BaseImages& base, std::span<const PatchPick> picks);

TableFile build_gacha_table(const BaseImages& base, bool sigil_only);

}  // namespace vantrell
