/*
 * Checks the sigil catalogue as data and then the functions that search and filter it. Expected
 * values are written out by hand as index ranges, so a row that is inserted, moved or edited fails
 * here even if the table still agrees with itself. The rules for groups, flags, levels and second
 * traits are tested over the full table, and names and ids are sampled row by row. The later tests
 * build on that order: they expect lookups, gacha candidates and the entries offered to a pick as
 * positions in the catalogue. Entries 15 and 16 recur throughout because they share one sigil id,
 * so code that compares ids treats them as one sigil while code that compares entries does not.
 */
#include "catalogue/sigil_catalogue.h"

#include "index_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace vantrell {
namespace {

using test::join;
using test::range;

std::set<std::size_t> as_set(const std::vector<std::size_t>& v) { return {v.begin(), v.end()}; }

// As ints: GCC 12 warns falsely about the byte comparison of vectors of bytes (-Wstringop-overread).
std::vector<int> lists_of(const TraitPool& pool) { return {pool.begin(), pool.end()}; }

// From entry 56 on, each character has a block of four rows and the awakening is the last: 59, 63
// and so on up to 167. The first condition is needed because the subtraction is unsigned; for
// entry 3 it would wrap round to a number that also leaves 3 when divided by 4.
bool is_character_awakening(std::size_t i) { return i >= 56 && (i - 56) % 4 == 3; }

TEST(SigilCatalogue, GroupsCoverFixedIndexRanges) {
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        // The bounds are 22 Unique entries, 34 Transmarvel and 112 Character, 168 in all. The
        // ranges expected further down use the same ends.
        const SigilGroup expected = i <= 21   ? SigilGroup::Unique
                                    : i <= 55 ? SigilGroup::Transmarvel
                                              : SigilGroup::Character;
        EXPECT_EQ(SIGIL_CATALOGUE[i].group, expected) << "entry " << i;
    }
}

TEST(SigilCatalogue, FlagsMatchTheirExceptionSets) {
    // range includes both of its ends. Eligibility and the vanilla pool are separate flags:
    // entries 1 to 5 can be rolled by the gacha although they are not in the vanilla pool, while
    // 6, 7 and 11 to 21 are in neither.
    const std::set<std::size_t> not_eligible = as_set(join({6, 7}, range(11, 21)));
    const std::set<std::size_t> not_vanilla = as_set(join(range(1, 7), range(11, 21)));
    const std::set<std::size_t> single_copy = as_set({14, 17, 18, 19, 20, 21});
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        const SigilDef& e = SIGIL_CATALOGUE[i];
        SCOPED_TRACE("entry " + std::to_string(i) + " " + std::string(e.name));
        EXPECT_EQ(e.gacha_eligible, !not_eligible.contains(i));
        EXPECT_EQ(e.in_vanilla_pool, !not_vanilla.contains(i));
        // The awakenings are added by rule, so the set above lists just the Unique entries.
        // Entries 15 and 16 are missing from it on purpose of the comparison: the flag must be
        // false for them.
        EXPECT_EQ(e.one_of_a_kind, single_copy.contains(i) || is_character_awakening(i));
    }
}

TEST(SigilCatalogue, LevelsAreFifteenExceptTheCrabSigils) {
    // Six of the exceptions have level 0 and the two Immortal Shell+ entries have level 20. A new
    // entry with another level has to be added here, as anything not listed must be 15.
    const std::map<std::size_t, std::uint32_t> exceptions{{14, 0}, {15, 20}, {16, 20}, {17, 0},
                                                          {18, 0}, {19, 0},  {20, 0},  {21, 0}};
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        const auto it = exceptions.find(i);
        EXPECT_EQ(SIGIL_CATALOGUE[i].level, it == exceptions.end() ? 15u : it->second) << "entry " << i;
    }
}

TEST(SigilCatalogue, SecondTraitPayloadMatchesKind) {
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        const SigilDef& e = SIGIL_CATALOGUE[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        // Both sides are compared as booleans, so each line checks two directions: a label must be
        // there for a Fixed entry and absent for the other kinds, and likewise a pool for a Random
        // one. Removed and None both have neither, which is why entry 15 is named by its index.
        EXPECT_EQ(e.second_trait == SecondTraitKind::Removed, i == 15);
        EXPECT_EQ(!e.fixed_trait_label.empty(), e.second_trait == SecondTraitKind::Fixed);
        EXPECT_EQ(e.pool.size() > 0, e.second_trait == SecondTraitKind::Random);
        // A pool holds numbers of trait lists, not traits, and the lists are numbered 0 to 5.
        for (std::uint8_t list : e.pool) EXPECT_LT(list, 6);
    }
}

// Which entries roll from which pool, taken from the pool table rather than the entry rows.
TEST(SigilCatalogue, RandomEntriesUseTheSevenPools) {
    // 28 blocks with three rolling entries each give the 84 checked at the end.
    std::vector<std::size_t> character_random;
    for (std::size_t i = 56; i < SIGIL_COUNT; ++i)
        if (!is_character_awakening(i)) character_random.push_back(i);
    const std::map<std::vector<int>, std::vector<std::size_t>> users{
        {{0, 1, 2, 3, 4, 5}, join(range(0, 5), range(8, 10))},
        {{3, 4}, {22, 38, 39, 42, 43, 44, 50, 51}},
        {{1, 2, 3, 4}, {23, 32, 41, 52}},
        {{0, 1, 2, 3}, {24, 37, 40, 46}},
        {{0, 1, 2, 4}, {25, 34, 35, 45, 47, 48, 55}},
        {{2, 3, 4}, join(join(range(26, 31), {33, 36, 49}), {53, 54})},
        {{0, 1, 2, 3, 4}, character_random},
    };
    // Groups the entries by their pool and compares the whole maps, so an eighth combination of
    // lists fails as surely as an entry in the wrong one. The indexes are collected in ascending
    // order, so the expected vectors must be ascending too.
    std::map<std::vector<int>, std::vector<std::size_t>> actual;
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i)
        if (SIGIL_CATALOGUE[i].second_trait == SecondTraitKind::Random)
            actual[lists_of(SIGIL_CATALOGUE[i].pool)].push_back(i);
    EXPECT_EQ(actual, users);
    EXPECT_EQ(character_random.size(), 84u);
}

TEST(SigilCatalogue, NamesAreUniqueAndIdsShareOnlyImmortalShell) {
    std::set<std::string_view> names;
    std::map<std::uint32_t, std::vector<std::size_t>> by_id;
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        EXPECT_FALSE(SIGIL_CATALOGUE[i].name.empty());
        EXPECT_TRUE(names.insert(SIGIL_CATALOGUE[i].name).second) << SIGIL_CATALOGUE[i].name;
        by_id[SIGIL_CATALOGUE[i].sigil_id].push_back(i);
    }
    // One id fewer than entries means that exactly one id is used twice; the next check shows
    // which. Code that looks up an entry by id therefore has two candidates for 66CB28BA.
    EXPECT_EQ(by_id.size(), SIGIL_COUNT - 1);
    EXPECT_EQ(by_id[0x66CB28BA], (std::vector<std::size_t>{15, 16}));
}

TEST(SigilCatalogue, OnlyTheTwoImmortalShellPlusEntriesHaveNotes) {
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        if (i != 15 && i != 16) {
            EXPECT_TRUE(SIGIL_CATALOGUE[i].note.empty()) << "entry " << i;
        }
    }
    EXPECT_EQ(SIGIL_CATALOGUE[15].note, "Considered a cheat sigil, but it has the same stats as vanilla.");
    EXPECT_EQ(SIGIL_CATALOGUE[16].note, "Cheat sigil: this combination and its stats do not exist in vanilla.");
}

// One expected row. The label is empty unless the kind is Fixed, in line with the payload rule
// tested above.
struct EntryCase {
    std::size_t index;
    std::string_view name;
    std::uint32_t sigil_id;
    SecondTraitKind kind;
    std::string_view label;
};

// Samples from every kind of row, including the first and last of each character block.
TEST(SigilCatalogue, SampledEntriesHoldTheirRowData) {
    const EntryCase cases[] = {
        {0, "War Elemental+", 0x2D85102A, SecondTraitKind::Random, ""},
        {6, "Natural Defenses", 0xF2C84D4F, SecondTraitKind::None, ""},
        {11, "Alpha+", 0x921D90D8, SecondTraitKind::Fixed, "DMG Cap"},
        {15, "Immortal Shell+", 0x66CB28BA, SecondTraitKind::Removed, ""},
        {16, "Immortal Shell+ (with Crabvestment Returns)", 0x66CB28BA, SecondTraitKind::Fixed, "Crabvestment Returns"},
        {20, "Crabs Are Forever+", 0x426AD20E, SecondTraitKind::Fixed, "Crabby Resonance + Crabmiration"},
        {21, "Crabvestment Returns", 0xF8FEF304, SecondTraitKind::None, ""},
        {22, "Aegis V+", 0x9C2399DA, SecondTraitKind::Random, ""},
        {55, "Uplift V+", 0x04AC2281, SecondTraitKind::Random, ""},
        {56, "Fearless Drive+ (Protagonist)", 0x33F01810, SecondTraitKind::Random, ""},
        {59, "Fearless Soul+ (Protagonist)", 0x52A6E299, SecondTraitKind::Fixed, "Drive + Spirit"},
        {63, "Guardian's Awakening+ (Katalina)", 0x9ADA3E00, SecondTraitKind::Fixed, "Conviction + Honor"},
        {122, "Versalis Heart+ (Id)", 0x98E9E6EF, SecondTraitKind::Random, ""},
        {164, "The Black's Mark+ (Fediel)", 0x0523A202, SecondTraitKind::Random, ""},
        {167, "The Black's Awakening+ (Fediel)", 0xA8A0CBFF, SecondTraitKind::Fixed, "Mark + Impulse"},
    };
    for (const EntryCase& c : cases) {
        const SigilDef& e = SIGIL_CATALOGUE[c.index];
        SCOPED_TRACE("entry " + std::to_string(c.index));
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.sigil_id, c.sigil_id);
        EXPECT_EQ(e.second_trait, c.kind);
        EXPECT_EQ(e.fixed_trait_label, c.label);
    }
}

TEST(SigilCatalogue, CharacterEntriesNameTheirCharacter) {
    const std::string_view characters[] = {
        "Protagonist", "Katalina",   "Rackam",    "Io",        "Eugen",     "Rosetta", "Ferry",
        "Lancelot",    "Vane",       "Percival",  "Siegfried", "Charlotta", "Yodarha", "Narmaya",
        "Ghandagoza",  "Cagliostro", "Id",        "Zeta",      "Vaseraga",  "Seofon",  "Tweyen",
        "Sandalphon",  "Gallanza",   "Maglielle", "Beatrix",   "Eustace",   "Fraux",   "Fediel"};
    // Stops the test if a name is added or lost, because the loop below relies on 28 blocks of
    // four filling entries 56 to 167 exactly.
    ASSERT_EQ(std::size(characters), 28u);
    for (std::size_t c = 0; c < 28; ++c) {
        const std::string suffix = " (" + std::string(characters[c]) + ")";
        for (std::size_t k = 0; k < 4; ++k) {
            // For example, character 16 and row 2 give 56 + 64 + 2 = 122, "Versalis Heart+ (Id)".
            const std::string_view name = SIGIL_CATALOGUE[56 + 4 * c + k].name;
            // The size comparison has to come before the subscript: if the name were no longer
            // than the suffix, the unsigned subtraction would wrap and read outside the name.
            EXPECT_TRUE(name.ends_with(suffix) && name.size() > suffix.size() &&
                        name[name.size() - suffix.size() - 1] == '+')
                << name;
        }
    }
}

TEST(GroupTitle, NamesEachSection) {
    EXPECT_EQ(group_title(SigilGroup::Unique), "Unique sigils");
    EXPECT_EQ(group_title(SigilGroup::Character), "Character sigils");
    EXPECT_EQ(group_title(SigilGroup::Transmarvel), "Transmarvel sigils");
}

TEST(FindSigil, MatchesWholeNameExactly) {
    // The match is case-sensitive and trims nothing. "Immortal Shell" must give 14 although two
    // longer names start with it, and a character sigil is not found without its character in
    // brackets.
    const std::pair<std::string_view, std::optional<std::size_t>> cases[] = {
        {"Immortal Shell+", 15},
        {"Immortal Shell+ (with Crabvestment Returns)", 16},
        {"Immortal Shell", 14},
        {"Fearless Drive+ (Protagonist)", 56},
        {"immortal shell+", std::nullopt},
        {"Immortal Shell+ ", std::nullopt},
        {" Immortal Shell+", std::nullopt},
        {"Fearless Drive+", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(find_sigil(name), expected) << '"' << name << '"';
}

TEST(FindSigil, FindsEveryEntryByItsName) {
    // Can hold for every entry because the names are unique; a repeated name would return one
    // index for two entries.
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) EXPECT_EQ(find_sigil(SIGIL_CATALOGUE[i].name), i);
}

TEST(SigilGroups, FollowOneAnotherInCatalogueOrder) {
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        const SigilGroup expected = i <= 21   ? SigilGroup::Unique
                                    : i <= 55 ? SigilGroup::Transmarvel
                                              : SigilGroup::Character;
        EXPECT_EQ(SIGIL_CATALOGUE[i].group, expected) << i;
    }
}

TEST(GachaCandidates, LeaveOutIneligibleUniqueEntries) {
    // The gaps at 6, 7 and 11 to 21 are the ineligible entries from the flag test. The other two
    // groups are offered in full, in catalogue order.
    EXPECT_EQ(gacha_candidates(SigilGroup::Unique), join(range(0, 5), range(8, 10)));
    EXPECT_EQ(gacha_candidates(SigilGroup::Transmarvel), range(22, 55));
    EXPECT_EQ(gacha_candidates(SigilGroup::Character), range(56, 167));
}

// picks holds catalogue indexes, while editing is a position within picks. A position equal to the
// number of picks means that none is being edited.
struct OfferedCase {
    const char* what;
    SigilGroup group;
    std::vector<std::size_t> picks;
    std::size_t editing;
    std::vector<std::size_t> expected;
};

TEST(EntriesOffered, HideSigilsPickedElsewhere) {
    // In the first case pick 1 (entry 0) is edited, so entry 16 is picked elsewhere and its id
    // hides both 15 and 16. Editing pick 0 instead hides just entry 0. In the third case both
    // twins are picked: the edited entry 15 stays on offer although 16 uses the same id, and 16 is
    // hidden.
    const OfferedCase cases[] = {
        {"a shared id hides both entries", SigilGroup::Unique, {16, 0}, 1, join(range(0, 14), range(17, 21))},
        {"the edited pick's own id stays offered", SigilGroup::Unique, {16, 0}, 0, range(1, 21)},
        {"own entry offered beside its twin picked elsewhere",
         SigilGroup::Unique,
         {16, 15},
         1,
         join(range(0, 15), range(17, 21))},
        {"picks of another group do not matter", SigilGroup::Transmarvel, {0, 56, 22}, 2, range(22, 55)},
        {"no pick edited hides every pick", SigilGroup::Transmarvel, {22, 55}, 2, range(23, 54)},
        {"no picks offers the whole group", SigilGroup::Character, {}, 0, range(56, 167)},
    };
    for (const OfferedCase& c : cases) EXPECT_EQ(entries_offered(c.group, c.picks, c.editing), c.expected) << c.what;
}

TEST(FirstFreeEntry, TakesLowestEntryWhoseIdIsUnused) {
    const std::vector<std::size_t> all_characters = range(56, 167);
    // The picks need not be sorted: 0, 2, 1, 4 leaves 3 as the lowest gap. With 0 to 14 and 16
    // taken, 15 is skipped because its id is in use, and the answer is 17. A full group gives
    // nullopt and does not spill over into the next one.
    const struct {
        const char* what;
        SigilGroup group;
        std::vector<std::size_t> picks;
        std::optional<std::size_t> expected;
    } cases[] = {
        {"empty selection, unique", SigilGroup::Unique, {}, 0},
        {"empty selection, transmarvel", SigilGroup::Transmarvel, {}, 22},
        {"empty selection, character", SigilGroup::Character, {}, 56},
        {"skips a picked entry", SigilGroup::Character, {56}, 57},
        {"fills a gap", SigilGroup::Unique, {0, 2, 1, 4}, 3},
        {"twin id counts as taken", SigilGroup::Unique, join(range(0, 14), {16}), 17},
        {"every character taken", SigilGroup::Character, all_characters, std::nullopt},
        {"every transmarvel taken", SigilGroup::Transmarvel, range(22, 55), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(first_free_entry(c.group, c.picks), c.expected) << c.what;
}

}  // namespace
}  // namespace vantrell
