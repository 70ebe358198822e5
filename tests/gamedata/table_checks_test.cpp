#include "gamedata/table_checks.h"

#include "fixtures/base_tables_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantrell {
namespace {

Bytes table(TableId id) {
    switch (id) {
    case TableId::Gem: return synthetic_gem_table();
    case TableId::GachaLot: return synthetic_gacha_lot_table();
    default: return synthetic_skill_lot_table();
    }
}

std::size_t rows(const Bytes& image, TableId id) { return (image.size() - TABLE_HEADER_SIZE) / table_row_size(id); }

std::uint32_t get(const Bytes& image, TableId id, std::size_t row, std::size_t offset) {
    return load_u32(image, TABLE_HEADER_SIZE + row * table_row_size(id) + offset);
}

void set(Bytes& image, TableId id, std::size_t row, std::size_t offset, std::uint32_t value) {
    store_u32(image, TABLE_HEADER_SIZE + row * table_row_size(id) + offset, value);
}

// Every row whose field at `offset` holds `from` gets `to` there instead.
void replace_all(Bytes& image, TableId id, std::size_t offset, std::uint32_t from, std::uint32_t to) {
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
    throw std::runtime_error("no such row");
}

// Appends a copy of row `source` and raises the row count, as a later game patch might.
void append_copy_of_row(Bytes& image, TableId id, std::size_t source) {
    const std::size_t size = table_row_size(id);
    const auto first = image.begin() + static_cast<std::ptrdiff_t>(TABLE_HEADER_SIZE + source * size);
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
    Bytes old = image;
    for (std::size_t r = 0; r < rows(image, TableId::Gem); ++r) {
        for (const auto& [now, before] : moves) {
            set(old, TableId::Gem, r, before, get(image, TableId::Gem, r, now));
        }
    }
    return old;
}

// The 1.x gacha_lot.tbl: rows of 24 bytes, without the last column.
Bytes as_old_gacha_lot_layout(const Bytes& image) {
    Bytes old(image.begin(), image.begin() + TABLE_HEADER_SIZE);
    for (std::size_t r = 0; r < rows(image, TableId::GachaLot); ++r) {
        const auto first = image.begin() + static_cast<std::ptrdiff_t>(TABLE_HEADER_SIZE + r * 28);
        old.insert(old.end(), first, first + 24);
    }
    return old;
}

TEST(TableChecks, AcceptTheSyntheticTables) {
    for (const TableId id : {TableId::Gem, TableId::GachaLot, TableId::SkillLot}) {
        const auto problem = layout_problem(id, table(id));
        EXPECT_FALSE(problem) << table_file_name(id) << ": " << *problem;
    }
}

TEST(TableChecks, HeaderFaultsFailEveryTableAndSayWhatIsWrong) {
    // The clauses name the gacha_lot.tbl figures: 988 rows of 28 bytes, 27664 bytes after the header.
    const struct {
        const char* name;
        std::function<void(Bytes&)> edit;
        const char* gacha_lot_problem;
    } cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }, "it is 0 bytes, shorter than its 8-byte header"},
        {"shorter than a header", [](Bytes& b) { b.resize(5); }, "it is 5 bytes, shorter than its 8-byte header"},
        {"one byte missing", [](Bytes& b) { b.pop_back(); },
         "its 27663 bytes after the header are not a whole number of 28-byte rows"},
        {"one byte extra", [](Bytes& b) { b.push_back(0); },
         "its 27665 bytes after the header are not a whole number of 28-byte rows"},
        {"count one too high", [](Bytes& b) { store_u32(b, 0, load_u32(b, 0) + 1); },
         "its header counts 989 rows but it holds 988"},
        {"count one too low", [](Bytes& b) { store_u32(b, 0, load_u32(b, 0) - 1); },
         "its header counts 987 rows but it holds 988"},
        {"reserved word not zero", [](Bytes& b) { b[7] = 1; }, "the four bytes after its row count are not zero"},
    };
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
    EXPECT_EQ(layout_problem(TableId::GachaLot, as_old_gacha_lot_layout(synthetic_gacha_lot_table())),
              "its rows are 24 bytes, expected 28");
    // Row 0 of the older gem.tbl has its sort order where the class number is now.
    const Bytes old_gem = as_old_gem_layout(synthetic_gem_table());
    EXPECT_EQ(layout_problem(TableId::Gem, old_gem), "row 0 has the class number " +
                                                         std::to_string(get(old_gem, TableId::Gem, 0, 48)) +
                                                         " at offset 48, expected 1 to 5");
}

TEST(TableChecks, RejectTablesMissingWhatTheGeneratorsLookFor) {
    const TableId gem = TableId::Gem;
    const TableId lot = TableId::GachaLot;
    const TableId skill = TableId::SkillLot;
    const struct {
        const char* name;
        TableId id;
        std::function<void(Bytes&)> edit;
        const char* problem;
    } cases[] = {
        {"a row of class 0", gem, [](Bytes& b) { set(b, TableId::Gem, 5, 48, 0); },
         "row 5 has the class number 0 at offset 48, expected 1 to 5"},
        {"a row of class 6", gem, [](Bytes& b) { set(b, TableId::Gem, 1033, 48, 6); },
         "row 1033 has the class number 6 at offset 48, expected 1 to 5"},
        {"War Elemental+ has no row", gem, [](Bytes& b) { replace_all(b, TableId::Gem, 8, 0x2D85102A, 0x33333333); },
         "it has no row for the sigil War Elemental+ (2D85102A)"},
        {"the last catalogue sigil has no row", gem,
         [](Bytes& b) { replace_all(b, TableId::Gem, 8, 0xA8A0CBFF, 0x33333333); },
         "it has no row for the sigil The Black's Awakening+ (Fediel) (A8A0CBFF)"},
        {"no rows at all", gem,
         [](Bytes& b) {
             b.resize(8);
             store_u32(b, 0, 0);
         },
         "it has no row for the sigil War Elemental+ (2D85102A)"},
        {"lot group 81216A95 has no rows", lot,
         [](Bytes& b) { replace_all(b, TableId::GachaLot, 8, 0x81216A95, 0x22222222); },
         "it has no row of the Transmarvel's lot group 81216A95"},
        {"lot group 5AD4ADAD has no rows", lot,
         [](Bytes& b) { replace_all(b, TableId::GachaLot, 8, 0x5AD4ADAD, 0x22222222); },
         "it has no row of the Transmarvel's lot group 5AD4ADAD"},
        {"list 0 lacks a trait", skill,
         [](Bytes& b) {
             set(b, TableId::SkillLot, first_row_with(b, TableId::SkillLot, 0, 0x4CE7152C), 4, 0x12345678);
         },
         "the rows of its roll group 4CE7152C do not hold exactly the 4 traits of list 0"},
        {"list 5 holds a trait twice", skill,
         [](Bytes& b) {
             const std::size_t r = first_row_with(b, TableId::SkillLot, 0, 0xA2C50078);
             set(b, TableId::SkillLot, r + 1, 4, get(b, TableId::SkillLot, r, 4));
         },
         "the rows of its roll group A2C50078 do not hold exactly the 9 traits of list 5"},
        {"list 1 has an extra row", skill,
         [](Bytes& b) {
             append_copy_of_row(b, TableId::SkillLot, first_row_with(b, TableId::SkillLot, 0, 0xF865A223));
         },
         "the rows of its roll group F865A223 do not hold exactly the 21 traits of list 1"},
        {"group ED723E06 is gone", skill,
         [](Bytes& b) { replace_all(b, TableId::SkillLot, 0, 0xED723E06, 0x11111111); },
         "the rows of its roll group ED723E06 do not hold exactly the 8 traits of list 3"},
        {"group 5B7C309C holds list 3's traits", skill,
         [](Bytes& b) {
             const std::size_t from = first_row_with(b, TableId::SkillLot, 0, 0x46D6DFDE);
             const std::size_t to = first_row_with(b, TableId::SkillLot, 0, 0x5B7C309C);
             for (std::size_t i = 0; i < 8; ++i) {
                 set(b, TableId::SkillLot, to + i, 4, get(b, TableId::SkillLot, from + i, 4));
             }
         },
         "the rows of its roll group 5B7C309C do not hold exactly the 8 traits of list 4"},
    };
    for (const auto& c : cases) {
        Bytes image = table(c.id);
        c.edit(image);
        EXPECT_EQ(layout_problem(c.id, image), c.problem) << c.name;
    }
}

TEST(TableChecks, AcceptOtherRowCountsAndOrders) {
    // A later game patch may add rows; the generators work by keys, not row numbers.
    Bytes gem = synthetic_gem_table();
    append_copy_of_row(gem, TableId::Gem, 3);
    set(gem, TableId::Gem, rows(gem, TableId::Gem) - 1, 8, 0x44444444);
    EXPECT_FALSE(layout_problem(TableId::Gem, gem));

    Bytes lot = synthetic_gacha_lot_table();
    append_copy_of_row(lot, TableId::GachaLot, first_row_with(lot, TableId::GachaLot, 8, 0x9092654F));
    EXPECT_FALSE(layout_problem(TableId::GachaLot, lot));

    // The traits of a group may come in any order.
    Bytes skill = synthetic_skill_lot_table();
    const std::size_t r = first_row_with(skill, TableId::SkillLot, 0, 0x4CE7152C);
    const std::uint32_t first = get(skill, TableId::SkillLot, r, 4);
    set(skill, TableId::SkillLot, r, 4, get(skill, TableId::SkillLot, r + 3, 4));
    set(skill, TableId::SkillLot, r + 3, 4, first);
    append_copy_of_row(skill, TableId::SkillLot, 0);
    EXPECT_FALSE(layout_problem(TableId::SkillLot, skill));
}

}  // namespace
}  // namespace vantrell
