#include "app/apply.h"

#include "app/patch_picks.h"
#include "app/sentences_tables.h"
#include "app/settings.h"
#include "loader/launch.h"
#include "loader/mod_folder.h"
#include "patch/gacha_tables.h"
#include "patch/table_writer.h"
#include "platform/platform.h"

#include <new>
#include <optional>

namespace vantrell {

ApplyResult apply(const Selection& selection, const ModPaths& paths, const BaseImagesResult& game) {
    ApplyResult result;
    if (!game.ok()) {
        result.error = ApplyError{ApplyError::Kind::ReadTables, game.error};
        return result;
    }
    result.lot_capacity = lot_capacity(game.images[TableId::GachaLot]);

    PatchInput input;
    input.table_dir = table_dir(paths.mod_folder);
    input.swap_dir = table_swap_dir(paths.mod_folder);
    input.picks = build_patch_picks(selection);
    input.sigil_only = selection.sigil_only;
    input.trait_mask = patch_trait_mask(selection);
    if (platform::SwapResult swap = write_tables(game.images, input); !swap.ok()) {
        result.error = ApplyError{ApplyError::Kind::WriteTables, platform::error_text(swap.error), swap};
        // Only a set that is in place is saved as the selection.
        if (swap.set == platform::SetInPlace::New) (void)save_settings(selection, paths);
        return result;
    }
    if (std::error_code ec = save_settings(selection, paths)) {
        result.error = ApplyError{ApplyError::Kind::SaveSettings, platform::error_text(ec)};
    }
    return result;
}

ApplyResult apply(const Selection& selection, const ModPaths& paths) {
    return apply(selection, paths, read_base_images(paths.game_path));
}

void first_run_setup(const Selection& selection, const ModPaths& paths, const BaseImagesResult& game_tables) {
    std::vector<PatchPick> picks = build_patch_picks(selection);
    ensure_manifest(paths.mod_folder);

    std::filesystem::path dir = table_dir(paths.mod_folder);
    if (table_set_present(dir)) return;
    if (!game_tables.ok()) return;  // the warning card says why

    PatchInput input;
    input.table_dir = std::move(dir);
    input.swap_dir = table_swap_dir(paths.mod_folder);
    input.picks = std::move(picks);
    input.sigil_only = selection.sigil_only;
    input.trait_mask = all_traits_allowed();
    (void)write_tables(game_tables.images, input);
}

std::string apply_failure_status(const ApplyError& error, bool and_run) {
    if (error.kind == ApplyError::Kind::ReadTables) return "Could not read the game's tables: " + error.text;
    if (error.kind == ApplyError::Kind::SaveSettings) {
        return "Applied, but the selection could not be saved: " + error.text +
               ". The game gets these picks, but Vantrell will start without them: make sure the mod folder can "
               "be written to, then apply again.";
    }
    return table_swap_failure_status(error.swap, error.text, and_run);
}

namespace {

std::string_view caller_name(ApplyCaller caller) {
    switch (caller) {
    case ApplyCaller::ApplyButton: return "Apply Picks";
    case ApplyCaller::ApplyAndRunButton: return "Apply & Run Game";
    case ApplyCaller::Headless: return "--apply";
    }
    return "Apply";
}

ApplyOutcome run_apply_in_folder(const ApplyRequest& request) {
    ApplyOutcome outcome;
    ModPaths paths = request.paths;
    // Reloaded-II may have learnt about the game since start-up.
    if (paths.game_path.empty()) {
        DetectedPaths detected = detect_paths(request.discovery);
        if (!detected.game_path.empty()) {
            outcome.log.push_back("The game path was empty; found the game " +
                                  std::string(game_source_words(detected.game_source)) + " at " + detected.game_path);
            paths.game_path = detected.game_path;
            outcome.found_game_path = std::move(detected.game_path);
            outcome.found_game_source = detected.game_source;
        }
    }
    outcome.tables = load_game_tables(paths.game_path, request.tables);

    const bool and_run = request.caller == ApplyCaller::ApplyAndRunButton;
    const ApplyResult result = apply(request.selection, paths, outcome.tables->result);
    outcome.applied = result.tables_written();
    outcome.saved = result.ok();
    if (!result.ok()) {
        // A failed save still starts the game with the new tables; the status says what was lost.
        if (and_run && outcome.applied) outcome.log.push_back("Apply & Run Game: " + start_reloaded(paths));
        outcome.status = apply_failure_status(*result.error, and_run);
    } else if (and_run) {
        outcome.status = start_reloaded(paths);
    } else {
        outcome.status = std::string(APPLIED_STATUS);
    }
    outcome.log.push_back(std::string(caller_name(request.caller)) + ": " + outcome.status);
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
                busy.log.push_back(std::string(caller_name(request.caller)) + ": " + busy.status);
                return busy;
            }
            // Without a lock file (a read-only folder) the writes fail and say why.
        }
        return run_apply_in_folder(request);
    } catch (const std::bad_alloc&) {
        ApplyOutcome failed;
        failed.status = std::string(OUT_OF_MEMORY_STATUS);
        failed.log.push_back(std::string(caller_name(request.caller)) + ": " + failed.status);
        return failed;
    }
}

}  // namespace vantrell
