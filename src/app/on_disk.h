#pragma once
// What is on disk: the game's own tables as read, the record of Vantrell's last write
// (vantrell_applied.json), the eight table files, and whether the game gets the picks shown.

#include "catalogue/selection.h"
#include "gamedata/game_tables.h"
#include "patch/base_images.h"
#include "patch/table_file.h"
#include "patch/table_writer.h"
#include "platform/file_stamp.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// What Vantrell last wrote into the table folder: vantrell_applied.json in the mod folder (never
// under GBFR/data, where the loader would hand it to the game). With it the window can tell
// whether the game gets the picks it shows, and a start after a game update can rebuild the tables.
//
// Its one writer is the table swap: applied_record_companion hands the record's text to
// write_tables or remove_tables (patch/table_writer.h), and the folder swap
// (platform/folder_swap.h) puts it in place with the set, or a later recovery does; so the record
// never speaks of a set that is not in place.

inline constexpr std::string_view APPLIED_RECORD_FILE_NAME = "vantrell_applied.json";

// A table's bytes, as the record keeps them: XXH3-64 in 16 lower-case hex digits.
std::string table_hash(std::span<const std::uint8_t> bytes);

// Hashes of the game's own gem.tbl, gacha_lot.tbl and skill_lot.tbl, in that order.
using GameTableHashes = std::array<std::string, 3>;
GameTableHashes game_table_hashes(const BaseImages& images);

// Hashes of the eight tables, in TableId order; empty where a file is missing.
using WrittenTableHashes = std::array<std::string, TABLE_COUNT>;

// data.i and each data.N beside the game's executable, by file name (data.i first, then in name
// order), with their size and modification stamp; none where a file cannot be examined.
using ArchiveStamps = std::vector<std::pair<std::string, std::optional<platform::FileStamp>>>;

// The stamps of the game's archive files now; none for a path that is empty or not a full one.
// A directory listing and a stamp per file: no file is opened.
ArchiveStamps game_archive_stamps(std::string_view game_path);

struct AppliedRecord {
    std::string vantrell_version;
    std::string game_version;  // as read from the executable; empty when unknown
    std::string applied_at;    // local time, "2026-12-16 14:03:09"
    GameTableHashes game_tables{};
    WrittenTableHashes written_tables{};
    Selection selection;   // as applied: its content (selection_content), in the settings file's keys
    bool removed = false;  // the player removed the tables: nothing writes them back but an apply
    // The game's archive files as they were when its tables were read for this write; none in the
    // records of earlier releases. While they are unchanged, so are the game's tables, and a game
    // start need not read them.
    std::optional<ArchiveStamps> game_archives{};
    // A game start found the game changed and could not apply the picks to it, so it set the
    // tables aside (`removed` is set too): why, as the player reads it. Empty otherwise.
    std::string set_aside{};
};

std::filesystem::path applied_record_path(const std::filesystem::path& mod_folder);

// The file's text: pretty JSON, keys in byte order.
std::string applied_record_text(const AppliedRecord& record);
// None when the text is not a record of ours (a damaged record counts as none).
std::optional<AppliedRecord> parse_applied_record(std::string_view text);

// Read with the usual bounds; none when missing, unreadable or damaged.
std::optional<AppliedRecord> read_applied_record(const std::filesystem::path& mod_folder);

// The record as the companion of a table set: `record` with the hashes of the set as staged for
// its written tables (none for the empty set of a removal). The swap's work folder must be in the
// mod folder (table_swap_dir), where the record lives.
TableSetCompanion applied_record_companion(AppliedRecord record);

// The hashes of the eight table files now in the mod's table folder.
WrittenTableHashes hash_table_files(const std::filesystem::path& mod_folder);

//-----------------------------------------------------------------------------------------------
// The game's own tables, read once and kept: start-up, the warning card, every apply and the
// lot capacity share one read, which is repeated only when the game path or the game's archive
// files change.

struct LoadedGameTables {
    std::string game_path;  // the path they were read for, as written
    // data.i and each data.N beside the executable, as they were when read.
    std::vector<std::pair<std::string, std::optional<platform::FileStamp>>> stamps;
    BaseImagesResult result;   // the images, or the sentence saying why they cannot be had
    GameTableHashes hashes{};  // of the game's three tables, when read
};

// Immutable once read, so a worker and the window can hold the same one.
using SharedGameTables = std::shared_ptr<const LoadedGameTables>;

// The tables for game_path: `known` itself when it was read for the same path and no archive
// file changed since, else a fresh read.
SharedGameTables load_game_tables(std::string_view game_path, const SharedGameTables& known = nullptr);

// True when tables were read and can be used.
inline bool tables_readable(const SharedGameTables& tables) { return tables && tables->result.ok(); }

//-----------------------------------------------------------------------------------------------
// Whether the game gets the picks the window shows: the record of the last write and the eight
// files as they are now (read off the frame, with the game's tables), compared with the
// selection in memory. Comparing costs no disk access, so the window does it every frame.

// What is on disk of ours: the record and the eight table files.
struct DiskTables {
    std::optional<AppliedRecord> record;
    WrittenTableHashes files{};
};

// Read from the mod folder; off the frame.
DiskTables read_disk_tables(const std::filesystem::path& mod_folder);

enum class AppliedState : std::uint8_t {
    NotApplied,         // no record
    Removed,            // the record says the tables were removed (by the player, or set aside at a game start)
    TablesMissing,      // the record stands for tables of which none is on disk: deleted outside Vantrell
    ChangedOutside,     // the files on disk are not the ones recorded
    GameChanged,        // the game's own tables are not the ones the record was made from
    ChangesNotApplied,  // the selection differs from the one applied
    Applied,            // the game gets these picks
};

AppliedState applied_state(const DiskTables& disk, const SharedGameTables& game, const Selection& selection);

// True when the two selections give the same tables: the same picks of their modes, sigils only,
// and the same trait mask.
bool same_tables(const Selection& a, const Selection& b);

// The game's own tables are not the ones of the record (and the record stands for tables on disk).
bool game_changed_since_record(const DiskTables& disk, const SharedGameTables& game);

}  // namespace vantrell
