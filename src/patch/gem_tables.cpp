/*
 * Builds the three sigil tables, each from its own copy of the base image, so the base can serve
 * again. Fields are changed in place and no row is added or removed. The builders do not look at
 * the picks' levels themselves: they take above_lv15 from the caller, who has to pass all three
 * the same value for the tables to agree.
 */
#include "patch/gem_tables.h"

#include <algorithm>
#include <array>

namespace vantrell {

namespace {

namespace gem = layout::gem;

constexpr std::uint32_t NO_ROLL = 0xFFFFFFFF;  // roll type -1: the second trait is not rolled
constexpr std::uint32_t TOP_CLASS = 5;

// Byte 57 is cleared for these two on every generation.
constexpr std::array<std::uint32_t, 2> FLAG_57_CLEARED{
    0xF2C84D4F,  // Natural Defenses
    0x66CB28BA,  // Immortal Shell+
};

constexpr std::int32_t LEVEL_15 = 15;
constexpr std::uint32_t ABOVE_LV15_TOP_LEVEL = 20;
constexpr std::uint32_t VANILLA_TOP_LEVEL = 15;

}  // namespace

bool grants_above_level_15(std::span<const PatchPick> picks) {
    return std::any_of(picks.begin(), picks.end(), [](const PatchPick& p) { return p.level > LEVEL_15; });
}

TableFile build_gem_table(const BaseImages& base, std::span<const PatchPick> picks, bool above_lv15) {
    TableFile table = TableFile::from_image(TableId::Gem, base[TableId::Gem]);
    const std::size_t rows = table.rows();
    for (std::size_t r = 0; r < rows; ++r) {
        const std::uint32_t sigil = table.read(r, gem::SIGIL_ID);
        if (std::find(FLAG_57_CLEARED.begin(), FLAG_57_CLEARED.end(), sigil) != FLAG_57_CLEARED.end()) {
            table.write(r, gem::FLAG_57, 0);
        }
        // Only class 5 is touched, the class whose highest level build_gem_rare_table raises to
        // 20.
        if (above_lv15 && table.read(r, gem::CLASS) == TOP_CLASS) table.write(r, gem::FLAG_60, 0);
    }
    for (const PatchPick& pick : picks) {
        // An unpinned pick leaves its row's second trait and roll type as in the base.
        if (!pick.pinned) continue;
        for (std::size_t r = 0; r < rows; ++r) {
            if (table.read(r, gem::SIGIL_ID) != pick.sigil_id) continue;
            table.write(r, gem::SECOND_TRAIT, pick.trait_id);
            table.write(r, gem::ROLL_TYPE, NO_ROLL);
            // A sigil has one row, so the first match ends the search; a sigil not in the table
            // changes nothing.
            break;
        }
    }
    return table;
}

TableFile build_gem_rare_table(const BaseImages& base, bool above_lv15) {
    TableFile table = TableFile::from_image(TableId::GemRare, base[TableId::GemRare]);
    // The last field of the file is the highest level of class 5.
    static_assert(layout::gem_rare::HIGHEST_LEVEL.offset + U32Column::WIDTH == layout::gem_rare::ROW_SIZE);
    // On a shorter image the subtraction below would reach into the header or wrap around.
    if (table.image.size() >= TABLE_HEADER_SIZE + U32Column::WIDTH) {
        store_u32(table.image, table.image.size() - U32Column::WIDTH,
                  above_lv15 ? ABOVE_LV15_TOP_LEVEL : VANILLA_TOP_LEVEL);
    }
    return table;
}

TableFile build_gem_mix_success_table(const BaseImages& base, bool above_lv15) {
    TableFile table = TableFile::from_image(TableId::GemMixSuccess, base[TableId::GemMixSuccess]);
    if (above_lv15) {
        // The first chance stays: key 44 goes from 5500 and 4500 to 5500 and 0.
        for (std::size_t r = 0; r < table.rows(); ++r) table.write(r, layout::gem_mix_success::SECOND_CHANCE, 0);
    }
    return table;
}

}  // namespace vantrell
