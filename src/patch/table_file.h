#pragma once
// One game table in memory: an 8-byte header (row count, zero) and fixed-size rows.

#include "patch/table_layout.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrell {

using Bytes = std::vector<std::uint8_t>;

enum class TableId : std::uint8_t {
    Gem,
    Gacha,
    GachaLot,
    GachaRateGroup,
    SkillLot,
    SkillTypeLot,
    GemRare,
    GemMixSuccess,
};

inline constexpr std::size_t TABLE_COUNT = 8;

std::string_view table_file_name(TableId id);  // "gem.tbl", ...
std::size_t table_row_size(TableId id);        // the ROW_SIZE of its layout

// Reading the rows of a table image, a TableFile's or one held elsewhere such as a base image.
struct TableView {
    TableId id = TableId::Gem;
    std::span<const std::uint8_t> image;

    // Rows a generation may walk: the header's count, cut to the rows the image really holds so
    // a short supplied image can never be read or written past its end.
    std::size_t rows() const;
    std::uint32_t read(std::size_t row, U32Column column) const;
    std::uint8_t read(std::size_t row, ByteColumn column) const;
};

struct TableFile {
    TableId id = TableId::Gem;
    Bytes image;  // header and rows, exactly the file's bytes

    static TableFile from_image(TableId id, std::span<const std::uint8_t> image);

    std::string_view file_name() const { return table_file_name(id); }
    TableView view() const { return {id, image}; }
    std::size_t rows() const { return view().rows(); }

    std::uint32_t read(std::size_t row, U32Column column) const { return view().read(row, column); }
    std::uint8_t read(std::size_t row, ByteColumn column) const { return view().read(row, column); }
    void write(std::size_t row, U32Column column, std::uint32_t value);
    void write(std::size_t row, ByteColumn column, std::uint8_t value);
};

// Little-endian helpers over raw images.
std::uint32_t load_u32(std::span<const std::uint8_t> bytes, std::size_t offset);
void store_u32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value);

// Replaces directory/file name whole with the image (a crash leaves the old file or the new one).
// Consumes the table. Returns the operating system's error of the failed step, or no error.
std::error_code write_table(const std::filesystem::path& directory, TableFile table);

}  // namespace vantrell
