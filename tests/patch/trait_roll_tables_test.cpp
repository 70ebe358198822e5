/*
 * Checks how a trait mask turns into weights in skill_lot and skill_type_lot. Each case lists only
 * what should differ from the base tables; the test applies those edits to copies and compares
 * whole images, so a stray change elsewhere fails too. The mask has one entry per trait, and the
 * traits fall into lists 0 to 5 at indices 0-3, 4-24, 25-46, 47-54, 55-62 and 63-71. With a partly
 * filled mask, forbidden traits weigh 0 and a slot weighs as much as its list has allowed traits.
 */
#include "patch_test_support.h"

#include "catalogue/traits.h"
#include "patch/trait_roll_tables.h"

#include <optional>

namespace vantrell {
namespace {

using patch_test::fixture;

// Fills with the opposite state first, so indices not listed get the other one: mask_of({0}, 0)
// forbids trait 0 and allows the rest.
TraitMask mask_of(std::initializer_list<std::size_t> indices, std::uint8_t value) {
    TraitMask m;
    m.fill(value ? 0 : 1);
    for (std::size_t i : indices) m[i] = value;
    return m;
}
TraitMask only_allowed(std::initializer_list<std::size_t> indices) { return mask_of(indices, 1); }
TraitMask only_forbidden(std::initializer_list<std::size_t> indices) { return mask_of(indices, 0); }

// List 3 starts at 47 because lists 0 to 2 hold 4 + 21 + 22 traits before it.
TraitMask list_3_only() {
    TraitMask m{};
    for (std::size_t i = 47; i <= 54; ++i) m[i] = 1;
    return m;
}

// Set the weight of skill_lot rows first..last, or only of the one among them holding `trait`.
struct LotEdit {
    std::size_t first, last;
    std::optional<std::uint32_t> trait;
    std::uint32_t weight;
};

using SlotWeights = std::array<std::uint32_t, 6>;

struct RollCase {
    const char* name;
    TraitMask mask;
    std::vector<LotEdit> lot_edits;
    std::vector<std::pair<std::size_t, SlotWeights>> type_weights;  // skill_type_lot row -> slot weights
    // Roll types whose lists have no allowed trait between them, in table order.
    std::vector<std::int32_t> empty_pools;
};

class TraitRollTables : public ::testing::TestWithParam<RollCase> {};

TEST_P(TraitRollTables, WeighListsByAllowedTraitsAndTraitsByTheMask) {
    const RollCase& c = GetParam();
    Bytes lots = fixture()[TableId::SkillLot];
    // Edits run in order and later ones win, so a case can clear a range and then give one row in
    // it a weight.
    for (const LotEdit& e : c.lot_edits) {
        bool hit = false;
        for (std::size_t r = e.first; r <= e.last; ++r) {
            if (e.trait && patch_test::field(lots, TableId::SkillLot, r, 4) != *e.trait) continue;
            patch_test::set_field(lots, TableId::SkillLot, r, 8, e.weight);
            hit = true;
        }
        // An edit that matches nothing would quietly weaken the expectation, so a wrong range or
        // trait id ends the case here.
        ASSERT_TRUE(hit) << "edit of rows " << e.first << "-" << e.last << " matches no row";
    }
    const auto vanilla_types = builtin_image(TableId::SkillTypeLot);
    Bytes types(vanilla_types.begin(), vanilla_types.end());
    // The six weights are words at offsets 24 to 44. All are written, so slots without a list are
    // expected to hold 0.
    for (const auto& [row, weights] : c.type_weights)
        for (std::size_t slot = 0; slot < 6; ++slot)
            patch_test::set_field(types, TableId::SkillTypeLot, row, 24 + 4 * slot, weights[slot]);

    const auto [lot_table, type_table] = build_trait_roll_tables(fixture(), c.mask);
    EXPECT_EQ(lot_table.id, TableId::SkillLot);
    EXPECT_EQ(type_table.id, TableId::SkillTypeLot);
    EXPECT_SAME_IMAGE(lot_table.image, lots);
    EXPECT_SAME_IMAGE(type_table.image, types);
    EXPECT_EQ(pools_without_allowed_trait(c.mask), c.empty_pools);
}

// Trait ids as they stand at offset 4 of a skill_lot row. Edits search by id because a trait's
// place in its list need not match its row.
constexpr std::uint32_t ATK = 0x50079A1C;
constexpr std::uint32_t HP = 0xF372F096;
constexpr std::uint32_t DRAIN = 0x7CCFF74F;
constexpr std::uint32_t SUPPLEMENTARY_DMG = 0x57AB5B10;

// The filtered rows of skill_type_lot.tbl when every list has n0..n5 allowed traits.
std::vector<std::pair<std::size_t, SlotWeights>> filtered_rows(std::uint32_t n0, std::uint32_t n1, std::uint32_t n2,
                                                               std::uint32_t n3, std::uint32_t n4, std::uint32_t n5) {
    // Row 2 rolls from lists 3 and 4, hence n3 and n4. Rows whose lists lost nothing are rewritten
    // as well: with only trait 0 forbidden, row 2 still becomes 8 and 8.
    return {
        {2, {n3, n4, 0, 0, 0, 0}},    {4, {n1, n2, n3, n4, 0, 0}},    {5, {n2, n3, n4, 0, 0, 0}},
        {6, {n3, n4, 0, 0, 0, 0}},    {7, {n0, n1, n2, n4, 0, 0}},    {8, {n0, n1, n2, n3, 0, 0}},
        {9, {n0, n1, n2, n3, n4, 0}}, {10, {n0, n1, n2, n3, n4, n5}},
    };
}

// An all-zero mask is expected to leave both tables unchanged and report no empty pools, just like
// a full one. With only list 3 allowed, type 26 is empty because it rolls from lists 0, 1, 2 and
// 4. Trait 71 is in list 5, which only type 16 uses, so the other filtered types are empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraitRollTables,
    ::testing::Values(
        RollCase{"AllAllowed", all_traits_allowed(), {}, {}, {}}, RollCase{"NoneAllowed", TraitMask{}, {}, {}, {}},
        RollCase{"AtkForbidden", only_forbidden({0}), {{305, 308, ATK, 0}}, filtered_rows(3, 21, 22, 8, 8, 9), {}},
        // HP sits at row 306 though it is the third trait of its list.
        RollCase{"HpForbidden", only_forbidden({2}), {{305, 308, HP, 0}}, filtered_rows(3, 21, 22, 8, 8, 9), {}},
        // Drain is in both groups of list 3, at different rows.
        RollCase{"DrainForbidden",
                 only_forbidden({48}),
                 {{352, 359, DRAIN, 0}, {414, 421, DRAIN, 0}},
                 filtered_rows(4, 21, 22, 7, 8, 9),
                 {}},
        RollCase{"OnlyListThree",
                 list_3_only(),
                 {{305, 351, {}, 0}, {360, 367, {}, 0}, {422, 438, {}, 0}},
                 filtered_rows(0, 0, 0, 8, 0, 0),
                 {26}},
        RollCase{"OnlySupplementaryDmg",
                 only_allowed({71}),
                 {{305, 367, {}, 0}, {414, 438, {}, 0}, {430, 438, SUPPLEMENTARY_DMG, 1}},
                 filtered_rows(0, 0, 0, 0, 0, 1),
                 {4, 5, 6, 7, 26, 27, 15}}),
    [](const ::testing::TestParamInfo<RollCase>& info) { return std::string(info.param.name); });

TEST(FilteredRollTypes, EachWithItsListsInTableOrder) {
    // The game's skill_type_lot: the filtered types and the lists their slots roll from.
    const std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> expected{
        {4, {3, 4}},        {5, {1, 2, 3, 4}},  {6, {2, 3, 4}},        {7, {3, 4}},
        {26, {0, 1, 2, 4}}, {27, {0, 1, 2, 3}}, {15, {0, 1, 2, 3, 4}}, {16, {0, 1, 2, 3, 4, 5}},
    };
    // Flattened into pairs so that one comparison covers the types, their lists and the order of
    // both.
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> found;
    for (const FilteredRollType& type : filtered_roll_types()) found.emplace_back(type.roll_type, type.lists);
    EXPECT_EQ(found, expected);
}

TEST(CountAllowedPerList, SumsEachListsMaskEntries) {
    EXPECT_EQ(count_allowed_per_list(all_traits_allowed()), (std::array<unsigned, 6>{4, 21, 22, 8, 8, 9}));
    EXPECT_EQ(count_allowed_per_list(TraitMask{}), (std::array<unsigned, 6>{}));
    // These indices are the edges of the lists: 3 ends list 0, 4 and 24 bound list 1, and so on to
    // 71. A boundary off by one would move a count to the neighbouring list.
    EXPECT_EQ(count_allowed_per_list(only_allowed({3, 4, 24, 25, 46, 47, 54, 55, 62, 63, 71})),
              (std::array<unsigned, 6>{1, 2, 2, 2, 2, 2}));
}

TEST(TraitRollTables, EqualInputGivesEqualBytes) {
    // Forbids one trait in each of the six lists, so every list's count takes part.
    const TraitMask mask = only_forbidden({0, 12, 40, 50, 60, 70});
    const auto first = build_trait_roll_tables(fixture(), mask);
    const auto second = build_trait_roll_tables(fixture(), mask);
    EXPECT_EQ(first.first.image, second.first.image);
    EXPECT_EQ(first.second.image, second.second.image);
}

}  // namespace
}  // namespace vantrell
