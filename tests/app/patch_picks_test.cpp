// The selection turned into the table writer's picks and mask.

#include "app/apply.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vantrell {
namespace {

// This one is a sigil id, shared by catalogue entries 15 and 16; the two below are trait ids,
// expected where a pick is pinned.
constexpr std::uint32_t IMMORTAL_SHELL_PLUS_ID = 0x66CB28BA;
constexpr std::uint32_t CASCADE_ID = 0x05F2ECDC;
constexpr std::uint32_t ATK_ID = 0x50079A1C;

struct ResolveCase {
    const char* what;
    // Each pick is a catalogue index, a choice and whether it is open in the editor. Choice 0
    // leaves the trait random and choice n takes the n-th of the entry's pool, so {22, 1} pins
    // CASCADE_ID.
    std::vector<Pick> picks;
    // In the order pinned, trait id, sigil id, level. Pinned with NONE_ID differs from unpinned
    // with NONE_ID: entry 15 gives the first, its twin 16 the second.
    std::vector<PatchPick> expected;
};

TEST(ResolvePicks, TurnsPicksIntoWriterInput) {
    // Duplicates are judged by sigil id, not by index, and the first pick wins: 15 then 16 leaves
    // one pinned row, 16 then 15 one unpinned row.
    const ResolveCase cases[] = {
        {"no picks", {}, {}},
        {"random trait", {{22, 0, false}}, {{false, NONE_ID, 0x9C2399DA, 15}}},
        {"pinned trait", {{22, 1, false}}, {{true, CASCADE_ID, 0x9C2399DA, 15}}},
        {"pick open in the editor resolves too", {{0, 1, true}}, {{true, ATK_ID, 0x2D85102A, 15}}},
        {"choice beyond the pool stays random", {{22, 17, false}}, {{false, NONE_ID, 0x9C2399DA, 15}}},
        {"sub ignored for a Fixed entry", {{11, 3, false}}, {{false, NONE_ID, 0x921D90D8, 15}}},
        {"sub ignored for a None entry", {{14, 2, false}}, {{false, NONE_ID, 0x49434696, 0}}},
        {"Removed entry pinned to none, then its twin dropped",
         {{15, 0, false}, {16, 0, false}},
         {{true, NONE_ID, IMMORTAL_SHELL_PLUS_ID, 20}}},
        {"twin with fixed trait first wins unpinned",
         {{16, 0, false}, {15, 0, false}},
         {{false, NONE_ID, IMMORTAL_SHELL_PLUS_ID, 20}}},
        {"first pick of a sigil keeps its own choice",
         {{22, 1, false}, {22, 0, false}},
         {{true, CASCADE_ID, 0x9C2399DA, 15}}},
        {"list order kept",
         {{56, 0, false}, {0, 0, false}, {22, 0, false}},
         {{false, NONE_ID, 0x33F01810, 15}, {false, NONE_ID, 0x2D85102A, 15}, {false, NONE_ID, 0x9C2399DA, 15}}},
    };
    for (const ResolveCase& c : cases) EXPECT_EQ(resolve_picks(c.picks), c.expected) << c.what;
}

// The order of the indices is lost in the flags, so {167, 56, 22, 0} can only come back as 0, 22,
// 56, 167. Indices must be below SIGIL_COUNT, as nothing here checks them.
std::array<bool, SIGIL_COUNT> pool_with(std::initializer_list<std::size_t> indices) {
    std::array<bool, SIGIL_COUNT> pool{};
    for (std::size_t i : indices) pool[i] = true;
    return pool;
}

TEST(CollectGachaPicks, TakesTickedEligibleEntriesInCatalogueOrder) {
    const struct {
        const char* what;
        std::array<bool, SIGIL_COUNT> pool;
        std::vector<std::uint32_t> sigil_ids;
    } cases[] = {
        {"nothing ticked", pool_with({}), {}},
        {"only ineligible entries ticked", pool_with({6, 7, 11, 14, 15, 16, 21}), {}},
        {"catalogue order", pool_with({167, 56, 22, 0}), {0x2D85102A, 0x9C2399DA, 0x33F01810, 0xA8A0CBFF}},
        {"ineligible beside eligible", pool_with({15, 10, 16}), {0x113035D8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PatchPick> picks = collect_gacha_picks(c.pool);
        std::vector<std::uint32_t> ids;
        for (const PatchPick& p : picks) {
            ids.push_back(p.sigil_id);
            EXPECT_FALSE(p.pinned);
            EXPECT_EQ(p.trait_id, NONE_ID);
            EXPECT_EQ(p.level, 15);
        }
        // Compares the whole list, so a missing, extra or misplaced sigil fails too.
        EXPECT_EQ(ids, c.sigil_ids);
    }
}

TEST(CollectGachaPicks, WholePoolGivesEveryEligibleSigilOnce) {
    std::array<bool, SIGIL_COUNT> pool;
    pool.fill(true);
    // Thirteen catalogue entries yield no pick even when ticked; a change to the catalogue's
    // eligible entries has to be matched here.
    EXPECT_EQ(collect_gacha_picks(pool).size(), SIGIL_COUNT - 13);
}

TEST(BuildPatchPicks, FollowsTheMode) {
    Selection s;
    s.picks = {{22, 1, false}};
    // Both sources are filled with different sigils, so the result shows which one the mode chose.
    s.gacha_pool = pool_with({0});
    EXPECT_EQ(build_patch_picks(s), (std::vector<PatchPick>{{true, CASCADE_ID, 0x9C2399DA, 15}}));
    s.gacha_mode = true;
    EXPECT_EQ(build_patch_picks(s), (std::vector<PatchPick>{{false, NONE_ID, 0x2D85102A, 15}}));
}

TEST(PatchTraitMask, AppliesExclusionsOnlyInGachaMode) {
    Selection s;
    s.trait_allowed[0] = 0;
    s.trait_allowed[71] = 0;
    // A copy taken before any call, to show that leaving gacha mode ignores the exclusions without
    // erasing them: they apply again once the mode is back on.
    const TraitMask stored = s.trait_allowed;

    s.gacha_mode = true;
    EXPECT_EQ(patch_trait_mask(s), stored);
    s.gacha_mode = false;
    EXPECT_EQ(patch_trait_mask(s), all_traits_allowed());
    EXPECT_EQ(s.trait_allowed, stored);
    s.gacha_mode = true;
    EXPECT_EQ(patch_trait_mask(s), stored);
}

}  // namespace
}  // namespace vantrell
