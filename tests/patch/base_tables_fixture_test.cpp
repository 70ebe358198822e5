// The synthetic large tables must honour every fact the engine's behaviour is pinned to, or the
// other patching tests prove nothing.

#include "patch_test_support.h"

#include "catalogue/sigil_catalogue.h"
#include "catalogue/traits.h"
#include "patch/gacha_tables.h"

#include <algorithm>
#include <map>
#include <set>

namespace vantrell {
namespace {

using patch_test::field;
using patch_test::fixture;

// What one table image must measure. The size is the 8-byte header plus rows times row size: for
// gem, 8 + 1034 * 64 = 66184. The image pointer leads into the shared fixture, which outlives the
// test.
struct ImageShape {
    const char* name;
    TableId id;
    const Bytes* image;
    std::uint32_t rows;
    std::size_t size;
};

TEST(SyntheticTables, HaveTheGameSizesAndHeaders) {
    const std::array<ImageShape, 3> shapes{{
        {"gem", TableId::Gem, &fixture()[TableId::Gem], 1034, 66184},
        {"gacha_lot", TableId::GachaLot, &fixture()[TableId::GachaLot], 988, 27672},
        {"skill_lot", TableId::SkillLot, &fixture()[TableId::SkillLot], 439, 5276},
    }};
    for (const ImageShape& s : shapes) {
        SCOPED_TRACE(s.name);
        // Stops this test before the header reads below if the image has the wrong length.
        ASSERT_EQ(s.image->size(), s.size);
        EXPECT_EQ(patch_test::row_count_of(*s.image), s.rows);
        EXPECT_EQ(load_u32(*s.image, 4), 0u);
    }
    // Pins the byte order, which reading through load_u32 does not show: 1034 is 0x040A, stored
    // low byte first.
    EXPECT_EQ(Bytes(fixture()[TableId::Gem].begin(), fixture()[TableId::Gem].begin() + 8),
              (Bytes{0x0A, 0x04, 0, 0, 0, 0, 0, 0}));
}

// Calls each generator twice in one run, so state carried over from one call to the next would
// show up as a difference.
TEST(SyntheticTables, AreTheSameOnEveryCall) {
    EXPECT_EQ(synthetic_gem_table(), synthetic_gem_table());
    EXPECT_EQ(synthetic_gacha_lot_table(), synthetic_gacha_lot_table());
    EXPECT_EQ(synthetic_skill_lot_table(), synthetic_skill_lot_table());
}

// One complete row written out by value. The two vectors together must cover the row: 14 fields
// and 8 flag bytes for gem.tbl's 64 bytes, 7 fields for gacha_lot.tbl's 28, 3 for skill_lot.tbl's
// 12.
struct QuotedRow {
    TableId id;
    std::size_t row;
    std::vector<std::uint32_t> fields;    // from offset 0
    std::vector<std::uint8_t> gem_flags;  // bytes 56 to 63 of a gem.tbl row
};

TEST(SyntheticTables, HoldTheQuotedRows) {
    // Several of these rows carry values other tests depend on. Gem rows 262 and 640 have byte 57
    // set, which build_gem_table is expected to clear. Row 778 holds 0x10 at offset 36, so a pin
    // turning it into 0xFFFFFFFF is visible. Gacha rows 652, 768 and 914 each start a Transmarvel
    // run.
    const std::vector<QuotedRow> rows{
        {TableId::Gem,
         0,
         {0x50079A1C, 0x887AE0B0, 0x95858B63, 0x82AB67AF, 0x7509576A, 0x887AE0B0, 0x8F43077B, 0x00000000, 0x00002710,
          0xFFFFFFFF, 0x00000003, 0x00000001, 0x00000001, 0x00000004},
         {0, 0, 0, 0, 1, 0, 0, 0}},
        {TableId::Gem,
         262,
         {0x0EAD65E0, 0x887AE0B0, 0xF2C84D4F, 0x381A79E8, 0xE23052A8, 0x887AE0B0, 0x9D2645F3, 0x00000000, 0x0000C557,
          0xFFFFFFFF, 0x00000001, 0x00000003, 0x00000005, 0x00000002},
         {1, 1, 0, 0, 1, 0, 0, 0}},
        {TableId::Gem,
         640,
         {0xBF78FBFC, 0x1B0D9897, 0x66CB28BA, 0xC2614D9C, 0x3A375143, 0x887AE0B0, 0x9B6B116D, 0x00000000, 0x0000F332,
          0xFFFFFFFF, 0x00000000, 0x00000005, 0x00000005, 0x00000003},
         {1, 1, 0, 0, 1, 1, 0, 0}},
        {TableId::Gem,
         778,
         {0x4C588C27, 0x887AE0B0, 0x2D85102A, 0x688AD6F6, 0x8E37F15C, 0x887AE0B0, 0x9B6B116D, 0x00000000, 0x00003403,
          0x00000010, 0x00000000, 0x00000002, 0x00000005, 0x00000003},
         {1, 0, 0, 0, 1, 0, 0, 0}},
        {TableId::Gem,
         891,
         {0xCD030268, 0xA38510E2, 0x52A6E299, 0xA6F4F3EE, 0xE91BECA2, 0x2A26B1B2, 0x668D977F, 0x00000002, 0x0001048D,
          0xFFFFFFFF, 0x00000000, 0x00000005, 0x00000005, 0x00000002},
         {1, 0, 0, 1, 1, 0, 0, 0}},
        {TableId::GachaLot,
         0,
         {0x00000000, 0x0010A002, 0xB002639C, 0x95858B63, 0x00000032, 0x00000000, 0x00000000},
         {}},
        {TableId::GachaLot,
         652,
         {0x00000000, 0x00000000, 0x5AD4ADAD, 0x52A6E299, 0x00000032, 0x0000000F, 0x00000000},
         {}},
        {TableId::GachaLot,
         914,
         {0x00408301, 0x00000000, 0x36879ED7, 0x8B8085C0, 0x00000032, 0x00000000, 0x00000000},
         {}},
        {TableId::GachaLot,
         768,
         {0x00000000, 0x00000000, 0x5AD4ADAD, 0x895ABBF6, 0x00000032, 0x0000000F, 0x00000001},
         {}},
        {TableId::SkillLot, 0, {0x72BE56B2, 0x50079A1C, 0x00000001}, {}},
        {TableId::SkillLot, 305, {0x4CE7152C, 0x50079A1C, 0x00000001}, {}},  // ATK
        {TableId::SkillLot, 306, {0x4CE7152C, 0xF372F096, 0x00000001}, {}},  // HP
        {TableId::SkillLot, 307, {0x4CE7152C, 0x8D78A19B, 0x00000001}, {}},  // Critical Hit Rate
        {TableId::SkillLot, 308, {0x4CE7152C, 0xCEB700EE, 0x00000001}, {}},  // Stun Power
    };
    for (const QuotedRow& q : rows) {
        const Bytes& image = fixture()[q.id];
        SCOPED_TRACE(std::string(table_file_name(q.id)) + " row " + std::to_string(q.row));
        // A quoted row that is too short would leave bytes unchecked and one too long would read
        // into the next row, so either ends the test here.
        ASSERT_EQ(q.fields.size() * 4 + q.gem_flags.size(), table_row_size(q.id));
        for (std::size_t f = 0; f < q.fields.size(); ++f)
            EXPECT_EQ(field(image, q.id, q.row, 4 * f), q.fields[f]) << "field at " << 4 * f;
        // Runs for gem rows alone, since the other tables' entries leave gem_flags empty.
        for (std::size_t b = 0; b < q.gem_flags.size(); ++b)
            EXPECT_EQ(image[patch_test::field_at(q.id, q.row, 56 + b)], q.gem_flags[b]) << "byte " << 56 + b;
    }
}

// Walks the whole table instead of the listed rows, so a stray row of one of the nine groups
// appears as an extra or longer run and fails the comparison.
TEST(SyntheticGachaLot, HasTheTransmarvelRunsAndNoOtherRowOfTheirGroups) {
    const std::set<std::uint32_t> nine{0x5AD4ADAD, 0xB3976B98, 0x090F0E91, 0xF527EF32, 0x81216A95,
                                       0x9092654F, 0x36879ED7, 0x6E52A69A, 0x1F44C95D};
    const Bytes& image = fixture()[TableId::GachaLot];
    std::vector<patch_test::LotRun> runs;
    std::map<std::uint32_t, std::size_t> per_group;
    for (std::size_t r = 0; r < 988; ++r) {
        const std::uint32_t key = field(image, TableId::GachaLot, r, 8);
        if (!nine.count(key)) continue;
        EXPECT_EQ(field(image, TableId::GachaLot, r, 16), 50u) << "row " << r;
        // Counts across runs: group 0x5AD4ADAD has 26 rows from 652 and 6 from 768, which makes
        // 32.
        ++per_group[key];
        // A run grows only while the key stays the same and the row directly follows the last one.
        // A gap or another key starts a new run, even for a group seen before.
        if (!runs.empty() && runs.back().key == key && runs.back().first_row + runs.back().rows == r)
            ++runs.back().rows;
        else
            runs.push_back({r, 1, key});
    }
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(runs.size(), patch_test::TRANSMARVEL_RUNS.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].first_row, patch_test::TRANSMARVEL_RUNS[i].first_row) << "run " << i;
        EXPECT_EQ(runs[i].rows, patch_test::TRANSMARVEL_RUNS[i].rows) << "run " << i;
        EXPECT_EQ(runs[i].key, patch_test::TRANSMARVEL_RUNS[i].key) << "run " << i;
    }
    const std::map<std::uint32_t, std::size_t> expected{
        {0x5AD4ADAD, 32}, {0xB3976B98, 28}, {0x090F0E91, 28}, {0xF527EF32, 28}, {0x9092654F, 20},
        {0x1F44C95D, 9},  {0x36879ED7, 8},  {0x6E52A69A, 5},  {0x81216A95, 4},
    };
    EXPECT_EQ(per_group, expected);
    // The group counts above add up to 162, and lot_capacity has to reach the same number from the
    // image by itself.
    EXPECT_EQ(lot_capacity(image), 162u);
}

// One block of neighbouring rows sharing a key. list is an index into TRAIT_LISTS; with -1 the
// block's keys and weights are checked but its traits are not compared.
struct SkillGroupShape {
    std::size_t first_row;
    std::uint32_t key;
    std::size_t rows;
    int list;  // -1: not a list group
};

TEST(SyntheticSkillLot, HasTheGameGroupsWithTheirListsTraits) {
    // In file order and without gaps: each first_row is the previous one plus its rows, up to 430
    // + 9 = 439. Lists 3 and 4 appear twice, so two different keys must offer the same traits.
    const std::vector<SkillGroupShape> expected{
        {0, 0x72BE56B2, 3, -1},    {3, 0x7A575452, 21, -1},   {24, 0xD79633F9, 21, -1},  {45, 0xC6EEE700, 8, -1},
        {53, 0xF7F7B1F4, 8, -1},   {61, 0x08D3D851, 3, -1},   {64, 0xBC46BEFD, 21, -1},  {85, 0xD75D47DE, 21, -1},
        {106, 0x16F4F7E0, 8, -1},  {114, 0x5ACE4E16, 8, -1},  {122, 0x517A76BA, 3, -1},  {125, 0x918DFEAB, 21, -1},
        {146, 0x2BD5B059, 21, -1}, {167, 0x01FA160D, 8, -1},  {175, 0xCEF8401E, 8, -1},  {183, 0x71D306E5, 4, -1},
        {187, 0xD3E3C0BB, 20, -1}, {207, 0x9C5D1F54, 21, -1}, {228, 0xE373EF53, 8, -1},  {236, 0xDDF14C8E, 8, -1},
        {244, 0xF44FF53C, 4, -1},  {248, 0xF8ABBFDF, 21, -1}, {269, 0x2DE249DF, 21, -1}, {290, 0xAAA174EF, 7, -1},
        {297, 0x1D944263, 8, -1},  {305, 0x4CE7152C, 4, 0},   {309, 0xF865A223, 21, 1},  {330, 0x8F952AC1, 22, 2},
        {352, 0x46D6DFDE, 8, 3},   {360, 0xD4078C7D, 8, 4},   {368, 0x941AD647, 4, -1},  {372, 0xA7D87519, 21, -1},
        {393, 0xD159F163, 21, -1}, {414, 0xED723E06, 8, 3},   {422, 0x5B7C309C, 8, 4},   {430, 0xA2C50078, 9, 5},
    };
    const Bytes& image = fixture()[TableId::SkillLot];
    std::size_t row = 0;
    for (const SkillGroupShape& g : expected) {
        SCOPED_TRACE("group at row " + std::to_string(g.first_row));
        // row carries over from the group before, so this proves that the expected groups neither
        // overlap nor leave rows out. Going on after a mismatch would compare rows with the wrong
        // group.
        ASSERT_EQ(row, g.first_row);
        std::vector<std::uint32_t> traits;
        for (; row < g.first_row + g.rows; ++row) {
            EXPECT_EQ(field(image, TableId::SkillLot, row, 0), g.key);
            EXPECT_EQ(field(image, TableId::SkillLot, row, 8), 1u);
            traits.push_back(field(image, TableId::SkillLot, row, 4));
        }
        // The row after a group must have another key, or the group is longer in the image than
        // expected. After the last group row is 439, past the end, and there is nothing to read.
        if (row < 439) {
            EXPECT_NE(field(image, TableId::SkillLot, row, 0), g.key) << "group runs on";
        }
        if (g.list < 0) continue;
        std::vector<std::uint32_t> list_ids;
        for (const TraitDef& t : list_traits(TRAIT_LISTS[g.list])) list_ids.push_back(t.trait_id);
        // The order of traits within a group is not pinned, so both sides are sorted. Duplicates
        // survive sorting, so a trait listed twice still fails.
        std::sort(traits.begin(), traits.end());
        std::sort(list_ids.begin(), list_ids.end());
        EXPECT_EQ(traits, list_ids);
    }
    EXPECT_EQ(row, 439u);
}

// Collects facts about every gem.tbl row in one pass, then looks up the catalogue's sigils in the
// map built on the way.
TEST(SyntheticGem, HasARowForEveryCatalogueSigilAndTheGameCounts) {
    const Bytes& image = fixture()[TableId::Gem];
    std::map<std::uint32_t, std::size_t> row_of;
    std::size_t class_5 = 0, flag_57 = 0, flag_60 = 0;
    for (std::size_t r = 0; r < 1034; ++r) {
        const std::uint32_t sigil = field(image, TableId::Gem, r, 8);
        // emplace reports false for an id already present and keeps the earlier row. Unique ids
        // are what let a sigil be traced to a single row.
        EXPECT_TRUE(row_of.emplace(sigil, r).second) << "sigil id of row " << r << " repeats";
        const std::uint32_t class_number = field(image, TableId::Gem, r, 48);
        EXPECT_TRUE(class_number >= 1 && class_number <= 5) << "row " << r;
        class_5 += class_number == 5;
        // Flag bytes must be 0 or 1, as the sums of bytes 57 and 60 below count rows only under
        // that condition.
        for (std::size_t b = 56; b < 64; ++b) EXPECT_LE(image[patch_test::field_at(TableId::Gem, r, b)], 1) << r;
        flag_57 += image[patch_test::field_at(TableId::Gem, r, 57)];
        flag_60 += image[patch_test::field_at(TableId::Gem, r, 60)];
    }
    // These class 5 rows are the ones whose byte 60 the gem tests expect to be cleared once a pick
    // exceeds level 15.
    EXPECT_EQ(class_5, 538u);
    EXPECT_EQ(flag_57, 112u);
    EXPECT_EQ(flag_60, 1027u);

    for (std::size_t i = 0; i < SIGIL_CATALOGUE.size(); ++i)
        EXPECT_TRUE(row_of.count(SIGIL_CATALOGUE[i].sigil_id)) << "catalogue entry " << i;
    // Pairs of catalogue index and gem row. Entries 15 and 16 share row 640, so several entries
    // may name the same sigil.
    const std::vector<std::pair<std::size_t, std::size_t>> entry_rows{
        {0, 778}, {6, 262}, {15, 640}, {16, 640}, {59, 891}};
    // operator[] would enter row 0 for an id it does not find. No expected row is 0, so a missing
    // sigil still fails.
    for (const auto& [entry, row] : entry_rows) EXPECT_EQ(row_of[SIGIL_CATALOGUE[entry].sigil_id], row) << entry;
}

}  // namespace
}  // namespace vantrell
