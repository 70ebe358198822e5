#include "patch/gacha_tables.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vantrell {

const std::array<std::uint32_t, 9> TRANSMARVEL_LOT_GROUPS{
    0x81216A95, 0x9092654F, 0x1F44C95D, 0x6E52A69A, 0x36879ED7, 0xB3976B98, 0x090F0E91, 0xF527EF32, 0x5AD4ADAD,
};

namespace {

// The rate group of the Transmarvel's sigil roll, as gacha.tbl names it.
constexpr std::uint32_t TRANSMARVEL_RATE_GROUP = 0x27509C51;

namespace lot = layout::gacha_lot;
namespace rate = layout::gacha_rate_group;

// The Transmarvel's row of gacha.tbl.
constexpr std::size_t GACHA_TRANSMARVEL_ROW = 3;

// Every placed row has this weight, so the rows of one group are equally likely.
constexpr std::uint32_t PLACED_ROW_WEIGHT = 50;
// Rate weight per placed pick: a group's share grows with the picks it holds.
constexpr std::uint32_t RATE_WEIGHT_PER_PICK = 5000;

std::optional<std::size_t> transmarvel_group_slot(std::uint32_t key) {
    const auto it = std::find(TRANSMARVEL_LOT_GROUPS.begin(), TRANSMARVEL_LOT_GROUPS.end(), key);
    if (it == TRANSMARVEL_LOT_GROUPS.end()) return std::nullopt;
    return static_cast<std::size_t>(it - TRANSMARVEL_LOT_GROUPS.begin());
}

}  // namespace

std::size_t lot_capacity(std::span<const std::uint8_t> gacha_lot_image) {
    const TableView lots{TableId::GachaLot, gacha_lot_image};
    std::size_t capacity = 0;
    for (std::size_t r = 0; r < lots.rows(); ++r)
        if (transmarvel_group_slot(lots.read(r, lot::GROUP))) ++capacity;
    return capacity;
}

std::pair<TableFile, TableFile> build_gacha_lot_tables(const BaseImages& base, std::span<const PatchPick> picks) {
    TableFile lots = TableFile::from_image(TableId::GachaLot, base[TableId::GachaLot]);
    TableFile rates = TableFile::from_image(TableId::GachaRateGroup, base[TableId::GachaRateGroup]);

    // Picks go into the Transmarvel rows in file order, whichever group a row belongs to; the
    // rate weights below make every placed pick equally likely anyway.
    std::array<std::uint32_t, TRANSMARVEL_LOT_GROUPS.size()> placed{};
    auto next = picks.begin();
    for (std::size_t r = 0; r < lots.rows(); ++r) {
        const auto slot = transmarvel_group_slot(lots.read(r, lot::GROUP));
        if (!slot) continue;
        if (next == picks.end()) {
            lots.write(r, lot::WEIGHT, 0);
            continue;
        }
        lots.write(r, lot::EXTRA_1, 0);
        lots.write(r, lot::EXTRA_2, 0);
        lots.write(r, lot::ITEM, next->sigil_id);
        lots.write(r, lot::WEIGHT, PLACED_ROW_WEIGHT);
        lots.write(r, lot::LEVEL, static_cast<std::uint32_t>(next->level));
        lots.write(r, lot::FLAG, 0);
        ++placed[*slot];
        ++next;
    }

    for (std::size_t r = 0; r < rates.rows(); ++r) {
        if (rates.read(r, rate::RATE_GROUP) != TRANSMARVEL_RATE_GROUP) continue;
        const auto slot = transmarvel_group_slot(rates.read(r, rate::LOT_GROUP));
        if (!slot) continue;
        rates.write(r, rate::WEIGHT, placed[*slot] * RATE_WEIGHT_PER_PICK);
        rates.write(r, rate::FLAG, 0);
    }
    return {std::move(lots), std::move(rates)};
}

TableFile build_gacha_table(const BaseImages& base, bool sigil_only) {
    TableFile table = TableFile::from_image(TableId::Gacha, base[TableId::Gacha]);
    if (sigil_only && table.rows() > GACHA_TRANSMARVEL_ROW) {
        table.write(GACHA_TRANSMARVEL_ROW, layout::gacha::SHARE_1, 100);
        table.write(GACHA_TRANSMARVEL_ROW, layout::gacha::SHARE_2, 0);
    }
    return table;
}

}  // namespace vantrell
