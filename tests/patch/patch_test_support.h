/*
 * Lets tests state expected tables as edits of a shared base image. A test copies an image from
 * fixture(), changes it with set_field, which finds its place through field_at, and compares the
 * result with EXPECT_SAME_IMAGE. TRANSMARVEL_RUNS and transmarvel_rows give the rows that picks
 * are expected to fill.
 */
#pragma once
// Shared helpers of the patching tests: field access on raw images, the Transmarvel rows as the
// game lays them out, and file reads and writes.

#include "fixtures/base_tables_fixture.h"
#include "fixtures/temp_dir.h"
#include "patch/table_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantrell::patch_test {

// Built on the first call and then shared by the tests of the program; const makes a test copy it
// before changing anything.
inline const BaseImages& fixture() {
    static const BaseImages base = synthetic_base_images();
    return base;
}

// Row 778, offset 4 of gem.tbl is 8 + 778 * 64 + 4 = 49804. The row is not compared with the
// image, so callers must stay within its rows.
inline std::size_t field_at(TableId id, std::size_t row, std::size_t offset) {
    return TABLE_HEADER_SIZE + row * table_row_size(id) + offset;
}

inline std::uint32_t field(const Bytes& image, TableId id, std::size_t row, std::size_t offset) {
    return load_u32(image, field_at(id, row, offset));
}

inline void set_field(Bytes& image, TableId id, std::size_t row, std::size_t offset, std::uint32_t value) {
    store_u32(image, field_at(id, row, offset), value);
}

// The count the header claims, which can exceed the rows present in a shortened image.
inline std::uint32_t row_count_of(const Bytes& image) { return load_u32(image, 0); }

// Covers first_row up to, but not including, first_row + rows.
struct LotRun {
    std::size_t first_row;
    std::size_t rows;
    std::uint32_t key;
};

// The Transmarvel's lot-group rows of gacha_lot.tbl, in file order.
inline constexpr std::array<LotRun, 13> TRANSMARVEL_RUNS{{
    {652, 26, 0x5AD4ADAD},
    {678, 22, 0xB3976B98},
    {700, 22, 0x090F0E91},
    {722, 22, 0xF527EF32},
    {768, 6, 0x5AD4ADAD},
    {774, 6, 0xB3976B98},
    {780, 6, 0x090F0E91},
    {786, 6, 0xF527EF32},
    {890, 4, 0x81216A95},
    {894, 20, 0x9092654F},
    {914, 8, 0x36879ED7},
    {922, 5, 0x6E52A69A},
    {927, 9, 0x1F44C95D},
}};

// The position in the result is the index of the pick that belongs there: entry 26 is row 678, the
// first after the opening run. There are 162 entries.
inline std::vector<std::size_t> transmarvel_rows() {
    std::vector<std::size_t> rows;
    for (const LotRun& run : TRANSMARVEL_RUNS)
        for (std::size_t r = run.first_row; r < run.first_row + run.rows; ++r) rows.push_back(r);
    return rows;
}

// Index of the first differing byte, or -1; makes a failed whole-image comparison readable.
inline long first_difference(const Bytes& a, const Bytes& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    // When one image is the beginning of the other, the shorter length is the answer: 10 and 12
    // bytes with equal starts give 10.
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// On failure the arguments are evaluated a second time for the sizes, so they should have no side
// effects.
#define EXPECT_SAME_IMAGE(actual, expected)                                       \
    EXPECT_EQ(::vantrell::patch_test::first_difference((actual), (expected)), -1) \
        << "sizes " << (actual).size() << " and " << (expected).size()

// A file that cannot be opened yields empty Bytes, not an error. Binary mode keeps line-end bytes
// unchanged on Windows.
inline Bytes read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using ScratchDir = test::TempDir;

}  // namespace vantrell::patch_test
