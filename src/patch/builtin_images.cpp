/*
 * Holds the five small tables as constant data and hands them out by TableId. table_image turns
 * each list of 32-bit fields into the bytes of a table file, header included, while compiling, so
 * no image is built at run time. builtin_image returns a view of the finished bytes, and
 * make_base_images copies from it. The field lists have to follow the column offsets in
 * table_layout.h, because rows are later read and written by byte offset alone.
 */
#include "patch/base_images.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The five small tables exactly as the game ships them. They are written as 32-bit fields and
// turned into little-endian file images at compile time.

namespace vantrell {

namespace {

// The fields of whole rows of RowSize bytes, one after another; the row count comes from their number.
template <std::size_t RowSize, std::size_t N>
constexpr std::array<std::uint8_t, TABLE_HEADER_SIZE + 4 * N> table_image(const std::array<std::uint32_t, N>& fields) {
    // N is the declared length of the array, so a new row needs a larger count in the array's type
    // too. With 12-byte rows, 15 fields make 5 rows, while 14 would stop the build.
    static_assert(RowSize % 4 == 0 && N % (RowSize / 4) == 0, "the fields do not fill whole rows");
    constexpr auto rows = static_cast<std::uint32_t>(N / (RowSize / 4));
    std::array<std::uint8_t, TABLE_HEADER_SIZE + 4 * N> out{};
    // Shifting out one byte at a time fixes the order whatever the machine's own is: 0x9C84172A is
    // stored as 2A 17 84 9C, which load_u32 turns back into the same number.
    auto put = [&out](std::size_t at, std::uint32_t v) {
        for (std::size_t b = 0; b < 4; ++b) out[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
    };
    // TableView::rows reads this count back, so it has to match the rows that follow.
    put(0, rows);
    put(4, 0);
    // Field k of row r has index r * (RowSize / 4) + k and so lands at 8 + r * RowSize + 4 * k,
    // the place TableView and TableFile compute for it.
    for (std::size_t i = 0; i < N; ++i) put(TABLE_HEADER_SIZE + 4 * i, fields[i]);
    return out;
}

// share 1, share 2, id, id, rate group 1, rate group 2, id, row number, four further values
constexpr std::array<std::uint32_t, 4 * 12> GACHA_FIELDS{
    100, 0,  0x9C84172A, 0xED15A9E5, 0x489B6160, 0x887AE0B0, 0x887AE0B0, 0, 5,  0,   1,  0x00109002,
    95,  5,  0xC38475A0, 0xFA08CE85, 0xB209049D, 0xBBAEDB0D, 0x47B36B5E, 1, 10, 0,   5,  0x0010A002,
    80,  20, 0x9BA09597, 0x2EB7D9FD, 0x57AB19DE, 0xB845CAC6, 0x47B36B5E, 2, 25, 0,   15, 0x0010A031,
    75,  25, 0xFA21E311, 0x79243009, 0x27509C51, 0x67716D8A, 0x3DEB6736, 3, 0,  150, 0,  0x00407101,
};

// rate group, lot group, weight, flag
constexpr std::array<std::uint32_t, 48 * 4> GACHA_RATE_GROUP_FIELDS{
    0x489B6160, 0xC9020412, 6400, 0, 0x489B6160, 0xA05CB50D, 2900, 0, 0x489B6160, 0x7D5CC8F6, 700,  1,
    0xB209049D, 0x9B2691EF, 4500, 0, 0xB209049D, 0x0ECF6656, 1000, 0, 0xB209049D, 0xBC0C4B16, 3000, 0,
    0xB209049D, 0x09F1C3C0, 1500, 1, 0x57AB19DE, 0x887AE0B0, 0,    0, 0x57AB19DE, 0x700200C0, 1000, 0,
    0x57AB19DE, 0x81599DB2, 6400, 0, 0x57AB19DE, 0x07F595BE, 500,  1, 0x57AB19DE, 0x4756D3C7, 100,  0,
    0x57AB19DE, 0x81216A95, 200,  0, 0x57AB19DE, 0x9092654F, 1320, 0, 0x57AB19DE, 0x1F44C95D, 20,   1,
    0x57AB19DE, 0x6E52A69A, 100,  0, 0x57AB19DE, 0x36879ED7, 80,   0, 0x57AB19DE, 0xB3976B98, 100,  0,
    0x57AB19DE, 0x090F0E91, 100,  0, 0x57AB19DE, 0xF527EF32, 30,   0, 0x57AB19DE, 0x5AD4ADAD, 50,   0,
    0x27509C51, 0x81216A95, 640,  0, 0x27509C51, 0x9092654F, 4940, 0, 0x27509C51, 0x1F44C95D, 20,   1,
    0x27509C51, 0x6E52A69A, 420,  0, 0x27509C51, 0x36879ED7, 280,  0, 0x27509C51, 0xB3976B98, 1000, 0,
    0x27509C51, 0x090F0E91, 1000, 0, 0x27509C51, 0xF527EF32, 1000, 0, 0x27509C51, 0x5AD4ADAD, 700,  1,
    0x52ECF9EB, 0x0ECF6656, 4000, 0, 0x52ECF9EB, 0xBC0C4B16, 3000, 0, 0x52ECF9EB, 0x4CC8559A, 2000, 0,
    0x52ECF9EB, 0xC421EB75, 1000, 1, 0xBBAEDB0D, 0x6821A82B, 5000, 0, 0xBBAEDB0D, 0x55643F36, 3000, 0,
    0xBBAEDB0D, 0xFEC9B593, 1500, 0, 0xBBAEDB0D, 0xC783C99E, 500,  1, 0xB845CAC6, 0xFEC9B593, 5000, 0,
    0xB845CAC6, 0x1E18D9E1, 3000, 0, 0xB845CAC6, 0x8C08123E, 1500, 0, 0xB845CAC6, 0xF8CCA57D, 500,  1,
    0x67716D8A, 0xFB27D2E3, 7490, 0, 0x67716D8A, 0xD2CCD4EC, 2500, 0, 0x67716D8A, 0xBD1CBF1C, 10,   1,
    0x7F3464CB, 0x1E18D9E1, 6500, 0, 0x7F3464CB, 0x8C08123E, 3000, 0, 0x7F3464CB, 0xF8CCA57D, 500,  1,
};

// six roll-group keys, six weights, roll type
constexpr std::array<std::uint32_t, 21 * 13> SKILL_TYPE_LOT_FIELDS{
    0xA7D87519, 0xD159F163, 0xED723E06, 0x5B7C309C, 0x887AE0B0, 0x887AE0B0, 25, 25, 25, 25, 0,  0,  2,
    0xD159F163, 0xED723E06, 0x5B7C309C, 0x887AE0B0, 0x887AE0B0, 0x887AE0B0, 33, 33, 34, 0,  0,  0,  3,
    0xED723E06, 0x5B7C309C, 0x887AE0B0, 0x887AE0B0, 0x887AE0B0, 0x887AE0B0, 50, 50, 0,  0,  0,  0,  4,
    0x941AD647, 0xA7D87519, 0xD159F163, 0xED723E06, 0x5B7C309C, 0x887AE0B0, 20, 20, 20, 20, 20, 0,  14,
    0xF865A223, 0x8F952AC1, 0x46D6DFDE, 0xD4078C7D, 0x887AE0B0, 0x887AE0B0, 25, 25, 25, 25, 0,  0,  5,
    0x8F952AC1, 0x46D6DFDE, 0xD4078C7D, 0x887AE0B0, 0x887AE0B0, 0x887AE0B0, 33, 33, 34, 0,  0,  0,  6,
    0x46D6DFDE, 0xD4078C7D, 0x887AE0B0, 0x887AE0B0, 0x887AE0B0, 0x887AE0B0, 50, 50, 0,  0,  0,  0,  7,
    0x4CE7152C, 0xF865A223, 0x8F952AC1, 0xD4078C7D, 0x887AE0B0, 0x887AE0B0, 25, 25, 25, 25, 0,  0,  26,
    0x4CE7152C, 0xF865A223, 0x8F952AC1, 0x46D6DFDE, 0x887AE0B0, 0x887AE0B0, 25, 25, 25, 25, 0,  0,  27,
    0x4CE7152C, 0xF865A223, 0x8F952AC1, 0x46D6DFDE, 0xD4078C7D, 0x887AE0B0, 20, 20, 20, 20, 20, 0,  15,
    0x4CE7152C, 0xF865A223, 0x8F952AC1, 0x46D6DFDE, 0xD4078C7D, 0xA2C50078, 20, 20, 20, 20, 20, 20, 16,
    0x72BE56B2, 0x7A575452, 0xD79633F9, 0xC6EEE700, 0xF7F7B1F4, 0x887AE0B0, 20, 20, 20, 20, 20, 0,  17,
    0x08D3D851, 0xBC46BEFD, 0xD75D47DE, 0x16F4F7E0, 0x5ACE4E16, 0x887AE0B0, 20, 20, 20, 20, 20, 0,  18,
    0x517A76BA, 0x918DFEAB, 0x2BD5B059, 0x01FA160D, 0xCEF8401E, 0x887AE0B0, 20, 20, 20, 20, 20, 0,  19,
    0x71D306E5, 0xD3E3C0BB, 0x9C5D1F54, 0xE373EF53, 0xDDF14C8E, 0x887AE0B0, 20, 20, 20, 20, 20, 0,  20,
    0xF44FF53C, 0xF8ABBFDF, 0x2DE249DF, 0xAAA174EF, 0x1D944263, 0x887AE0B0, 20, 20, 20, 20, 20, 0,  21,
    0x72BE56B2, 0x7A575452, 0xD79633F9, 0x887AE0B0, 0x887AE0B0, 0x887AE0B0, 40, 30, 30, 0,  0,  0,  8,
    0x72BE56B2, 0x7A575452, 0xD79633F9, 0xC6EEE700, 0xF7F7B1F4, 0xA2C50078, 20, 20, 20, 20, 20, 20, 22,
    0x08D3D851, 0xBC46BEFD, 0xD75D47DE, 0x16F4F7E0, 0x5ACE4E16, 0xA2C50078, 20, 20, 20, 20, 20, 20, 23,
    0x517A76BA, 0x918DFEAB, 0x2BD5B059, 0x01FA160D, 0xCEF8401E, 0xA2C50078, 20, 20, 20, 20, 20, 20, 24,
    0x71D306E5, 0xD3E3C0BB, 0x9C5D1F54, 0xE373EF53, 0xDDF14C8E, 0xA2C50078, 20, 20, 20, 20, 20, 20, 25,
};

// class, lowest level, highest level
constexpr std::array<std::uint32_t, 5 * 3> GEM_RARE_FIELDS{
    1, 1, 1, 2, 2, 3, 3, 4, 6, 4, 7, 10, 5, 11, 15,
};

// first chance, second chance, key
constexpr std::array<std::uint32_t, 28 * 3> GEM_MIX_SUCCESS_FIELDS{
    0,    0,    33, 0,    0,    34, 0,    0,    35, 0,    0,    36, 0,    0,    37, 0,    0,    38, 0,    0,    39,
    0,    0,    40, 0,    0,    41, 0,    0,    42, 0,    0,    43, 5500, 4500, 44, 0,    0,    45, 5200, 4800, 46,
    0,    0,    47, 4900, 5100, 48, 0,    0,    49, 4600, 5400, 50, 0,    0,    51, 4300, 5700, 52, 0,    0,    53,
    4000, 6000, 54, 0,    0,    55, 3000, 7000, 56, 0,    0,    57, 2500, 7500, 58, 0,    0,    59, 1500, 8500, 60,
};

// The row size is given and the field count deduced: 48 fields at 12 a row make 4 rows and 200
// bytes. Row order matters here, as build_gacha_table changes row 3 by its position; its first
// share, 75, is at byte 8 + 3 * 48 = 152.
constexpr auto GACHA_IMAGE = table_image<layout::gacha::ROW_SIZE>(GACHA_FIELDS);
// 192 fields make 48 rows. build_gacha_lot_tables finds the rows it reweights by both keys, so
// their order is free. Both are needed: the nine lot groups under 0x27509C51 also appear under
// 0x57AB19DE, whose rows must keep their weights.
constexpr auto GACHA_RATE_GROUP_IMAGE = table_image<layout::gacha_rate_group::ROW_SIZE>(GACHA_RATE_GROUP_FIELDS);
// 273 fields make 21 rows of 13. Slots holding 0x887AE0B0 have weight 0. The weights of a row need
// not add up to 100: rows that use all six slots have 20 in each, 120 together.
constexpr auto SKILL_TYPE_LOT_IMAGE = table_image<layout::skill_type_lot::ROW_SIZE>(SKILL_TYPE_LOT_FIELDS);
// Class 5 has to stay the last row, since build_gem_rare_table overwrites the last four bytes of
// the image: byte 64 of 68, where the 15 is.
constexpr auto GEM_RARE_IMAGE = table_image<layout::gem_rare::ROW_SIZE>(GEM_RARE_FIELDS);
// 84 fields make 28 rows, with keys 33 to 60. Where the two chances are not both 0 they add up to
// 10000, as in 5500 and 4500 for key 44.
constexpr auto GEM_MIX_SUCCESS_IMAGE = table_image<layout::gem_mix_success::ROW_SIZE>(GEM_MIX_SUCCESS_FIELDS);

}  // namespace

// The span owns nothing. It points at constants that last as long as the program, so it may be
// kept, but changes need a copy.
std::span<const std::uint8_t> builtin_image(TableId id) {
    switch (id) {
    case TableId::Gacha: return GACHA_IMAGE;
    case TableId::GachaRateGroup: return GACHA_RATE_GROUP_IMAGE;
    case TableId::SkillTypeLot: return SKILL_TYPE_LOT_IMAGE;
    case TableId::GemRare: return GEM_RARE_IMAGE;
    case TableId::GemMixSuccess: return GEM_MIX_SUCCESS_IMAGE;
    // These are named instead of left to a default, so a compiler that checks switches over enums
    // can point out a TableId added later.
    case TableId::Gem:
    case TableId::GachaLot:
    case TableId::SkillLot: break;
    }
    // Copying this empty span gives an empty image, which make_base_images replaces with the
    // supplied one.
    return {};
}

}  // namespace vantrell
