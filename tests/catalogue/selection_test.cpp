/*
 * Checks the functions that edit a list of picks and those that turn a pick's sub into a trait
 * name and back. Most tests run a table of cases, each on a fresh list, and compare the whole
 * result, so a change to a neighbouring pick is caught too. The indices are positions in
 * SIGIL_CATALOGUE and depend on its order: the cases take unique sigils from 0, transmarvel from
 * 22 to 55 and characters from 56 to 167.
 */
#include "catalogue/selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrell {
namespace {

std::vector<Pick> picks_of(std::initializer_list<std::size_t> indices) {
    std::vector<Pick> picks;
    for (std::size_t index : indices) picks.push_back(Pick{index, 0, false});
    return picks;
}

// Both ends are included, so picks_from(0, 5) gives six picks.
std::vector<Pick> picks_from(std::size_t first, std::size_t last) {
    std::vector<Pick> picks;
    for (std::size_t i = first; i <= last; ++i) picks.push_back(Pick{i, 0, false});
    return picks;
}

// The default pick is entry 0 with no pinned trait, already open in the editor.
TEST(Selection, StartsWithOneOpenWarElementalPick) {
    const Selection s;
    EXPECT_EQ(s.picks, (std::vector<Pick>{Pick{0, 0, true}}));
    for (bool flag : s.gacha_pool) EXPECT_FALSE(flag);
    EXPECT_EQ(s.trait_allowed, all_traits_allowed());
    EXPECT_FALSE(s.gacha_mode);
    EXPECT_TRUE(s.sigil_only);
}

struct AddPickCase {
    const char* what;
    std::vector<Pick> before;
    SigilGroup group;
    std::optional<std::size_t> added;  // none: nothing changes
};

TEST(AddPick, AppendsFirstFreeEntryOpenInEditor) {
    // Entry 15 is left out, but 16 has the same sigil id, so 15 counts as taken and the next free
    // entry is 17.
    std::vector<Pick> unique_but_15 = picks_from(0, 14);
    unique_but_15.push_back(Pick{16, 3, false});
    const AddPickCase cases[] = {
        {"empty list", {}, SigilGroup::Unique, 0},
        {"next character", picks_of({56}), SigilGroup::Character, 57},
        {"a pick open in the editor still counts", {Pick{0, 0, true}}, SigilGroup::Unique, 1},
        {"eligibility plays no part", picks_from(0, 5), SigilGroup::Unique, 6},
        {"shared sigil id counts as taken", unique_but_15, SigilGroup::Unique, 17},
        {"other groups do not matter", picks_of({22, 0}), SigilGroup::Transmarvel, 23},
        {"every transmarvel entry picked", picks_from(22, 55), SigilGroup::Transmarvel, std::nullopt},
        {"every character entry picked", picks_from(56, 167), SigilGroup::Character, std::nullopt},
    };
    for (const AddPickCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Pick> picks = c.before;
        add_pick(picks, c.group);
        std::vector<Pick> expected = c.before;
        // The new pick goes at the end, unpinned and open; the picks before it keep their flags,
        // even one that is open already.
        if (c.added) expected.push_back(Pick{*c.added, 0, true});
        EXPECT_EQ(picks, expected);
    }
}

// Position 3 is one past the end, and -1 cast to std::size_t is the largest value there is; both
// must leave the list as it was.
TEST(RemovePick, RemovesOnlyInRangePositions) {
    const struct {
        std::size_t position;
        std::vector<std::size_t> remaining;
    } cases[] = {
        {0, {22, 56}}, {1, {0, 56}}, {2, {0, 22}}, {3, {0, 22, 56}}, {static_cast<std::size_t>(-1), {0, 22, 56}},
    };
    for (const auto& c : cases) {
        std::vector<Pick> picks = picks_of({0, 22, 56});
        remove_pick(picks, c.position);
        EXPECT_EQ(pick_indices(picks), c.remaining) << "position " << c.position;
    }
    std::vector<Pick> none;
    remove_pick(none, 0);
    EXPECT_TRUE(none.empty());
}

// Several picks may be open at once: opening 2 does not close 1. Positions 3 and 7 lie outside the
// list and change nothing.
TEST(EditFlags, ChangeOnlyTheNamedPick) {
    std::vector<Pick> picks = picks_of({0, 22, 56});
    begin_edit(picks, 1);
    begin_edit(picks, 2);
    begin_edit(picks, 3);
    EXPECT_EQ(picks, (std::vector<Pick>{{0, 0, false}, {22, 0, true}, {56, 0, true}}));
    end_edit(picks, 2);
    end_edit(picks, 7);
    EXPECT_EQ(picks, (std::vector<Pick>{{0, 0, false}, {22, 0, true}, {56, 0, false}}));
}

// A name needs a Random entry and a sub from 1 to the size of its pool. Entry 22 has 16 pool
// traits, so sub 17 gives none, and neither does sub 0; entries 11 and 15 give none even for sub
// 1.
TEST(PinnedTraitName, NamesResolvedTraitOnly) {
    const struct {
        Pick pick;
        std::optional<std::string_view> name;
    } cases[] = {
        {{22, 1, false}, "Cascade"},    {{0, 72, false}, "Supplementary DMG"}, {{56, 22, true}, "Stamina"},
        {{22, 0, false}, std::nullopt}, {{22, 17, false}, std::nullopt},       {{11, 1, false}, std::nullopt},
        {{15, 1, false}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pinned_trait_name(c.pick), c.name) << "entry " << c.pick.index << " sub " << c.pick.sub;
}

// The result is a sub to store in a pick, so a trait that is not found gives 0, the same value as
// an unpinned pick.
TEST(PoolPosition, FindsOneBasedPositionInThePool) {
    const struct {
        std::size_t entry;
        std::string_view trait;
        SubChoice expected;
    } cases[] = {
        {22, "Cascade", 1},
        {22, "Steady Focus", 16},
        {0, "Supplementary DMG", 72},
        {25, "Autorevive", 48},
        {22, "ATK", 0},      // not in lists 3 and 4
        {22, "cascade", 0},  // case matters
        {22, "", 0},
        {11, "DMG Cap", 0},  // Fixed: its label is no pool trait
        {6, "ATK", 0},
        {15, "Crabvestment Returns", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pool_position(SIGIL_CATALOGUE[c.entry], c.trait), c.expected) << c.entry << " " << c.trait;
}

TEST(PoolPosition, InvertsPinnedTraitNameForEveryRandomEntry) {
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        const SigilDef& entry = SIGIL_CATALOGUE[i];
        if (entry.second_trait != SecondTraitKind::Random) continue;
        const auto size = static_cast<SubChoice>(pool_traits(entry.pool).size());
        // Starts at 1 because 0 names no trait. A name that stood twice in one pool would fail
        // here, as one name cannot lead back to two positions.
        for (SubChoice sub = 1; sub <= size; ++sub) {
            const auto name = pinned_trait_name(Pick{i, sub, false});
            // Has to stop the test on failure, since the next line dereferences name.
            ASSERT_TRUE(name) << entry.name << " " << sub;
            EXPECT_EQ(pool_position(entry, *name), sub) << entry.name;
        }
    }
}

}  // namespace
}  // namespace vantrell
