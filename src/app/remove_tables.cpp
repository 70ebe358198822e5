/*
 * Takes the program's tables out of the mod folder and records that they were removed. run_remove
 * gets the folder's lock and then calls remove_in_folder, which swaps in the empty set, hashes
 * what is there and writes the record. Each return carries a status and a log line for the caller
 * to show.
 */
#include "app/remove_tables.h"

#include "app/apply.h"
#include "app/sentences_applied.h"
#include "app/sentences_apply.h"
#include "app/version.h"
#include "loader/mod_folder.h"
#include "patch/table_writer.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <new>

namespace vantrell {

namespace {

RemoveOutcome remove_in_folder(const RemoveRequest& request) {
    RemoveOutcome outcome;
    const std::filesystem::path& mod_folder = request.paths.mod_folder;
    const platform::SwapResult swap = remove_tables(table_dir(mod_folder), table_swap_dir(mod_folder));
    if (swap.set == platform::SetInPlace::New) {  // the empty set
        outcome.removed = true;
        // Hashed after the swap, so that `disk` describes the folder as the removal left it.
        DiskTables disk{request.record, hash_table_files(mod_folder)};
        // The removed mark needs a record to stand in, so one is made from the request when there
        // was none.
        if (!disk.record) {
            disk.record.emplace();
            disk.record->vantrell_version = program_version();
            disk.record->selection = request.selection;
        }
        disk.record->removed = true;
        disk.record->applied_at = platform::local_time_text();
        const std::error_code record_error = write_applied_record(mod_folder, *disk.record);
        outcome.disk = std::move(disk);
        // A failed record write changes only the sentence; the tables are already gone, so
        // `removed` and `disk` stand.
        outcome.status =
            record_error ? removal_unrecorded_status(platform::error_text(record_error)) : std::string(REMOVED_STATUS);
    } else {
        outcome.status = removal_failure_status(swap, platform::error_text(swap.error));
    }
    outcome.log.push_back(removal_log_line(outcome.status));
    return outcome;
}

}  // namespace

RemoveOutcome run_remove(const RemoveRequest& request) {
    try {
        const platform::FileLock lock =
            platform::FileLock::acquire(lock_file_path(request.paths.mod_folder), APPLY_LOCK_WAIT);
        if (lock.outcome() == platform::FileLock::Outcome::Busy) {
            RemoveOutcome busy;
            busy.status = std::string(REMOVE_BUSY_STATUS);
            busy.log.push_back(removal_log_line(busy.status));
            return busy;
        }
        return remove_in_folder(request);
    } catch (const std::bad_alloc&) {
        RemoveOutcome failed;
        failed.status = std::string(OUT_OF_MEMORY_STATUS);
        failed.log.push_back(removal_log_line(failed.status));
        return failed;
    }
}

}  // namespace vantrell
