/*
 * Pins the texts about second traits: shortened name lists, the names of roll types and their
 * groups, the counts beside the filter and the warning about blocked pools. These texts build on
 * each other, as a roll type's name appears again in its group's name and in the warning. The
 * expected numbers come from the sizes of the trait lists, so a change to the trait data can fail
 * these tests as well as a change of wording.
 */
#include "app/words.h"

#include <gtest/gtest.h>

#include <array>

namespace vantrell {
namespace {

// From four names on, two are shown and the rest counted: 4 gives "and 2 more", 10 gives "and 8
// more". A list of three is written out, so "1 more" doesn't occur.
TEST(TraitSentences, NamesAndMoreShowsThreeWholeAndCutsLongerLists) {
    const std::array<std::string_view, 10> names{"Aegis V+", "Alpha+",    "Cascade V+", "Drain V+",   "Guts V+",
                                                 "Regen V+", "Uplift V+", "Enmity V+",  "Tyranny V+", "Garrison V+"};
    const struct {
        std::size_t count;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, "Aegis V+"},
        {2, "Aegis V+ and Alpha+"},
        {3, "Aegis V+, Alpha+ and Cascade V+"},
        {4, "Aegis V+, Alpha+ and 2 more"},
        {10, "Aegis V+, Alpha+ and 8 more"},
    };
    for (const auto& c : cases) {
        // first(count) views the start of the array without copying; a count of 0 gives an empty
        // span and an empty text.
        EXPECT_EQ(names_and_more(std::span<const std::string_view>(names).first(c.count)), c.text) << c.count;
    }
}

TEST(TraitSentences, EveryFilteredRollTypeHasANameAPlayerKnows) {
    const std::pair<std::int32_t, std::string_view> cases[] = {
        {6, "echo / Celestial pool"},
        {7, "Untouchable / Flight over Fight pool"},
        {15, "character pool"},
        {16, "special pool"},
        {26, "Divergence pool"},
        {27, "Fatebreaker pool"},
        // Rolls from lists 1 to 4, as only these four Transmarvel sigils of the catalogue do.
        {5, "Attack Power V+, Critical Hit Rate V+ and 2 more"},
        // Rolls from the lists of the Untouchable pool, whose sigils go by that pool's name.
        {4, "other sigils with a random 2nd trait"},
        // Not governed by the filter at all.
        {2, "other sigils with a random 2nd trait"},
        {-1, "other sigils with a random 2nd trait"},
    };
    for (const auto& [type, name] : cases) EXPECT_EQ(roll_type_name(type), name) << "roll type " << type;
}

// A group's trait count is the sum of its lists: type 5 rolls from lists 1 to 4, so 21 + 22 + 8 +
// 8 = 59. Types 26 and 27 both have 55 traits and still stay apart, because groups join on the
// same lists and not on the same size.
TEST(TraitSentences, GroupsJoinTheRollTypesOfTheSameLists) {
    // List sizes 4, 21, 22, 8, 8, 9.
    const struct {
        // Types 4 and 7 share a group. Type 4 comes first here, but the group's name puts the
        // named pool before the general "other sigils" wording.
        std::vector<std::int32_t> roll_types;
        std::size_t traits;
        const char* name;
    } expected[] = {
        {{4, 7}, 16, "Untouchable / Flight over Fight pool and other sigils with a random 2nd trait"},
        {{5}, 59, "Attack Power V+, Critical Hit Rate V+ and 2 more"},
        {{6}, 38, "echo / Celestial pool"},
        {{26}, 55, "Divergence pool"},
        {{27}, 55, "Fatebreaker pool"},
        {{15}, 63, "character pool"},
        {{16}, 72, "special pool"},
    };
    const std::vector<TraitGroup>& groups = trait_groups();
    // Stops the test on a wrong count, since the loop would otherwise index past the end of
    // expected.
    ASSERT_EQ(groups.size(), std::size(expected));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].roll_types, expected[g].roll_types) << g;
        EXPECT_EQ(groups[g].traits.size(), expected[g].traits) << g;
        EXPECT_EQ(trait_group_name(groups[g]), expected[g].name) << g;
    }
}

// A mask with no trait checked counts as no filter at all, so the group text says "all 38 allowed"
// for it, just as for a full mask.
TEST(TraitSentences, CountsSayWhenTheGameRollsAsItsOwn) {
    TraitMask some{};
    some[0] = some[25] = some[71] = 1;           // ATK (list 0), Aegis (list 2), Supplementary DMG (list 5)
    // Relies on the group order checked in the test above. Of the three traits set, only Aegis is
    // in these lists, hence "1 of 38" (22 + 8 + 8).
    const TraitGroup& echo = trait_groups()[2];  // lists 2, 3, 4
    const struct {
        const char* name;
        TraitMask mask;
        const char* filter;
        const char* group;
    } cases[] = {
        {"none checked", TraitMask{}, "none checked (the game's own rolls)", "all 38 allowed"},
        {"all checked", all_traits_allowed(), "all allowed (the game's own rolls)", "all 38 allowed"},
        {"three checked", some, "3 of 72 allowed", "1 of 38 allowed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filter_allowed_text(c.mask), c.filter) << c.name;
        EXPECT_EQ(group_allowed_text(echo, c.mask), c.group) << c.name;
    }
}

// Pools are separated by semicolons because a pool's name can itself contain commas. With nothing
// blocked the sentence is empty.
TEST(TraitSentences, TheWarningNamesEveryBlockedPool) {
    EXPECT_EQ(blocked_pools_sentence({}), "");
    EXPECT_EQ(blocked_pools_sentence({26}),
              "No allowed 2nd trait left for: Divergence pool. Allow at least one trait from each of these pools "
              "(their groups under \"2nd traits\").");
    EXPECT_EQ(blocked_pools_sentence({4, 5, 6}),
              "No allowed 2nd trait left for: other sigils with a random 2nd trait; Attack Power V+, Critical Hit "
              "Rate V+ and 2 more; echo / Celestial pool. Allow at least one trait from each of these pools (their "
              "groups under \"2nd traits\").");
}

}  // namespace
}  // namespace vantrell
