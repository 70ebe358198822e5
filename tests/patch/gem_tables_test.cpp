/*
 * Checks the gem tables that depend on the chosen picks and on whether one of them exceeds level
 * 15. Picks first go through grants_above_level_15; its answer is then passed by hand to the
 * builders, which do not work it out for the caller. Expected images start from the fixture or a
 * built-in table, receive the few edits a case calls for and are compared whole, so an unwanted
 * change elsewhere also fails.
 */
#include "patch_test_support.h"

#include "catalogue/sigil_catalogue.h"
#include "patch/gem_tables.h"

#include <climits>

namespace vantrell {
namespace {

using patch_test::fixture;

// Ids as they stand in gem.tbl, where a row has its sigil at offset 8 and a trait at offset 4.
// WAR_ELEMENTAL is the sigil of row 778 and IMMORTAL_SHELL_PLUS that of row 640, whose trait is
// CRABVESTMENT_LEFTOVER.
constexpr std::uint32_t ENMITY = 0x3F488339;
constexpr std::uint32_t WAR_ELEMENTAL = 0x2D85102A;
constexpr std::uint32_t IMMORTAL_SHELL_PLUS = 0x66CB28BA;
constexpr std::uint32_t CRABVESTMENT_LEFTOVER = 0x1B0D9897;

struct GemEdit {
    std::size_t row;
    std::size_t offset;
    std::uint32_t value;
};

// above_lv15 serves twice: as the answer expected from grants_above_level_15 and as the argument
// for build_gem_table.
struct GemCase {
    const char* name;
    std::vector<PatchPick> picks;
    bool above_lv15;
    std::vector<GemEdit> edits;  // besides the two byte-57 corrections
};

class GemTable : public ::testing::TestWithParam<GemCase> {};

TEST_P(GemTable, CarriesPinsAndFlagCorrections) {
    const GemCase& c = GetParam();
    ASSERT_EQ(grants_above_level_15(c.picks), c.above_lv15);

    Bytes expected = fixture()[TableId::Gem];
    // These two bytes are cleared in each case, even with no picks at all.
    expected[patch_test::field_at(TableId::Gem, 262, 57)] = 0;
    expected[patch_test::field_at(TableId::Gem, 640, 57)] = 0;
    // Offset 48 holds the class; byte 60 is cleared in rows of class 5 whether or not a pick names
    // them.
    if (c.above_lv15) {
        for (std::size_t r = 0; r < 1034; ++r)
            if (patch_test::field(expected, TableId::Gem, r, 48) == 5)
                expected[patch_test::field_at(TableId::Gem, r, 60)] = 0;
    }
    for (const GemEdit& e : c.edits) patch_test::set_field(expected, TableId::Gem, e.row, e.offset, e.value);

    const TableFile table = build_gem_table(fixture(), c.picks, c.above_lv15);
    EXPECT_EQ(table.id, TableId::Gem);
    EXPECT_SAME_IMAGE(table.image, expected);
}

// The first field of a pick tells a pin from a random trait, and only pins edit the table. A pin
// puts its trait at offset 4, and row 778 also needs 0xFFFFFFFF at offset 36. Row 640 already has
// that value there, so its case lists one edit. An id without a row is ignored, and of two pins
// for one sigil the later decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, GemTable,
    ::testing::Values(
        GemCase{"NoPicks", {}, false, {}},
        GemCase{"WarElementalPinnedToEnmity",
                {{true, ENMITY, WAR_ELEMENTAL, 15}},
                false,
                {{778, 4, ENMITY}, {778, 36, 0xFFFFFFFF}}},
        GemCase{"RandomWarElementalChangesNothing", {{false, ENMITY, WAR_ELEMENTAL, 15}}, false, {}},
        GemCase{"ImmortalShellWithoutItsLeftoverTrait",
                {{true, NONE_ID, IMMORTAL_SHELL_PLUS, 20}},
                true,
                {{640, 4, NONE_ID}}},
        GemCase{"ImmortalShellWithCrabvestmentReturns", {{false, NONE_ID, IMMORTAL_SHELL_PLUS, 20}}, true, {}},
        GemCase{"PinOfAnUnknownSigilChangesNothing", {{true, ENMITY, 0x12345678, 15}}, false, {}},
        GemCase{"LaterPinOfTheSameSigilWins",
                {{true, ENMITY, WAR_ELEMENTAL, 15}, {true, 0x318D12E9, WAR_ELEMENTAL, 15}},
                false,
                {{778, 4, 0x318D12E9}, {778, 36, 0xFFFFFFFF}}}),
    [](const ::testing::TestParamInfo<GemCase>& info) { return std::string(info.param.name); });

TEST(GemTable, ImmortalShellRowsReadAsDescribed) {
    const TableFile removed =
        build_gem_table(fixture(), std::vector<PatchPick>{{true, NONE_ID, IMMORTAL_SHELL_PLUS, 20}}, true);
    EXPECT_EQ(removed.read(640, U32Column{4}), NONE_ID);
    EXPECT_EQ(removed.read(640, ByteColumn{57}), 0);
    const TableFile kept =
        build_gem_table(fixture(), std::vector<PatchPick>{{false, NONE_ID, IMMORTAL_SHELL_PLUS, 20}}, true);
    // An unpinned pick leaves the trait from the base table in place.
    EXPECT_EQ(kept.read(640, U32Column{4}), CRABVESTMENT_LEFTOVER);
    // Byte 60 falls only in class 5; other classes keep theirs.
    std::size_t other_class_flags = 0;
    for (std::size_t r = 0; r < 1034; ++r) {
        if (kept.read(r, U32Column{48}) == 5)
            EXPECT_EQ(kept.read(r, ByteColumn{60}), 0) << r;
        else
            other_class_flags += kept.read(r, ByteColumn{60});
    }
    // Shows that the clearing did not spread: the base has byte 60 set in 1027 rows and 538 rows
    // of class 5, so at least 489 flags belong to other classes.
    EXPECT_GT(other_class_flags, 0u);
}

TEST(GrantsAboveLevel15, ComparesLevelsAsSignedNumbers) {
    struct Case {
        std::vector<std::int32_t> levels;
        bool above;
    };
    // Exactly 15 is not above, no picks means false, and one higher level is enough. Read as
    // unsigned, INT_MIN and -1 would be huge and wrongly count as above.
    const std::vector<Case> cases{
        {{}, false},          {{15, 0, 15}, false},   {{16}, true},
        {{15, 15, 20}, true}, {{INT_MIN, -1}, false}, {{0, INT_MAX}, true},
    };
    for (const Case& c : cases) {
        std::vector<PatchPick> picks;
        for (std::int32_t level : c.levels) picks.push_back({false, NONE_ID, 1, level});
        EXPECT_EQ(grants_above_level_15(picks), c.above) << ::testing::PrintToString(c.levels);
    }
}

TEST(GemRareTable, TopLevelOfClass5FollowsAboveLv15) {
    const auto vanilla = builtin_image(TableId::GemRare);
    const Bytes image(vanilla.begin(), vanilla.end());
    EXPECT_SAME_IMAGE(build_gem_rare_table(fixture(), false).image, image);

    Bytes expected = image;
    // The field at offset 64 is the table's last, which is why the final four bytes are checked as
    // 0x14, or 20, below.
    store_u32(expected, 64, 20);
    const Bytes raised = build_gem_rare_table(fixture(), true).image;
    EXPECT_SAME_IMAGE(raised, expected);
    EXPECT_EQ(Bytes(raised.end() - 4, raised.end()), (Bytes{0x14, 0, 0, 0}));
}

TEST(GemRareTable, LastFieldIsAlwaysSetByTheGenerator) {
    // A copy, so the 99 planted here does not reach the shared fixture. The result must be 15,
    // which shows that the field is not taken over from the base.
    BaseImages base = fixture();
    store_u32(base[TableId::GemRare], 64, 99);
    EXPECT_EQ(load_u32(build_gem_rare_table(base, false).image, 64), 15u);
}

TEST(GemMixSuccessTable, AboveLv15TakesAwayEverySecondChance) {
    const auto vanilla = builtin_image(TableId::GemMixSuccess);
    const Bytes image(vanilla.begin(), vanilla.end());
    EXPECT_SAME_IMAGE(build_gem_mix_success_table(fixture(), false).image, image);

    Bytes expected = image;
    // Offset 4 becomes zero in all 28 rows, while the rest of each row has to stay.
    for (std::size_t r = 0; r < 28; ++r) patch_test::set_field(expected, TableId::GemMixSuccess, r, 4, 0);
    EXPECT_SAME_IMAGE(build_gem_mix_success_table(fixture(), true).image, expected);
}

// Mixes two pins with the level 15 rule so that the repeated builds go through each kind of edit.
TEST(GemTables, EqualInputGivesEqualBytes) {
    const std::vector<PatchPick> picks{{true, ENMITY, WAR_ELEMENTAL, 15}, {true, NONE_ID, IMMORTAL_SHELL_PLUS, 20}};
    EXPECT_EQ(build_gem_table(fixture(), picks, true).image, build_gem_table(fixture(), picks, true).image);
}

}  // namespace
}  // namespace vantrell
