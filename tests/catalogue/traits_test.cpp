/*
 * Pins the trait table and the lookups over it to literal positions in ALL_TRAITS. TRAIT_LISTS
 * cuts that table into consecutive runs, a pool names some of those lists in order, and a sigil's
 * second-trait choice is a position counted through its pool. The tests follow that path from the
 * table to the choice, so inserting or moving a trait shifts the indexes expected in several of
 * them at once.
 */
#include "catalogue/traits.h"

#include "index_ranges.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace vantrell {
namespace {

using test::join;
using test::range;

// Keeps the order given, since a pool's order decides how its traits are counted. Nothing checks
// the array's capacity: the longest pool built here has six lists.
TraitPool pool_of(std::initializer_list<std::uint8_t> lists) {
    TraitPool pool;
    for (std::uint8_t list : lists) pool.lists[pool.count++] = list;
    return pool;
}

TEST(Traits, NamesAndIdsAreUnique) {
    std::set<std::string_view> names;
    std::set<std::uint32_t> ids;
    for (const TraitDef& trait : ALL_TRAITS) {
        // insert() gives false in second when the value was already in the set, so the message
        // names the later of two duplicates.
        EXPECT_TRUE(names.insert(trait.name).second) << trait.name;
        EXPECT_TRUE(ids.insert(trait.trait_id).second) << trait.name;
        EXPECT_NE(trait.trait_id, NONE_ID);
    }
}

TEST(TraitLists, SplitTheTraitsInOrder) {
    // Each first is the previous first plus its count, which leaves no gap or overlap: 4 + 21 =
    // 25, 25 + 22 = 47, and so on to 63 + 9 = 72, one past index 71.
    const struct {
        std::uint32_t key;
        std::size_t first, count;
        std::string_view first_name, last_name;
    } expected[] = {
        {0x4CE7152C, 0, 4, "ATK", "Stun Power"},           {0xF865A223, 4, 21, "Break Assassin", "Weak Point DMG"},
        {0x8F952AC1, 25, 22, "Aegis", "Steel Nerves"},     {0x46D6DFDE, 47, 8, "Cascade", "Uplift"},
        {0xD4078C7D, 55, 8, "Autorevive", "Steady Focus"}, {0xA2C50078, 63, 9, "Berserker", "Supplementary DMG"},
    };
    // The rows are indexed by list number, so a new list needs its row in expected as well.
    for (std::size_t n = 0; n < TRAIT_LIST_COUNT; ++n) {
        const TraitList& list = TRAIT_LISTS[n];
        SCOPED_TRACE("list " + std::to_string(n));
        EXPECT_EQ(list.number, n);
        EXPECT_EQ(list.roll_group_key, expected[n].key);
        EXPECT_EQ(list.first_index, expected[n].first);
        EXPECT_EQ(list.count, expected[n].count);
        const auto traits = list_traits(list);
        // Has to stop the test on a mismatch: front() and back() below are undefined on an empty
        // range.
        ASSERT_EQ(traits.size(), expected[n].count);
        // Compares addresses, so the result must be a view into ALL_TRAITS and not a copy.
        EXPECT_EQ(&traits.front(), &ALL_TRAITS[expected[n].first]);
        EXPECT_EQ(traits.front().name, expected[n].first_name);
        EXPECT_EQ(traits.back().name, expected[n].last_name);
    }
}

TEST(FindTrait, MatchesWholeNameExactly) {
    const std::pair<std::string_view, std::optional<std::size_t>> cases[] = {
        {"ATK", 0},
        {"DMG Cap", 10},
        {"Stamina", 21},
        {"Supplementary DMG", 71},
        {"stamina", std::nullopt},
        {"Stamina ", std::nullopt},
        {"Crabvestment Returns", std::nullopt},  // a fixed-trait label, not a rollable trait
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(find_trait(name), expected) << '"' << name << '"';
    // The round trip holds only while names are unique: two equal names could not both give back
    // their own index.
    for (std::size_t i = 0; i < TRAIT_COUNT; ++i) EXPECT_EQ(find_trait(ALL_TRAITS[i].name), i);
}

// range() includes both ends: lists 3 and 4 cover 47 to 54 and 55 to 62, hence range(47, 62). The
// pool {4, 3} gives 55 to 62 first, so the result is not sorted by index.
TEST(PoolTraits, ConcatenateListsInPoolOrder) {
    const struct {
        TraitPool pool;
        std::vector<std::size_t> expected;
    } cases[] = {
        {pool_of({0, 1, 2, 3, 4, 5}), range(0, 71)},
        {pool_of({3, 4}), range(47, 62)},
        {pool_of({1, 2, 3, 4}), range(4, 62)},
        {pool_of({0, 1, 2, 3}), range(0, 54)},
        {pool_of({0, 1, 2, 4}), join(range(0, 46), range(55, 62))},
        {pool_of({2, 3, 4}), range(25, 62)},
        {pool_of({0, 1, 2, 3, 4}), range(0, 62)},
        {pool_of({4, 3}), join(range(55, 62), range(47, 54))},
        {pool_of({}), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pool_traits(c.pool), c.expected);
    }
}

// entry is an index into SIGIL_CATALOGUE. sub counts from 1 through the pool, and 0 leaves the
// trait to chance, so no trait is expected for it.
struct SubChoiceCase {
    std::size_t entry;
    unsigned sub;
    std::optional<std::size_t> trait;  // trait index, or none
};

// Entry 25 shows the counting: lists 0, 1 and 2 hold 4 + 21 + 22 = 47 traits, so choice 47 is
// index 46 and choice 48 is the first of list 4, index 55.
TEST(ResolveSubChoice, PicksKthTraitOfThePool) {
    const SubChoiceCase cases[] = {
        {22, 1, 47},             // Aegis V+: Cascade
        {22, 16, 62},            // Steady Focus, last of lists 3 and 4
        {22, 17, std::nullopt},  // one past the pool
        {22, 0, std::nullopt},   // random
        {0, 1, 0},
        {0, 72, 71},  // War Elemental+: Supplementary DMG
        {0, 73, std::nullopt},
        {56, 63, 62},  // Fearless Drive+: Steady Focus
        {56, 64, std::nullopt},
        {25, 47, 46},  // Cascade V+ skips list 3: after list 2 comes list 4
        {25, 48, 55},
        {26, 1, 25},  // Celestial Aqua V+ starts at list 2
        {56, 0xFFFFFFFFu, std::nullopt},
        {11, 1, std::nullopt},  // Alpha+ is Fixed
        {11, 10, std::nullopt},
        {6, 1, std::nullopt},   // Natural Defenses has no second trait
        {15, 1, std::nullopt},  // Removed
        {59, 1, std::nullopt},  // a character's Fixed sigil
    };
    for (const SubChoiceCase& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.entry) + " sub " + std::to_string(c.sub));
        const TraitDef* trait = resolve_sub_choice(SIGIL_CATALOGUE[c.entry], c.sub);
        if (c.trait)
            EXPECT_EQ(trait, &ALL_TRAITS[*c.trait]);
        else
            EXPECT_EQ(trait, nullptr);
    }
}

TEST(ResolveSubChoice, AgreesWithPoolTraitsForEveryRandomEntry) {
    for (const SigilDef& entry : SIGIL_CATALOGUE) {
        // Entries of another kind offer no choice: the cases above expect null for them even at
        // choice 1.
        if (entry.second_trait != SecondTraitKind::Random) continue;
        const std::vector<std::size_t> traits = pool_traits(entry.pool);
        for (std::size_t k = 0; k < traits.size(); ++k)
            EXPECT_EQ(resolve_sub_choice(entry, static_cast<unsigned>(k + 1)), &ALL_TRAITS[traits[k]]) << entry.name;
        // One past the end must give null. For an empty pool the loop does nothing and this checks
        // choice 1.
        EXPECT_EQ(resolve_sub_choice(entry, static_cast<unsigned>(traits.size() + 1)), nullptr) << entry.name;
    }
}

// Lists 3 and 4 each answer to a second key besides their own roll_group_key. NONE_ID, zero and
// unknown keys give no list.
TEST(ListForRollGroup, MapsListKeysAndTheirAliases) {
    const std::pair<std::uint32_t, std::optional<std::size_t>> cases[] = {
        {0x4CE7152C, 0},
        {0xF865A223, 1},
        {0x8F952AC1, 2},
        {0x46D6DFDE, 3},
        {0xD4078C7D, 4},
        {0xA2C50078, 5},
        {0xED723E06, 3},
        {0x5B7C309C, 4},
        {NONE_ID, std::nullopt},
        {0, std::nullopt},
        {0x50079A1C, std::nullopt},  // a trait id, not a key
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(list_for_roll_group(key), expected) << std::hex << key;
}

}  // namespace
}  // namespace vantrell
