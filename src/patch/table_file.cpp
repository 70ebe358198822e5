/*
 * Turns a table, row and column into a byte position and reads or writes the value there. shape
 * ties each TableId to its file name and row size, field_offset builds on it, and the read and
 * write methods go through field_offset. None of them checks bounds, so callers keep row below
 * rows() and use columns of the same table.
 */
#include "patch/table_file.h"

#include "platform/platform.h"

#include <algorithm>

namespace vantrell {

namespace {

struct TableShape {
    std::string_view file_name;
    std::size_t row_size;
};

constexpr TableShape shape(TableId id) {
    switch (id) {
    case TableId::Gem: return {"gem.tbl", layout::gem::ROW_SIZE};
    case TableId::Gacha: return {"gacha.tbl", layout::gacha::ROW_SIZE};
    case TableId::GachaLot: return {"gacha_lot.tbl", layout::gacha_lot::ROW_SIZE};
    case TableId::GachaRateGroup: return {"gacha_rate_group.tbl", layout::gacha_rate_group::ROW_SIZE};
    case TableId::SkillLot: return {"skill_lot.tbl", layout::skill_lot::ROW_SIZE};
    case TableId::SkillTypeLot: return {"skill_type_lot.tbl", layout::skill_type_lot::ROW_SIZE};
    case TableId::GemRare: return {"gem_rare.tbl", layout::gem_rare::ROW_SIZE};
    case TableId::GemMixSuccess: return {"gem_mix_success.tbl", layout::gem_mix_success::ROW_SIZE};
    }
    // The row size of 1 keeps the division in rows() defined for a value outside the enum.
    return {"", 1};
}

std::size_t field_offset(TableId id, std::size_t row, std::size_t offset_in_row) {
    // For SHARE_2 in row 3 of gacha.tbl this gives 8 + 3 * 48 + 4 = 156.
    return TABLE_HEADER_SIZE + row * shape(id).row_size + offset_in_row;
}

}  // namespace

std::string_view table_file_name(TableId id) { return shape(id).file_name; }

std::size_t table_row_size(TableId id) { return shape(id).row_size; }

std::uint32_t load_u32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // Each byte is widened to unsigned first; otherwise it would be promoted to a signed int,
    // which 0x9C shifted by 24 does not fit.
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

void store_u32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    bytes[offset + 2] = static_cast<std::uint8_t>(value >> 16);
    bytes[offset + 3] = static_cast<std::uint8_t>(value >> 24);
}

std::size_t TableView::rows() const {
    // Without a full header there is no count to load, and the subtraction below would wrap
    // around.
    if (image.size() < TABLE_HEADER_SIZE) return 0;
    const std::size_t stored = (image.size() - TABLE_HEADER_SIZE) / table_row_size(id);
    // A header count of 5 over 56 bytes of 12-byte rows gives 4, as the partial last row is not
    // counted.
    return std::min<std::size_t>(load_u32(image, 0), stored);
}

std::uint32_t TableView::read(std::size_t row, U32Column column) const {
    return load_u32(image, field_offset(id, row, column.offset));
}

std::uint8_t TableView::read(std::size_t row, ByteColumn column) const {
    return image[field_offset(id, row, column.offset)];
}

TableFile TableFile::from_image(TableId id, std::span<const std::uint8_t> image) {
    return TableFile{id, Bytes(image.begin(), image.end())};
}

void TableFile::write(std::size_t row, U32Column column, std::uint32_t value) {
    store_u32(image, field_offset(id, row, column.offset), value);
}

void TableFile::write(std::size_t row, ByteColumn column, std::uint8_t value) {
    image[field_offset(id, row, column.offset)] = value;
}

std::error_code write_table(const std::filesystem::path& directory, TableFile table) {
    return platform::replace_file(directory / platform::path_from_utf8(table.file_name()), table.image);
}

}  // namespace vantrell
