#pragma once
// How the game lays out the eight tables: the header, each table's row size and the columns the
// program reads or writes (offset and width), with the keys rows are found by. The generators and
// the checks of the game's own tables both take them from here.

#include <cstddef>

namespace vantrell {

// Every table starts with its row count (32-bit) and four zero bytes; the rows follow.
inline constexpr std::size_t TABLE_HEADER_SIZE = 8;

// A column of unsigned 32-bit little-endian values at `offset` in every row.
struct U32Column {
    std::size_t offset = 0;
    static constexpr std::size_t WIDTH = 4;
};

// A column of single bytes at `offset` in every row.
struct ByteColumn {
    std::size_t offset = 0;
    static constexpr std::size_t WIDTH = 1;
};

template <typename Column>
constexpr bool fits(Column column, std::size_t row_size) {
    return column.offset + Column::WIDTH <= row_size;
}

namespace layout {

// gem.tbl: one row per sigil item.
namespace gem {
inline constexpr std::size_t ROW_SIZE = 64;
inline constexpr U32Column SECOND_TRAIT{4};  // trait id, or the none id
inline constexpr U32Column SIGIL_ID{8};      // key: one row per sigil
inline constexpr U32Column ROLL_TYPE{36};    // signed roll type of the second trait; -1 when none is rolled
inline constexpr U32Column CLASS{48};        // 1 to 5
inline constexpr ByteColumn FLAG_57{57};
inline constexpr ByteColumn FLAG_60{60};  // azurite upgrades
}  // namespace gem

// gacha.tbl: one row per kind of draw, split between two rate groups.
namespace gacha {
inline constexpr std::size_t ROW_SIZE = 48;
inline constexpr U32Column SHARE_1{0};  // percent of the first rate group
inline constexpr U32Column SHARE_2{4};  // percent of the second rate group
}  // namespace gacha

// gacha_lot.tbl: the items a lot group hands out, one row each.
namespace gacha_lot {
inline constexpr std::size_t ROW_SIZE = 28;
inline constexpr U32Column EXTRA_1{0};
inline constexpr U32Column EXTRA_2{4};
inline constexpr U32Column GROUP{8};  // key: the lot group the row belongs to
inline constexpr U32Column ITEM{12};  // sigil id
inline constexpr U32Column WEIGHT{16};
inline constexpr U32Column LEVEL{20};
inline constexpr U32Column FLAG{24};  // the column Endless Ragnarok added
}  // namespace gacha_lot

// gacha_rate_group.tbl: how a rate group chooses among its lot groups.
namespace gacha_rate_group {
inline constexpr std::size_t ROW_SIZE = 16;
inline constexpr U32Column RATE_GROUP{0};  // key, as gacha.tbl names it
inline constexpr U32Column LOT_GROUP{4};   // key of a group of gacha_lot.tbl rows
inline constexpr U32Column WEIGHT{8};
inline constexpr U32Column FLAG{12};
}  // namespace gacha_rate_group

// skill_lot.tbl: the traits of each roll group, one row each.
namespace skill_lot {
inline constexpr std::size_t ROW_SIZE = 12;
inline constexpr U32Column GROUP{0};  // key: the roll group the row belongs to
inline constexpr U32Column TRAIT{4};
inline constexpr U32Column WEIGHT{8};
}  // namespace skill_lot

// skill_type_lot.tbl: how a roll type chooses among up to six roll groups.
namespace skill_type_lot {
inline constexpr std::size_t ROW_SIZE = 52;
inline constexpr std::size_t SLOTS = 6;
constexpr U32Column slot_group(std::size_t slot) { return {4 * slot}; }  // roll group key, or the none id
constexpr U32Column slot_weight(std::size_t slot) { return {24 + 4 * slot}; }
inline constexpr U32Column ROLL_TYPE{48};  // key, signed
}  // namespace skill_type_lot

// gem_rare.tbl: the level range of each sigil class.
namespace gem_rare {
inline constexpr std::size_t ROW_SIZE = 12;
inline constexpr U32Column CLASS{0};  // key
inline constexpr U32Column LOWEST_LEVEL{4};
inline constexpr U32Column HIGHEST_LEVEL{8};
}  // namespace gem_rare

// gem_mix_success.tbl: the outcome chances of Sigil Synthesis.
namespace gem_mix_success {
inline constexpr std::size_t ROW_SIZE = 12;
inline constexpr U32Column FIRST_CHANCE{0};
inline constexpr U32Column SECOND_CHANCE{4};
inline constexpr U32Column KEY{8};
}  // namespace gem_mix_success

// Every column lies inside its row, and the last gacha_lot column ends it.
static_assert(fits(gem::SECOND_TRAIT, gem::ROW_SIZE) && fits(gem::SIGIL_ID, gem::ROW_SIZE) &&
              fits(gem::ROLL_TYPE, gem::ROW_SIZE) && fits(gem::CLASS, gem::ROW_SIZE) &&
              fits(gem::FLAG_57, gem::ROW_SIZE) && fits(gem::FLAG_60, gem::ROW_SIZE));
static_assert(fits(gacha::SHARE_1, gacha::ROW_SIZE) && fits(gacha::SHARE_2, gacha::ROW_SIZE));
static_assert(fits(gacha_lot::FLAG, gacha_lot::ROW_SIZE) && gacha_lot::FLAG.offset + 4 == gacha_lot::ROW_SIZE);
static_assert(fits(gacha_rate_group::FLAG, gacha_rate_group::ROW_SIZE));
static_assert(fits(skill_lot::WEIGHT, skill_lot::ROW_SIZE));
static_assert(skill_type_lot::slot_group(skill_type_lot::SLOTS - 1).offset < skill_type_lot::slot_weight(0).offset &&
              skill_type_lot::slot_weight(skill_type_lot::SLOTS - 1).offset < skill_type_lot::ROLL_TYPE.offset &&
              fits(skill_type_lot::ROLL_TYPE, skill_type_lot::ROW_SIZE));
static_assert(fits(gem_rare::HIGHEST_LEVEL, gem_rare::ROW_SIZE));
static_assert(fits(gem_mix_success::KEY, gem_mix_success::ROW_SIZE));

}  // namespace layout

}  // namespace vantrell
