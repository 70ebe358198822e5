/*
 * Checks the generated lot, rate and gacha tables, mostly as whole images. The expected bytes come
 * from editing copies of the base tables by the rules under test: pick number i goes into the i-th
 * Transmarvel row, unused rows lose their weight, and a group's rate follows from the picks it
 * received. Further tests shorten the lot image to see how capacity and placement react, and
 * repeat builds to compare their bytes.
 */
#include "patch_test_support.h"

#include "patch/gacha_tables.h"

#include <map>

namespace vantrell {
namespace {

using patch_test::fixture;
using patch_test::set_field;

// Byte offsets within a row: the first in the lot table, the other two in the rate table.
constexpr std::size_t LOT_WEIGHT = 16;
constexpr std::size_t RATE_WEIGHT = 8;
constexpr std::size_t RATE_FLAG = 12;

// Distinct sigil ids, levels cycling through the three the catalogue uses.
std::vector<PatchPick> make_picks(std::size_t count) {
    constexpr std::array<std::int32_t, 3> levels{15, 20, 0};
    std::vector<PatchPick> picks;
    for (std::size_t i = 0; i < count; ++i)
        picks.push_back({false, NONE_ID, 0x70000000U + static_cast<std::uint32_t>(i), levels[i % levels.size()]});
    return picks;
}

struct LotCase {
    const char* name;
    std::vector<PatchPick> picks;
    std::map<std::size_t, std::uint32_t> rate_weights;  // Transmarvel rate rows 21-29 not listed get 0
};

// Rate rows 21-29 once all 162 Transmarvel rows hold a pick: 5000 per row of the group.
const std::map<std::size_t, std::uint32_t> EVERY_ROW_FILLED{
    {21, 20000},  {22, 100000}, {23, 45000},  {24, 25000},  {25, 40000},
    {26, 140000}, {27, 140000}, {28, 140000}, {29, 160000},
};

class GachaLotTables : public ::testing::TestWithParam<LotCase> {};

// The whole of both tables is compared: placed rows, emptied rows, the nine rate rows and every
// row that must stay as the game has it.
TEST_P(GachaLotTables, PlacePicksInFileOrderAndWeighGroupsByTheirPicks) {
    const LotCase& c = GetParam();
    Bytes lots = fixture()[TableId::GachaLot];
    Bytes rates = fixture()[TableId::GachaRateGroup];

    const auto rows = patch_test::transmarvel_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i < c.picks.size()) {
            const PatchPick& p = c.picks[i];
            const std::uint32_t key = patch_test::field(lots, TableId::GachaLot, rows[i], 8);
            // The row keeps its own group key, while the other six fields are overwritten, so
            // nothing of the game's former entry remains.
            const std::uint32_t placed[] = {0, 0, key, p.sigil_id, 50, static_cast<std::uint32_t>(p.level), 0};
            for (std::size_t f = 0; f < 7; ++f) set_field(lots, TableId::GachaLot, rows[i], 4 * f, placed[f]);
        } else {
            // Only the weight goes; the row keeps its sigil and level.
            set_field(lots, TableId::GachaLot, rows[i], LOT_WEIGHT, 0);
        }
    }
    // All nine rate rows are rewritten, including those of groups without a pick, which end with
    // weight 0 and no flag.
    for (std::size_t r = 21; r <= 29; ++r) {
        const auto w = c.rate_weights.find(r);
        set_field(rates, TableId::GachaRateGroup, r, RATE_WEIGHT, w == c.rate_weights.end() ? 0 : w->second);
        set_field(rates, TableId::GachaRateGroup, r, RATE_FLAG, 0);
    }

    const auto [lot_table, rate_table] = build_gacha_lot_tables(fixture(), c.picks);
    EXPECT_EQ(lot_table.id, TableId::GachaLot);
    EXPECT_EQ(rate_table.id, TableId::GachaRateGroup);
    EXPECT_SAME_IMAGE(lot_table.image, lots);
    EXPECT_SAME_IMAGE(rate_table.image, rates);
}

// A group's rate is 5000 per pick placed in it. With 27 picks the first run, rows 652-677, takes
// 26 and gives rate row 29 a weight of 130000; the last pick lands in row 678, whose group is rate
// row 26, for 5000. The 163rd pick finds no row, so the result equals that of 162.
INSTANTIATE_TEST_SUITE_P(
    Cases, GachaLotTables,
    ::testing::Values(LotCase{"NoPicks", {}, {}},
                      LotCase{"OneFearlessSoul", {{false, NONE_ID, 0x52A6E299, 15}}, {{29, 5000}}},
                      LotCase{"TwentySevenSpillIntoTheSecondGroup", make_picks(27), {{29, 130000}, {26, 5000}}},
                      LotCase{"OneHundredSixtyTwoFillEveryRow", make_picks(162), EVERY_ROW_FILLED},
                      LotCase{"BeyondCapacityAreDropped", make_picks(163), EVERY_ROW_FILLED}),
    [](const ::testing::TestParamInfo<LotCase>& info) { return std::string(info.param.name); });

// The pick names the sigil and level that row 652 has in the base image, so placing it must
// reproduce that row exactly.
TEST(GachaLotTables, OnePickReadsAsTheGameRow) {
    const std::vector<PatchPick> picks{{false, NONE_ID, 0x52A6E299, 15}};
    const auto [lots, rates] = build_gacha_lot_tables(fixture(), picks);
    const std::vector<std::uint32_t> row_652{0x00000000, 0x00000000, 0x5AD4ADAD, 0x52A6E299, 0x00000032, 0x0000000F, 0};
    for (std::size_t f = 0; f < 7; ++f) EXPECT_EQ(lots.read(652, U32Column{4 * f}), row_652[f]) << 4 * f;
    EXPECT_EQ(rates.read(29, U32Column{RATE_WEIGHT}), 5000u);
    EXPECT_EQ(rates.read(23, U32Column{RATE_FLAG}), 0u) << "the game's flag 1 is cleared";
}

TEST(GachaLotTables, CapacityIsCountedFromTheSuppliedImage) {
    EXPECT_EQ(lot_capacity(fixture()[TableId::GachaLot]), 162u);
    Bytes first_700 = fixture()[TableId::GachaLot];
    first_700.resize(8 + 700 * 28);
    // The header's row count is cut along with the data so that the two agree.
    store_u32(first_700, 0, 700);
    // That is 26 rows of the first run, 652-677, and 22 of the second, 678-699.
    EXPECT_EQ(lot_capacity(first_700), 48u);  // rows 652-699
    // An image without even a header has capacity 0.
    EXPECT_EQ(lot_capacity(Bytes{}), 0u);
}

TEST(GachaLotTables, AShortImageIsPatchedOnlyWhereItHasRows) {
    BaseImages base = fixture();
    base[TableId::GachaLot].resize(8 + 660 * 28);  // header still claims 988 rows
    const auto [lots, rates] = build_gacha_lot_tables(base, make_picks(20));
    ASSERT_EQ(lots.image.size(), base[TableId::GachaLot].size());
    // Rows 652-659 are the Transmarvel rows left, so eight of the twenty picks fit and the eighth,
    // index 7, is in the last row.
    EXPECT_EQ(lots.read(659, U32Column{12}), 0x70000007u);
    // Counts the picks placed, not the twenty supplied.
    EXPECT_EQ(rates.read(29, U32Column{RATE_WEIGHT}), 8 * 5000u);
}

TEST(GachaTable, SigilOnlyGivesTheTransmarvelWholeToSigils) {
    const auto vanilla = builtin_image(TableId::Gacha);
    const Bytes image(vanilla.begin(), vanilla.end());
    EXPECT_SAME_IMAGE(build_gacha_table(fixture(), false).image, image);

    Bytes expected = image;
    const Bytes sigils_only{0x64, 0, 0, 0, 0, 0, 0, 0};
    // Only these eight bytes may differ from the built-in table.
    std::copy(sigils_only.begin(), sigils_only.end(), expected.begin() + 152);
    EXPECT_SAME_IMAGE(build_gacha_table(fixture(), true).image, expected);
}

TEST(GachaTables, EqualInputGivesEqualBytes) {
    const auto picks = make_picks(40);
    const auto first = build_gacha_lot_tables(fixture(), picks);
    const auto second = build_gacha_lot_tables(fixture(), picks);
    EXPECT_EQ(first.first.image, second.first.image);
    EXPECT_EQ(first.second.image, second.second.image);
    EXPECT_EQ(build_gacha_table(fixture(), true).image, build_gacha_table(fixture(), true).image);
}

}  // namespace
}  // namespace vantrell
