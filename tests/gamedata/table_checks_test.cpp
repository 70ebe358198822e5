/*
 * Runs layout_problem on the synthetic gem, gacha lot and skill lot tables, first untouched, then
 * with one thing changed, and compares the exact LayoutProblem where the figures are known. The
 * helpers address a field by row number and byte offset within the row, and work on a copy of the
 * table. Damage to the header or size is tried on all three tables; damage to keys and groups is
 * specific to each, so those edits keep the header consistent to get past the size checks.
 */
#include "gamedata/table_checks.h"

#include "fixtures/base_tables_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantrell {
namespace {

// Ids other than Gem and GachaLot give the skill lot table, so pass only the three tables tested
// here.
Bytes table(TableId id) {
    switch (id) {
    case TableId::Gem: return synthetic_gem_table();
    case TableId::GachaLot: return synthetic_gacha_lot_table();
    default: return synthetic_skill_lot_table();
    }
}

// Counts rows from the image's length, not from the count in the header, so it also holds after a
// test has changed that count. The image must be at least as long as the header.
std::size_t rows(const Bytes& image, TableId id) { return (image.size() - TABLE_HEADER_SIZE) / table_row_size(id); }

// `offset` is in bytes, not columns: in gacha_lot.tbl, row 2 and offset 8 read the word at 8 + 2 *
// 28 + 8 = 72.
std::uint32_t get(const Bytes& image, TableId id, std::size_t row, std::size_t offset) {
    return load_u32(image, TABLE_HEADER_SIZE + row * table_row_size(id) + offset);
}

void set(Bytes& image, TableId id, std::size_t row, std::size_t offset, std::uint32_t value) {
    store_u32(image, TABLE_HEADER_SIZE + row * table_row_size(id) + offset, value);
}

// Every row whose field at `offset` holds `from` gets `to` there instead.
void replace_all(Bytes& image, TableId id, std::size_t offset, std::uint32_t from, std::uint32_t to) {
    // Makes a key vanish while the number of rows stays the same, so the header still agrees and
    // the check gets as far as looking for the key.
    for (std::size_t r = 0; r < rows(image, id); ++r) {
        if (get(image, id, r, offset) == from) {
            set(image, id, r, offset, to);
        }
    }
}

std::size_t first_row_with(const Bytes& image, TableId id, std::size_t offset, std::uint32_t value) {
    for (std::size_t r = 0; r < rows(image, id); ++r) {
        if (get(image, id, r, offset) == value) {
            return r;
        }
    }
    // A key that is not in the synthetic table ends the test with an error instead of letting the
    // edit land on a wrong row.
    throw std::runtime_error("no such row");
}

// Appends a copy of row `source` and raises the row count, as a later game patch might.
void append_copy_of_row(Bytes& image, TableId id, std::size_t source) {
    const std::size_t size = table_row_size(id);
    const auto first = image.begin() + static_cast<std::ptrdiff_t>(TABLE_HEADER_SIZE + source * size);
    // The row is copied out first, because inserting into the image can move its storage and leave
    // `first` dangling.
    const Bytes row(first, first + static_cast<std::ptrdiff_t>(size));
    image.insert(image.end(), row.begin(), row.end());
    store_u32(image, 0, load_u32(image, 0) + 1);
}

// The 1.3.x gem.tbl: the same 64-byte rows with the columns in their older places.
Bytes as_old_gem_layout(const Bytes& image) {
    // (offset in 2.0.x, offset in 1.3.x) for the fourteen 32-bit columns
    const std::pair<std::size_t, std::size_t> moves[] = {
        {0, 0},   {4, 4},   {8, 16},  {12, 24}, {16, 20}, {20, 8},  {24, 12},
        {28, 40}, {32, 48}, {36, 44}, {40, 32}, {44, 28}, {48, 52}, {52, 36},
    };
    // Begins as a full copy, so the 8 bytes from offset 56 on, which no move covers, stay where
    // they are.
    Bytes old = image;
    for (std::size_t r = 0; r < rows(image, TableId::Gem); ++r) {
        // Values are read from `image` and written to `old`. Reading from `old` would go wrong:
        // {8, 16} overwrites offset 16 before {16, 20} has moved the value that was there.
        for (const auto& [now, before] : moves) {
            set(old, TableId::Gem, r, before, get(image, TableId::Gem, r, now));
        }
    }
    return old;
}

// The 1.x gacha_lot.tbl: rows of 24 bytes, without the last column.
Bytes as_old_gacha_lot_layout(const Bytes& image) {
    // The header is kept, so its row count still matches the number of rows, now shorter.
    Bytes old(image.begin(), image.begin() + TABLE_HEADER_SIZE);
    for (std::size_t r = 0; r < rows(image, TableId::GachaLot); ++r) {
        const auto first = image.begin() + static_cast<std::ptrdiff_t>(TABLE_HEADER_SIZE + r * 28);
        old.insert(old.end(), first, first + 24);
    }
    return old;
}

// The baseline for the tests below: a rejection there can be put down to the edit only if the
// unedited tables pass.
TEST(TableChecks, AcceptTheSyntheticTables) {
    for (const TableId id : {TableId::Gem, TableId::GachaLot, TableId::SkillLot}) {
        const auto problem = layout_problem(id, table(id));
        EXPECT_FALSE(problem) << table_file_name(id);
    }
}

TEST(TableChecks, HeaderFaultsFailEveryTableAndSayWhatIsWrong) {
    // The problems name the gacha_lot.tbl figures: 988 rows of 28 bytes, 27664 bytes after the header.
    const struct {
        const char* name;
        std::function<void(Bytes&)> edit;
        LayoutProblem gacha_lot_problem;
    } cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }, {LayoutFault::ShorterThanHeader, 0}},
        {"shorter than a header", [](Bytes& b) { b.resize(5); }, {LayoutFault::ShorterThanHeader, 5}},
        {"one byte missing", [](Bytes& b) { b.pop_back(); }, {LayoutFault::NotWholeRows, 27663, 28}},
        {"one byte extra", [](Bytes& b) { b.push_back(0); }, {LayoutFault::NotWholeRows, 27665, 28}},
        {"count one too high",
         [](Bytes& b) { store_u32(b, 0, load_u32(b, 0) + 1); },
         {LayoutFault::CountMismatch, 989, 988}},
        {"count one too low",
         [](Bytes& b) { store_u32(b, 0, load_u32(b, 0) - 1); },
         {LayoutFault::CountMismatch, 987, 988}},
        {"reserved word not zero", [](Bytes& b) { b[7] = 1; }, {LayoutFault::ReservedNotZero}},
    };
    // The tables differ in row count and row size, so the exact figures are compared for
    // gacha_lot.tbl alone; for the other two it is enough that a problem is reported.
    for (const TableId id : {TableId::Gem, TableId::GachaLot, TableId::SkillLot}) {
        for (const auto& c : cases) {
            Bytes image = table(id);
            c.edit(image);
            const auto problem = layout_problem(id, image);
            ASSERT_TRUE(problem) << table_file_name(id) << ", " << c.name;
            if (id == TableId::GachaLot) {
                EXPECT_EQ(*problem, c.gacha_lot_problem) << c.name;
            }
        }
    }
}

TEST(TableChecks, RejectTablesOfAnotherGameVersion) {
    // 988 rows of 24 bytes make 23712 bytes. That is not a whole number of 28-byte rows either,
    // yet the answer expected is OtherRowSize, as 23712 / 988 comes out at exactly 24.
    EXPECT_EQ(layout_problem(TableId::GachaLot, as_old_gacha_lot_layout(synthetic_gacha_lot_table())),
              (LayoutProblem{LayoutFault::OtherRowSize, 24, 28}));
    // Row 0 of the older gem.tbl has its sort order where the class number (at offset 48) is now.
    const Bytes old_gem = as_old_gem_layout(synthetic_gem_table());
    // The rows are still 64 bytes, so the size cannot give the old layout away and the contents
    // have to. The move {32, 48} puts the value now at offset 32 where the class is read.
    EXPECT_EQ(layout_problem(TableId::Gem, old_gem),
              (LayoutProblem{.fault = LayoutFault::GemClassOutOfRange, .found = get(old_gem, TableId::Gem, 0, 48)}));
}

LayoutProblem gem_class(std::uint64_t row, std::uint64_t found) {
    return {.fault = LayoutFault::GemClassOutOfRange, .found = found, .row = row};
}
LayoutProblem no_sigil(std::uint32_t id, std::string name) {
    return {.fault = LayoutFault::GemSigilMissing, .key = id, .name = std::move(name)};
}
LayoutProblem no_lot_group(std::uint32_t key) { return {.fault = LayoutFault::LotGroupMissing, .key = key}; }
// `found` keeps its default, so a missing, doubled or extra trait gives the same kind of problem,
// told apart by key and list.
LayoutProblem roll_group(std::uint32_t key, std::uint64_t traits, std::uint32_t list) {
    return {.fault = LayoutFault::RollGroupMismatch, .expected = traits, .key = key, .list = list};
}

TEST(TableChecks, RejectTablesMissingWhatTheGeneratorsLookFor) {
    const TableId gem = TableId::Gem;
    const TableId lot = TableId::GachaLot;
    const TableId skill = TableId::SkillLot;
    const struct {
        const char* name;
        TableId id;
        std::function<void(Bytes&)> edit;
        LayoutProblem problem;
    } cases[] = {
        {"a row of class 0", gem, [](Bytes& b) { set(b, TableId::Gem, 5, 48, 0); }, gem_class(5, 0)},
        {"a row of class 6", gem, [](Bytes& b) { set(b, TableId::Gem, 1033, 48, 6); }, gem_class(1033, 6)},
        {"War Elemental+ has no row", gem, [](Bytes& b) { replace_all(b, TableId::Gem, 8, 0x2D85102A, 0x33333333); },
         no_sigil(0x2D85102A, "War Elemental+")},
        {"the last catalogue sigil has no row", gem,
         [](Bytes& b) { replace_all(b, TableId::Gem, 8, 0xA8A0CBFF, 0x33333333); },
         no_sigil(0xA8A0CBFF, "The Black's Awakening+ (Fediel)")},
        {"no rows at all", gem,
         [](Bytes& b) {
             // Header only, with a count of 0 to match, so the size checks pass. The first sigil
             // looked for is then the one reported, as when it alone is missing.
             b.resize(8);
             store_u32(b, 0, 0);
         },
         no_sigil(0x2D85102A, "War Elemental+")},
        {"lot group 81216A95 has no rows", lot,
         [](Bytes& b) { replace_all(b, TableId::GachaLot, 8, 0x81216A95, 0x22222222); }, no_lot_group(0x81216A95)},
        {"lot group 5AD4ADAD has no rows", lot,
         [](Bytes& b) { replace_all(b, TableId::GachaLot, 8, 0x5AD4ADAD, 0x22222222); }, no_lot_group(0x5AD4ADAD)},
        {"list 0 lacks a trait", skill,
         [](Bytes& b) {
             set(b, TableId::SkillLot, first_row_with(b, TableId::SkillLot, 0, 0x4CE7152C), 4, 0x12345678);
         },
         roll_group(0x4CE7152C, 4, 0)},
        {"list 5 holds a trait twice", skill,
         [](Bytes& b) {
             // The group keeps its 9 rows, but one trait is there twice and another is lost, so
             // counting rows would not notice. It relies on the rows of a group standing next to
             // each other.
             const std::size_t r = first_row_with(b, TableId::SkillLot, 0, 0xA2C50078);
             set(b, TableId::SkillLot, r + 1, 4, get(b, TableId::SkillLot, r, 4));
         },
         roll_group(0xA2C50078, 9, 5)},
        {"list 1 has an extra row", skill,
         [](Bytes& b) {
             // Here the opposite: all 21 traits are present, and the repeated row makes 22.
             append_copy_of_row(b, TableId::SkillLot, first_row_with(b, TableId::SkillLot, 0, 0xF865A223));
         },
         roll_group(0xF865A223, 21, 1)},
        {"group ED723E06 is gone", skill,
         [](Bytes& b) { replace_all(b, TableId::SkillLot, 0, 0xED723E06, 0x11111111); }, roll_group(0xED723E06, 8, 3)},
        {"group 5B7C309C holds list 3's traits", skill,
         [](Bytes& b) {
             // Both groups have 8 rows, so the size is right and only the traits themselves are
             // wrong for list 4.
             const std::size_t from = first_row_with(b, TableId::SkillLot, 0, 0x46D6DFDE);
             const std::size_t to = first_row_with(b, TableId::SkillLot, 0, 0x5B7C309C);
             for (std::size_t i = 0; i < 8; ++i) {
                 set(b, TableId::SkillLot, to + i, 4, get(b, TableId::SkillLot, from + i, 4));
             }
         },
         roll_group(0x5B7C309C, 8, 4)},
    };
    for (const auto& c : cases) {
        Bytes image = table(c.id);
        c.edit(image);
        // An empty result never equals a problem, so a fault that goes unnoticed fails here as
        // well.
        EXPECT_EQ(layout_problem(c.id, image), c.problem) << c.name;
    }
}

TEST(TableChecks, AcceptOtherRowCountsAndOrders) {
    // A later game patch may add rows; the generators work by keys, not row numbers.
    Bytes gem = synthetic_gem_table();
    // The new row then gets the id 0x44444444 at offset 8: an id beyond those looked for is no
    // fault.
    append_copy_of_row(gem, TableId::Gem, 3);
    set(gem, TableId::Gem, rows(gem, TableId::Gem) - 1, 8, 0x44444444);
    EXPECT_FALSE(layout_problem(TableId::Gem, gem));

    Bytes lot = synthetic_gacha_lot_table();
    // A lot group may grow, as it only has to have rows. The roll groups of skill_lot.tbl are
    // stricter and must match their list.
    append_copy_of_row(lot, TableId::GachaLot, first_row_with(lot, TableId::GachaLot, 8, 0x9092654F));
    EXPECT_FALSE(layout_problem(TableId::GachaLot, lot));

    // The traits of a group may come in any order.
    Bytes skill = synthetic_skill_lot_table();
    // This group has 4 traits, so swapping rows r and r + 3 exchanges its first and last.
    const std::size_t r = first_row_with(skill, TableId::SkillLot, 0, 0x4CE7152C);
    const std::uint32_t first = get(skill, TableId::SkillLot, r, 4);
    set(skill, TableId::SkillLot, r, 4, get(skill, TableId::SkillLot, r + 3, 4));
    set(skill, TableId::SkillLot, r + 3, 4, first);
    // Accepted only as long as row 0 of the synthetic table lies outside the checked groups; in
    // one of those an extra row is a fault, as the list 1 case shows.
    append_copy_of_row(skill, TableId::SkillLot, 0);
    EXPECT_FALSE(layout_problem(TableId::SkillLot, skill));
}

}  // namespace
}  // namespace vantrell
