#include "app/apply.h"

#include "app/patch_picks.h"
#include "app/sentences_applied.h"
#include "app/sentences_apply.h"
#include "app/sentences_start.h"
#include "app/sentences_tables.h"
#include "app/settings.h"
#include "app/version.h"
#include "loader/game_version.h"
#include "loader/launch.h"
#include "loader/mod_folder.h"
#include "patch/gacha_tables.h"
#include "patch/table_writer.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <new>
#include <optional>

namespace vantrell {

namespace {

// The game's version as its executable says, for the record; empty when unknown.
std::string game_version_text(std::string_view game_path) {
    if (game_path.empty()) return {};
    const GameVersionRead read = read_game_version_file(platform::path_from_utf8(game_path));
    return read.version ? read.version->text() : std::string();
}

// The record of a write just made: what was read from the game, what is on disk now, and the
// selection it came from.
AppliedRecord record_of(const Selection& selection, const BaseImagesResult& game, std::string_view game_version,
                        const WrittenTableHashes& written) {
    AppliedRecord record;
    record.vantrell_version = program_version();
    record.game_version = std::string(game_version);
    record.applied_at = platform::local_time_text();
    record.game_tables = game_table_hashes(game.images);
    record.written_tables = written;
    record.selection = selection_content(selection);
    return record;
}

// Writes the planned tables and, once the new set is in place, the record of them; the record's
// failure is only reported.
platform::SwapResult write_planned(const PatchInput& input, const Selection& selection, const ModPaths& paths,
                                   const BaseImagesResult& game, std::string_view game_version, DiskTables& disk,
                                   std::string& record_error) {
    const platform::SwapResult swap = write_tables(game.images, input);
    if (swap.set != platform::SetInPlace::New) return swap;
    disk.files = hash_table_files(paths.mod_folder);
    disk.record = record_of(selection, game, game_version, disk.files);
    if (std::error_code ec = write_applied_record(paths.mod_folder, *disk.record)) {
        record_error = platform::error_text(ec);
    }
    return swap;
}

}  // namespace

ApplyResult apply(const Selection& selection, const ModPaths& paths, const BaseImagesResult& game,
                  std::string_view game_version, bool save_selection) {
    ApplyResult result;
    if (game.ok()) result.lot_capacity = lot_capacity(game.images[TableId::GachaLot]);
    const ApplyPlan plan = plan_apply(selection, paths.mod_folder, &game);
    if (!plan.ok()) {
        const bool unreadable = plan.refusal->kind == ApplyRefusal::Kind::TablesUnreadable;
        result.error =
            ApplyError{unreadable ? ApplyError::Kind::ReadTables : ApplyError::Kind::Refused, {}, plan.refusal};
        return result;
    }
    DiskTables disk;
    const platform::SwapResult swap =
        write_planned(*plan.input, selection, paths, game, game_version, disk, result.record_error);
    if (swap.set == platform::SetInPlace::New) result.disk = std::move(disk);
    if (!swap.ok()) {
        result.error = ApplyError{ApplyError::Kind::WriteTables, platform::error_text(swap.error), {}, swap};
        // Only a set that is in place is saved as the selection.
        if (swap.set == platform::SetInPlace::New) (void)save_settings(selection, paths);
        return result;
    }
    if (!save_selection) return result;
    if (std::error_code ec = save_settings(selection, paths)) {
        result.error = ApplyError{ApplyError::Kind::SaveSettings, platform::error_text(ec)};
    }
    return result;
}

ApplyResult apply(const Selection& selection, const ModPaths& paths) {
    return apply(selection, paths, read_base_images(paths.game_path));
}

DiskTables first_run_setup(const Selection& selection, const ModPaths& paths, const BaseImagesResult& game_tables,
                           DiskTables disk) {
    ensure_manifest(paths.mod_folder);
    // Tables the player removed stay removed until an apply.
    if (disk.record && disk.record->removed) return disk;
    if (table_set_present(table_dir(paths.mod_folder))) return disk;
    const ApplyPlan plan = plan_apply(selection, paths.mod_folder, &game_tables);
    if (!plan.ok()) return disk;  // the warning card or the apply buttons say why
    std::string record_error;
    (void)write_planned(*plan.input, selection, paths, game_tables, game_version_text(paths.game_path), disk,
                        record_error);
    return disk;
}

namespace {

ApplyOutcome run_apply_in_folder(const ApplyRequest& request) {
    ApplyOutcome outcome;
    ModPaths paths = request.paths;
    // Reloaded-II may have learnt about the game since start-up.
    if (paths.game_path.empty()) {
        DetectedPaths detected = detect_paths(request.discovery, paths.mod_folder);
        if (!detected.game_path.empty()) {
            outcome.log.push_back(found_game_line(detected.game_source, detected.game_path));
            paths.game_path = detected.game_path;
            outcome.found_game_path = std::move(detected.game_path);
            outcome.found_game_source = detected.game_source;
        }
    }
    outcome.tables = load_game_tables(paths.game_path, request.tables);

    const bool and_run = request.caller == ApplyCaller::ApplyAndRunButton;
    const std::string game_version = game_version_text(paths.game_path);
    const bool game_updated = request.record && !request.record->removed && tables_readable(outcome.tables) &&
                              request.record->game_tables != outcome.tables->hashes;
    const ApplyResult result =
        apply(request.selection, paths, outcome.tables->result, game_version, !request.settings_held);
    outcome.applied = result.tables_written();
    outcome.saved = result.ok();
    outcome.refused = result.error && (result.error->kind == ApplyError::Kind::Refused ||
                                       result.error->kind == ApplyError::Kind::ReadTables);
    outcome.disk = result.disk;
    if (!result.record_error.empty()) {
        outcome.log.push_back(record_unsaved_line(result.record_error));
    }
    if (!result.ok()) {
        // A failed save still starts the game with the new tables; the status says what was lost.
        if (and_run && outcome.applied) {
            outcome.log.push_back(
                apply_log_line(request.caller, launch_status(start_reloaded(paths, request.discovery))));
        }
        outcome.status = apply_failure_status(*result.error, and_run);
    } else if (and_run) {
        outcome.status = launch_status(start_reloaded(paths, request.discovery));
    } else if (request.caller == ApplyCaller::Reapply) {
        outcome.status = reapplied_status(request.record->game_version, game_version);
    } else {
        outcome.status = std::string(APPLIED_STATUS);
    }
    if (result.ok() && request.settings_held) outcome.status += " " + std::string(SETTINGS_HELD_CLAUSE);
    if (game_updated && outcome.applied && request.caller != ApplyCaller::Reapply) {
        outcome.log.push_back(reapplied_status(request.record->game_version, game_version));
    }
    outcome.log.push_back(apply_log_line(request.caller, outcome.status));
    return outcome;
}

}  // namespace

ApplyOutcome run_apply(const ApplyRequest& request) {
    try {
        std::optional<platform::FileLock> lock;
        if (!request.folder_locked) {
            lock.emplace(platform::FileLock::acquire(lock_file_path(request.paths.mod_folder), APPLY_LOCK_WAIT));
            if (lock->outcome() == platform::FileLock::Outcome::Busy) {
                ApplyOutcome busy;
                busy.status = std::string(BUSY_STATUS);
                busy.log.push_back(apply_log_line(request.caller, busy.status));
                return busy;
            }
            // Without a lock file (a read-only folder) the writes fail and say why.
        }
        return run_apply_in_folder(request);
    } catch (const std::bad_alloc&) {
        ApplyOutcome failed;
        failed.status = std::string(OUT_OF_MEMORY_STATUS);
        failed.log.push_back(apply_log_line(request.caller, failed.status));
        return failed;
    }
}

}  // namespace vantrell
