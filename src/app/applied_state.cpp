/*
 * Tells whether the tables on disk match the window's picks; read_disk_tables reads the record and
 * hashes, and the other functions only compare what is in memory.
 */
#include "app/applied_state.h"

#include "app/patch_picks.h"

namespace vantrell {

DiskTables read_disk_tables(const std::filesystem::path& mod_folder) {
    return DiskTables{read_applied_record(mod_folder), hash_table_files(mod_folder)};
}

// Compares what the tables are built from, so selections differing elsewhere still count as the
// same.
bool same_tables(const Selection& a, const Selection& b) {
    return a.sigil_only == b.sigil_only && build_patch_picks(a) == build_patch_picks(b) &&
           patch_trait_mask(a) == patch_trait_mask(b);
}

bool game_changed_since_record(const DiskTables& disk, const SharedGameTables& game) {
    if (!disk.record || disk.record->removed || !tables_readable(game)) return false;
    return disk.record->game_tables != game->hashes;
}

// The first mismatch wins: files altered outside are reported even if the selection differs too.
AppliedState applied_state(const DiskTables& disk, const SharedGameTables& game, const Selection& selection) {
    if (!disk.record || disk.record->removed) return AppliedState::NotApplied;
    if (disk.files != disk.record->written_tables) return AppliedState::ChangedOutside;
    if (game_changed_since_record(disk, game)) return AppliedState::GameChanged;
    if (!same_tables(disk.record->selection, selection)) return AppliedState::ChangesNotApplied;
    return AppliedState::Applied;
}

}  // namespace vantrell
