#pragma once
// What Vantrell last wrote into the table folder: vantrell_applied.json in the mod folder (never
// under GBFR/data, where the loader would hand it to the game). With it the window can tell
// whether the game gets the picks it shows, and a start after a game update can rebuild the tables.

#include "catalogue/selection.h"
#include "patch/base_images.h"
#include "patch/table_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace vantrell {

inline constexpr std::string_view APPLIED_RECORD_FILE_NAME = "vantrell_applied.json";

// A table's bytes, as the record keeps them: XXH3-64 in 16 lower-case hex digits.
std::string table_hash(std::span<const std::uint8_t> bytes);

// Hashes of the game's own gem.tbl, gacha_lot.tbl and skill_lot.tbl, in that order.
using GameTableHashes = std::array<std::string, 3>;
GameTableHashes game_table_hashes(const BaseImages& images);

// Hashes of the eight tables, in TableId order; empty where a file is missing.
using WrittenTableHashes = std::array<std::string, TABLE_COUNT>;

struct AppliedRecord {
    std::string vantrell_version;
    std::string game_version;  // as read from the executable; empty when unknown
    std::string applied_at;    // local time, "2026-12-16 14:03:09"
    GameTableHashes game_tables{};
    WrittenTableHashes written_tables{};
    Selection selection;   // as applied: its content (selection_content), in the settings file's keys
    bool removed = false;  // the player removed the tables: nothing writes them back but an apply
};

std::filesystem::path applied_record_path(const std::filesystem::path& mod_folder);

// The file's text: pretty JSON, keys in byte order.
std::string applied_record_text(const AppliedRecord& record);
// None when the text is not a record of ours (a damaged record counts as none).
std::optional<AppliedRecord> parse_applied_record(std::string_view text);

// Read with the usual bounds; none when missing, unreadable or damaged.
std::optional<AppliedRecord> read_applied_record(const std::filesystem::path& mod_folder);
// Replaced whole.
std::error_code write_applied_record(const std::filesystem::path& mod_folder, const AppliedRecord& record);

// The hashes of the eight table files now in the mod's table folder.
WrittenTableHashes hash_table_files(const std::filesystem::path& mod_folder);

}  // namespace vantrell
