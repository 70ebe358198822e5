/*
 * Pins the byte layout the table code relies on: an 8-byte header that starts with the row count,
 * then fixed-size rows of little-endian fields. Expected sizes and values stand here as literals
 * and are compared with the compiled images, so a wrong constant on either side shows up. Later
 * tests build tables from images, some edited or cut short, and check access in memory. The last
 * ones write tables into a scratch folder and compare the bytes on disk.
 */
#include "patch_test_support.h"

#include "catalogue/traits.h"
#include "patch/base_images.h"
#include "patch/table_file.h"
#include "platform/platform.h"

namespace vantrell {
namespace {

using patch_test::ScratchDir;

struct BuiltinShape {
    TableId id;
    const char* file_name;
    std::size_t row_size;
    std::uint32_t rows;  // 0: not built in
    // Whole image in bytes, header included. It is 0 together with rows, since a table that isn't
    // built in has an empty image.
    std::size_t size;
};

// Sizes follow from 8 + rows * row_size, so gacha_rate_group is 8 + 48 * 16 = 776. The entries
// with zeros are the tables whose images make_base_images takes from its caller.
constexpr std::array<BuiltinShape, TABLE_COUNT> SHAPES{{
    {TableId::Gem, "gem.tbl", 64, 0, 0},
    {TableId::Gacha, "gacha.tbl", 48, 4, 200},
    {TableId::GachaLot, "gacha_lot.tbl", 28, 0, 0},
    {TableId::GachaRateGroup, "gacha_rate_group.tbl", 16, 48, 776},
    {TableId::SkillLot, "skill_lot.tbl", 12, 0, 0},
    {TableId::SkillTypeLot, "skill_type_lot.tbl", 52, 21, 1100},
    {TableId::GemRare, "gem_rare.tbl", 12, 5, 68},
    {TableId::GemMixSuccess, "gem_mix_success.tbl", 12, 28, 344},
}};

TEST(BuiltinImages, HaveTheirHeadersAndSizes) {
    for (const BuiltinShape& s : SHAPES) {
        SCOPED_TRACE(s.file_name);
        EXPECT_EQ(table_file_name(s.id), s.file_name);
        EXPECT_EQ(table_row_size(s.id), s.row_size);
        const auto image = builtin_image(s.id);
        // ASSERT rather than EXPECT, because the header reads below need 8 bytes and must not run
        // on an image of the wrong size.
        ASSERT_EQ(image.size(), s.size);
        if (s.rows == 0) continue;
        EXPECT_EQ(load_u32(image, 0), s.rows);
        EXPECT_EQ(load_u32(image, 4), 0u);
        EXPECT_EQ(image.size(), TABLE_HEADER_SIZE + s.rows * s.row_size);
    }
}

// A few fields from every built-in table, read back from the compiled images, to catch a value
// typed into the wrong place.
struct BuiltinField {
    TableId id;
    std::size_t row;
    // Counted from the start of the row, not of the image: gem_rare row 4 offset 8 lies at 8 + 4 *
    // 12 + 8 = 64, the last word of its 68 bytes.
    std::size_t offset;
    std::uint32_t value;
};

TEST(BuiltinImages, HoldTheGameValues) {
    const std::vector<BuiltinField> fields{
        {TableId::Gacha, 0, 0, 100},
        {TableId::Gacha, 0, 44, 0x00109002},
        {TableId::Gacha, 3, 0, 75},
        {TableId::Gacha, 3, 4, 25},
        {TableId::Gacha, 3, 16, 0x27509C51},
        {TableId::Gacha, 3, 20, 0x67716D8A},
        {TableId::Gacha, 3, 36, 150},
        {TableId::Gacha, 3, 44, 0x00407101},
        {TableId::GachaRateGroup, 7, 4, NONE_ID},
        {TableId::GachaRateGroup, 14, 12, 1},
        {TableId::GachaRateGroup, 21, 8, 640},
        {TableId::GachaRateGroup, 29, 4, 0x5AD4ADAD},
        {TableId::GachaRateGroup, 29, 12, 1},
        {TableId::GachaRateGroup, 47, 0, 0x7F3464CB},
        {TableId::SkillTypeLot, 0, 0, 0xA7D87519},
        {TableId::SkillTypeLot, 1, 32, 34},
        {TableId::SkillTypeLot, 10, 20, 0xA2C50078},
        {TableId::SkillTypeLot, 10, 48, 16},
        {TableId::SkillTypeLot, 16, 24, 40},
        {TableId::SkillTypeLot, 20, 48, 25},
        {TableId::GemRare, 0, 0, 1},
        {TableId::GemRare, 3, 8, 10},
        {TableId::GemRare, 4, 4, 11},
        {TableId::GemRare, 4, 8, 15},
        {TableId::GemMixSuccess, 0, 8, 33},
        {TableId::GemMixSuccess, 11, 0, 5500},
        {TableId::GemMixSuccess, 11, 4, 4500},
        {TableId::GemMixSuccess, 26, 8, 59},
        {TableId::GemMixSuccess, 27, 0, 1500},
        {TableId::GemMixSuccess, 27, 4, 8500},
    };
    for (const BuiltinField& f : fields) {
        const auto image = builtin_image(f.id);
        EXPECT_EQ(load_u32(image, patch_test::field_at(f.id, f.row, f.offset)), f.value)
            << table_file_name(f.id) << " row " << f.row << " offset " << f.offset;
    }
}

TEST(BaseImages, CombineTheBuiltInAndTheSuppliedImages) {
    // One-byte images are shorter than a header, so this passes only if supplied images are taken
    // as they are. Their distinct values reveal arguments that end up under the wrong table.
    const BaseImages base = make_base_images(Bytes{1}, Bytes{2}, Bytes{3});
    EXPECT_EQ(base[TableId::Gem], Bytes{1});
    EXPECT_EQ(base[TableId::GachaLot], Bytes{2});
    EXPECT_EQ(base[TableId::SkillLot], Bytes{3});
    for (TableId id :
         {TableId::Gacha, TableId::GachaRateGroup, TableId::SkillTypeLot, TableId::GemRare, TableId::GemMixSuccess}) {
        const auto builtin = builtin_image(id);
        EXPECT_EQ(base[id], Bytes(builtin.begin(), builtin.end())) << table_file_name(id);
    }
}

TEST(TableFile, FieldsAreLittleEndianAtRowStartPlusOffset) {
    TableFile t = TableFile::from_image(TableId::SkillLot, patch_test::fixture()[TableId::SkillLot]);
    t.write(2, U32Column{4}, 0x11223344);
    t.write(3, ByteColumn{9}, 0xAB);
    // Header, two whole rows of 12 bytes, then the column: byte 36. It is worked out from literals
    // because a wrong offset shared by write and read would cancel out in a plain round trip.
    const std::size_t at = 8 + 2 * 12 + 4;
    EXPECT_EQ(Bytes(t.image.begin() + at, t.image.begin() + at + 4), (Bytes{0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(t.image[8 + 3 * 12 + 9], 0xAB);
    EXPECT_EQ(t.read(2, U32Column{4}), 0x11223344u);
    EXPECT_EQ(t.read(3, ByteColumn{9}), 0xAB);
    EXPECT_EQ(t.image.size(), patch_test::fixture()[TableId::SkillLot].size());

    // A view of an image reads the same places.
    const Bytes& image = t.image;
    const TableView view{TableId::SkillLot, image};
    EXPECT_EQ(view.read(2, U32Column{4}), 0x11223344u);
    EXPECT_EQ(view.read(3, ByteColumn{9}), 0xAB);
    EXPECT_EQ(view.rows(), 439u);
}

TEST(TableFile, RowsStopAtTheEndOfAShortImage) {
    Bytes image = patch_test::fixture()[TableId::GachaLot];  // header still says 988 rows
    // Ten whole rows and 5 bytes of an eleventh, 293 bytes in all. The count must come from what
    // fits, or a loop up to the header's 988 would run past the end.
    image.resize(8 + 10 * 28 + 5);
    EXPECT_EQ(TableFile::from_image(TableId::GachaLot, image).rows(), 10u);
    // Three bytes don't hold even the header, so the count must be 0; an unchecked size - 8 would
    // wrap round to a huge number. The outer parentheses keep the commas inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ((TableView{TableId::GachaLot, Bytes{1, 0, 0}}.rows()), 0u);
    EXPECT_EQ(TableFile::from_image(TableId::GachaLot, patch_test::fixture()[TableId::GachaLot]).rows(), 988u);
}

TEST(WriteTable, WritesAnUnchangedImageByteForByte) {
    ScratchDir dir;
    // The returned std::error_code is true on failure, so ASSERT_FALSE means the write succeeded.
    ASSERT_FALSE(write_table(dir.path(), TableFile::from_image(TableId::Gem, patch_test::fixture()[TableId::Gem])));
    const Bytes written = patch_test::read_bytes(dir.path() / "gem.tbl");
    // 8 + 1034 * 64, the header and 1034 gem rows.
    EXPECT_EQ(written.size(), 66184u);
    EXPECT_EQ(written, patch_test::fixture()[TableId::Gem]);
}

TEST(WriteTable, ReplacesALargerFileWhole) {
    ScratchDir dir;
    // The new table has 68 bytes, so a write that didn't truncate would leave 99932 old bytes
    // behind it.
    patch_test::write_bytes(dir.path() / "gem_rare.tbl", Bytes(100000, 0xEE));
    ASSERT_FALSE(write_table(dir.path(), TableFile::from_image(TableId::GemRare, builtin_image(TableId::GemRare))));
    const auto builtin = builtin_image(TableId::GemRare);
    EXPECT_EQ(patch_test::read_bytes(dir.path() / "gem_rare.tbl"), Bytes(builtin.begin(), builtin.end()));
}

TEST(WriteTable, PassesOnTheErrorOfAMissingDirectory) {
    ScratchDir dir;
    const auto missing = dir.path() / "not" / "there";
    const TableFile table = TableFile::from_image(TableId::Gacha, builtin_image(TableId::Gacha));
    const std::error_code error = write_table(missing, table);
    EXPECT_TRUE(error);
    // The same write made directly supplies the expected code, so no platform's error number is
    // fixed here. The check after it covers both calls: neither may create the folders.
    EXPECT_EQ(error, platform::write_file(missing / "gacha.tbl", table.image));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace vantrell
