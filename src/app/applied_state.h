#pragma once
// Whether the game gets the picks the window shows: the record of the last write and the eight
// files as they are now (read off the frame, with the game's tables), compared with the
// selection in memory. Comparing costs no disk access, so the window does it every frame.

#include "app/applied_record.h"
#include "app/loaded_game_tables.h"
#include "catalogue/selection.h"

#include <cstdint>
#include <optional>

namespace vantrell {

// What is on disk of ours: the record and the eight table files.
struct DiskTables {
    std::optional<AppliedRecord> record;
    WrittenTableHashes files{};
};

// Read from the mod folder; off the frame.
DiskTables read_disk_tables(const std::filesystem::path& mod_folder);

enum class AppliedState : std::uint8_t {
    NotApplied,         // no record, or the player removed the tables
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
