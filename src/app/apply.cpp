#include "app/apply.h"

#include "app/player_files.h"
#include "app/start_up.h"
#include "app/words.h"
#include "loader/game_version.h"
#include "loader/launch.h"
#include "loader/mod_folder.h"
#include "patch/gacha_tables.h"
#include "patch/table_writer.h"
#include "patch/trait_roll_tables.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <algorithm>
#include <new>
#include <optional>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// The rule for what may be applied

std::optional<ApplyRefusal> selection_refusal(const Selection& selection) {
    if (build_patch_picks(selection).empty()) {
        return ApplyRefusal{selection.gacha_mode ? ApplyRefusal::Kind::EmptyPool : ApplyRefusal::Kind::NoPicks};
    }
    if (selection.gacha_mode) {
        // Every sigil of such a pool would roll from an empty list of second traits.
        std::vector<std::int32_t> blocked = pools_without_allowed_trait(selection.trait_allowed);
        if (!blocked.empty()) return ApplyRefusal{ApplyRefusal::Kind::PoolsWithoutTrait, std::move(blocked)};
    }
    return std::nullopt;
}

ApplyPlan plan_apply(const Selection& selection, const std::filesystem::path& mod_folder,
                     const BaseImagesResult* game_tables) {
    ApplyPlan plan;
    if ((plan.refusal = selection_refusal(selection))) return plan;
    if (game_tables == nullptr || !game_tables->ok()) {
        plan.refusal = ApplyRefusal{ApplyRefusal::Kind::TablesUnreadable,
                                    {},
                                    game_tables ? game_tables->error : std::optional<GameDataError>{}};
        return plan;
    }
    PatchInput input;
    input.table_dir = table_dir(mod_folder);
    input.swap_dir = table_swap_dir(mod_folder);
    input.picks = build_patch_picks(selection);
    input.sigil_only = selection.sigil_only;
    input.trait_mask = patch_trait_mask(selection);
    plan.input = std::move(input);
    return plan;
}

//-----------------------------------------------------------------------------------------------
// The selection as the table writer's picks

namespace {

bool has_sigil(const std::vector<PatchPick>& out, std::uint32_t sigil_id) {
    for (const PatchPick& pick : out)
        if (pick.sigil_id == sigil_id) return true;
    return false;
}

// The one Removed entry is always written without its leftover second trait.
PatchPick unpinned_pick(const SigilDef& entry) {
    return PatchPick{entry.second_trait == SecondTraitKind::Removed, NONE_ID, entry.sigil_id,
                     static_cast<std::int32_t>(entry.level)};
}

}  // namespace

std::vector<PatchPick> resolve_picks(const std::vector<Pick>& picks) {
    std::vector<PatchPick> out;
    for (const Pick& pick : picks) {
        const SigilDef& entry = SIGIL_CATALOGUE[pick.index];
        // The first pick of a sigil wins, with its own trait choice.
        if (has_sigil(out, entry.sigil_id)) continue;
        PatchPick patch = unpinned_pick(entry);
        if (entry.second_trait == SecondTraitKind::Random && pick.sub != 0) {
            // A choice beyond the pool stays random.
            const TraitDef* trait = resolve_sub_choice(entry, pick.sub);
            patch.pinned = trait != nullptr;
            if (trait) patch.trait_id = trait->trait_id;
        }
        out.push_back(patch);
    }
    return out;
}

std::vector<PatchPick> collect_gacha_picks(const std::array<bool, SIGIL_COUNT>& pool) {
    std::vector<PatchPick> out;
    for (std::size_t i = 0; i < SIGIL_CATALOGUE.size(); ++i) {
        const SigilDef& entry = SIGIL_CATALOGUE[i];
        // A flag on an entry that may not be in the pool stays stored but has no effect.
        if (!entry.gacha_eligible || !pool[i] || has_sigil(out, entry.sigil_id)) continue;
        out.push_back(unpinned_pick(entry));
    }
    return out;
}

std::vector<PatchPick> build_patch_picks(const Selection& selection) {
    return selection.gacha_mode ? collect_gacha_picks(selection.gacha_pool) : resolve_picks(selection.picks);
}

TraitMask patch_trait_mask(const Selection& selection) {
    // In exact mode the stored exclusions are kept but do not apply.
    return selection.gacha_mode ? selection.trait_allowed : all_traits_allowed();
}

//-----------------------------------------------------------------------------------------------
// The trait filter seen by pool

namespace {

std::vector<TraitGroup> make_groups() {
    std::vector<TraitGroup> groups;
    for (const FilteredRollType& type : filtered_roll_types()) {
        auto same =
            std::find_if(groups.begin(), groups.end(), [&](const TraitGroup& g) { return g.lists == type.lists; });
        if (same != groups.end()) {
            same->roll_types.push_back(type.roll_type);
            continue;
        }
        TraitGroup group{{type.roll_type}, type.lists, {}};
        for (std::uint8_t number : type.lists) {
            const TraitList& list = TRAIT_LISTS[number];
            for (std::size_t i = 0; i < list.count; ++i) group.traits.push_back(list.first_index + i);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace

const std::vector<TraitGroup>& trait_groups() {
    static const std::vector<TraitGroup> groups = make_groups();
    return groups;
}

std::vector<std::uint8_t> roll_type_lists(std::int32_t roll_type) {
    for (const TraitGroup& group : trait_groups()) {
        if (std::find(group.roll_types.begin(), group.roll_types.end(), roll_type) != group.roll_types.end())
            return group.lists;
    }
    return {};
}

std::size_t allowed_in_group(const TraitGroup& group, const TraitMask& mask) {
    return static_cast<std::size_t>(
        std::count_if(group.traits.begin(), group.traits.end(), [&](std::size_t i) { return mask[i] != 0; }));
}

bool leaves_rolls_alone(const TraitMask& mask) {
    const auto allowed = std::count_if(mask.begin(), mask.end(), [](std::uint8_t v) { return v != 0; });
    return allowed == 0 || static_cast<std::size_t>(allowed) == mask.size();
}

//-----------------------------------------------------------------------------------------------
// Applying

namespace {

// The game's version as its executable says, for the record; empty when unknown.
std::string game_version_text(std::string_view game_path) {
    if (game_path.empty()) return {};
    const GameVersionRead read = read_game_version_file(platform::path_from_utf8(game_path));
    return read.version ? read.version->text() : std::string();
}

// The record of a write just made: what was read from the game, what is on disk now, and the
// selection it came from. The archive files' stamps are those taken right before their tables were
// read: an update landing after them makes the next check read the game again.
AppliedRecord record_of(const Selection& selection, const LoadedGameTables& game, std::string_view game_version) {
    AppliedRecord record;
    record.game_archives = game.stamps;
    record.vantrell_version = program_version();
    record.game_version = std::string(game_version);
    record.applied_at = platform::local_time_text();
    record.game_tables = game_table_hashes(game.result.images);
    record.selection = selection_content(selection);
    return record;
}

// A companion that also keeps, in `staged`, the hashes of the set as it was staged.
TableSetCompanion companion_keeping_hashes(AppliedRecord record, StagedTableHashes& staged) {
    TableSetCompanion companion = applied_record_companion(std::move(record));
    companion.text = [text = std::move(companion.text), &staged](const StagedTableHashes& hashes) {
        staged = hashes;
        return text(hashes);
    };
    return companion;
}

// What is on disk once a swap with `record` as its companion put its set in place: the tables as
// staged (the table folder is the staged folder now, written from memory, hashed as written and
// flushed before the swap: reading it back would only find those bytes again), and the record the
// swap placed (or that waits in the work folder for the next recovery, which its journal commits
// to). `why_not_placed`: the system's words when it waits.
DiskTables disk_after_swap(const std::filesystem::path& mod_folder, const platform::SwapResult& swap,
                           AppliedRecord record, const StagedTableHashes& staged, std::string& why_not_placed) {
    DiskTables disk;
    disk.files = staged;
    switch (swap.companion) {
    case platform::CompanionState::InPlace:
    case platform::CompanionState::NotPlaced:
        record.written_tables = disk.files;  // as the staged record has them: the set is whole
        disk.record = std::move(record);
        if (swap.companion == platform::CompanionState::NotPlaced) {
            why_not_placed = platform::error_text(swap.companion_error);
        }
        break;
    case platform::CompanionState::None:
    case platform::CompanionState::Dropped:
    case platform::CompanionState::Lost: disk.record = read_applied_record(mod_folder); break;
    }
    return disk;
}

// Writes the planned tables with the record of them as the companion of the set, so the two are
// swapped in together; the record's failure is only reported.
platform::SwapResult write_planned(const PatchInput& input, const Selection& selection, const ModPaths& paths,
                                   const LoadedGameTables& game, std::string_view game_version, DiskTables& disk,
                                   std::string& record_error) {
    AppliedRecord record = record_of(selection, game, game_version);
    StagedTableHashes staged;
    const platform::SwapResult swap = write_tables(game.result.images, input, companion_keeping_hashes(record, staged));
    if (swap.set != platform::SetInPlace::New) return swap;
    disk = disk_after_swap(paths.mod_folder, swap, std::move(record), staged, record_error);
    return swap;
}

}  // namespace

ApplyResult apply(const Selection& selection, const ModPaths& paths, const LoadedGameTables& game,
                  std::string_view game_version) {
    ApplyResult result;
    if (game.result.ok()) result.lot_capacity = lot_capacity(game.result.images[TableId::GachaLot]);
    const ApplyPlan plan = plan_apply(selection, paths.mod_folder, &game.result);
    if (!plan.ok()) {
        const bool unreadable = plan.refusal->kind == ApplyRefusal::Kind::TablesUnreadable;
        result.error =
            ApplyError{unreadable ? ApplyError::Kind::ReadTables : ApplyError::Kind::Refused, {}, plan.refusal};
        return result;
    }
    DiskTables disk;
    const platform::SwapResult swap =
        write_planned(*plan.input, selection, paths, game, game_version, disk, result.record_error);
    result.earlier = swap.earlier;
    if (swap.set == platform::SetInPlace::New) result.disk = std::move(disk);
    if (!swap.ok())
        result.error = ApplyError{ApplyError::Kind::WriteTables, platform::error_text(swap.error), {}, swap};
    return result;
}

ApplyResult apply(const Selection& selection, const ModPaths& paths) {
    return apply(selection, paths, *load_game_tables(paths.game_path));
}

DiskTables first_run_setup(const Selection& selection, const ModPaths& paths, const LoadedGameTables& game_tables,
                           DiskTables disk) {
    ensure_manifest(paths.mod_folder);
    // A record means an earlier apply: this is no first start. Tables the player removed stay
    // removed, and tables deleted outside Vantrell are not brought back unasked, until an apply.
    if (disk.record) return disk;
    if (table_set_present(table_dir(paths.mod_folder))) return disk;
    const ApplyPlan plan = plan_apply(selection, paths.mod_folder, &game_tables.result);
    if (!plan.ok()) return disk;  // the warning card or the apply buttons say why
    std::string record_error;
    (void)write_planned(*plan.input, selection, paths, game_tables, game_version_text(paths.game_path), disk,
                        record_error);
    return disk;
}

bool removal_finished_by(const platform::SwapRecovery& recovery) {
    return recovery.intent == platform::SwapIntent::EmptySet && recovery.set == platform::SetInPlace::New &&
           recovery.interruption == platform::Interruption::AfterSwap;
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
        } else {
            paths.game_search = std::move(detected.steam_problem);
        }
    }
    // A headless run and a game start (runs without the window) read the game's tables and version
    // just before, under the same lock: they are used as read. The window's may be minutes old and
    // are checked.
    const bool without_window = request.caller == ApplyCaller::Headless || request.caller == ApplyCaller::GameStart;
    const bool same_game = request.tables && request.tables->game_path == paths.game_path;
    outcome.tables = without_window && same_game ? request.tables : load_game_tables(paths.game_path, request.tables);

    const bool and_run = request.caller == ApplyCaller::ApplyAndRunButton;
    const std::string game_version = without_window && same_game && request.game_version
                                         ? *request.game_version
                                         : game_version_text(paths.game_path);
    const bool game_updated = request.record && !request.record->removed && tables_readable(outcome.tables) &&
                              request.record->game_tables != outcome.tables->hashes;
    const ApplyResult result = apply(request.selection, paths, *outcome.tables, game_version);
    outcome.applied = result.tables_written();
    outcome.refused = result.error && (result.error->kind == ApplyError::Kind::Refused ||
                                       result.error->kind == ApplyError::Kind::ReadTables);
    outcome.disk = result.disk;
    if (std::string earlier = swap_recovery_line(result.earlier); !earlier.empty()) {
        outcome.log.push_back(std::move(earlier));
    }
    if (!result.record_error.empty()) {
        outcome.log.push_back(record_unsaved_line(result.record_error));
    }
    if (!result.ok()) {
        // Tables in place despite the error still start the game; the status says what went wrong.
        if (and_run && outcome.applied) {
            outcome.log.push_back(
                apply_log_line(request.caller, launch_status(start_reloaded(paths, request.discovery))));
        }
        // Runs without the window say the cause and a step that needs no window.
        outcome.status = without_window && result.error->refusal
                             ? headless_refusal_text(*result.error->refusal, paths.game_search)
                             : apply_failure_status(*result.error, and_run);
    } else if (and_run) {
        outcome.status = launch_status(start_reloaded(paths, request.discovery));
    } else if (request.caller == ApplyCaller::Reapply || request.caller == ApplyCaller::GameStart) {
        outcome.status = reapplied_status(request.record->game_version, game_version);
    } else {
        outcome.status = std::string(APPLIED_STATUS);
    }
    if (result.ok() && request.settings_held) outcome.status += " " + std::string(SETTINGS_HELD_CLAUSE);
    if (game_updated && outcome.applied && request.caller != ApplyCaller::Reapply &&
        request.caller != ApplyCaller::GameStart) {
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
            if (lock->outcome() == platform::FileLock::Outcome::Busy ||
                lock->outcome() == platform::FileLock::Outcome::Failed) {
                ApplyOutcome busy;
                busy.status = lock->outcome() == platform::FileLock::Outcome::Busy
                                  ? std::string(BUSY_STATUS)
                                  : lock_failed_status(platform::error_text(lock->error()));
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

//-----------------------------------------------------------------------------------------------
// Removing the tables

namespace {

// True when any of the eight tables is in the folder.
bool any_table_in(const std::filesystem::path& folder) {
    for (std::size_t i = 0; i < TABLE_COUNT; ++i) {
        if (platform::entry_exists(folder / platform::path_from_utf8(table_file_name(static_cast<TableId>(i))))) {
            return true;
        }
    }
    return false;
}

RemoveOutcome remove_in_folder(const RemoveRequest& request) {
    RemoveOutcome outcome;
    const std::filesystem::path& mod_folder = request.paths.mod_folder;
    // The record goes with the empty set: a removal that got as far as its swap is finished with
    // the mark, one that did not leaves the tables and the record as they were.
    AppliedRecord record = request.record.value_or(AppliedRecord{});
    if (!request.record) {
        record.vantrell_version = std::string(program_version());
        record.selection = selection_content(request.selection);
    }
    record.removed = true;
    record.applied_at = platform::local_time_text();
    const bool had_tables = any_table_in(table_dir(mod_folder));
    const platform::SwapResult swap =
        remove_tables(table_dir(mod_folder), table_swap_dir(mod_folder), applied_record_companion(record));
    if (std::string earlier = swap_recovery_line(swap.earlier); !earlier.empty()) {
        outcome.log.push_back(std::move(earlier));
    }
    if (swap.set == platform::SetInPlace::New) {  // the empty set
        outcome.removed = true;
        std::string why_not_placed;
        outcome.disk = disk_after_swap(mod_folder, swap, std::move(record), StagedTableHashes{}, why_not_placed);
        if (!why_not_placed.empty()) {
            outcome.status = removal_unrecorded_status(why_not_placed);
        } else {
            outcome.status = std::string(had_tables ? REMOVED_STATUS : NOTHING_TO_REMOVE_STATUS);
        }
    } else {
        outcome.status = removal_failure_status(swap, platform::error_text(swap.error));
    }
    outcome.log.push_back(removal_log_line(outcome.status));
    return outcome;
}

}  // namespace

RemoveOutcome run_remove(const RemoveRequest& request) {
    try {
        std::optional<platform::FileLock> lock;
        if (!request.folder_locked) {
            lock.emplace(platform::FileLock::acquire(lock_file_path(request.paths.mod_folder), APPLY_LOCK_WAIT));
            if (lock->outcome() == platform::FileLock::Outcome::Busy ||
                lock->outcome() == platform::FileLock::Outcome::Failed) {
                RemoveOutcome busy;
                busy.status = lock->outcome() == platform::FileLock::Outcome::Busy
                                  ? std::string(REMOVE_BUSY_STATUS)
                                  : lock_failed_status(platform::error_text(lock->error()));
                busy.log.push_back(removal_log_line(busy.status));
                return busy;
            }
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
