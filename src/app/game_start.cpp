#include "app/game_start.h"

#include "app/apply.h"
#include "app/on_disk.h"
#include "app/player_files.h"
#include "app/start_up.h"
#include "app/words.h"
#include "loader/mod_folder.h"
#include "loader/steam_launch_options.h"
#include "platform/platform.h"
#include "platform/run_command.h"

#include <exception>
#include <new>
#include <optional>
#include <utility>

namespace vantrell {

namespace {

bool names_entry(const std::string& path) {
    return !path.empty() && platform::entry_exists(platform::path_from_utf8(path));
}

// The read found no game to read: nothing says the game changed, so nothing is set aside.
bool game_not_found(const GameDataError& error) {
    switch (error.failure) {
    case GameDataFailure::GamePathNotSet:
    case GameDataFailure::GamePathRelative:
    case GameDataFailure::GamePathIsFolder:
    case GameDataFailure::IndexMissing: return true;
    default: return false;
    }
}

void take_lines(GameStartCheck& check, std::vector<std::string>& lines) {
    for (std::string& line : lines) check.log.push_back(std::move(line));
}

GameStartCheck check_in_folder(const std::filesystem::path& mod_folder, const DiscoverySources& discovery) {
    GameStartCheck check;
    const platform::SwapRecovery recovery = recover_table_swap(mod_folder);
    if (std::string line = swap_recovery_line(recovery); !line.empty()) check.log.push_back(std::move(line));
    // A removal the recovery finished stays finished, even while its record cannot say so yet.
    if (removal_finished_by(recovery)) return check;
    const std::optional<AppliedRecord> record = read_applied_record(mod_folder);
    if (!record || record->removed) return check;

    const ModPaths paths = game_start_paths(mod_folder, discovery);
    if (record->game_archives && *record->game_archives == game_archive_stamps(paths.game_path)) {
        check.finding = GameStartFinding::UpToDate;
        return check;
    }
    const DiskTables disk{record, hash_table_files(mod_folder)};
    const SharedGameTables game = load_game_tables(paths.game_path);
    if (!tables_readable(game)) {
        if (game->result.error && game_not_found(*game->result.error)) {
            check.finding = GameStartFinding::GameNotFound;
            check.log.push_back(game_start_unchecked_line(*game->result.error, paths.game_search));
            return check;
        }
        // The game is there and its tables cannot be used: those of the record were made from
        // tables that could. The apply below refuses and says why.
    } else if (!game_changed_since_record(disk, game)) {
        // Stamps of their own are written with the next apply; until then the tables are compared.
        check.finding = GameStartFinding::SameTables;
        return check;
    }
    if (disk.files != record->written_tables) {
        check.finding = GameStartFinding::ChangedOutside;
        check.log.emplace_back(GAME_START_CHANGED_OUTSIDE_LINE);
        return check;
    }

    ApplyRequest request{ApplyCaller::GameStart, record->selection, paths, discovery, game, record};
    request.folder_locked = true;
    ApplyOutcome applied = run_apply(request);
    take_lines(check, applied.log);
    if (applied.applied) {
        check.finding = GameStartFinding::Reapplied;
        return check;
    }

    // The game must not get tables made for another one; why goes with the mark, for the window.
    check.log.emplace_back(GAME_START_SET_ASIDE_LINE);
    AppliedRecord aside = *record;
    aside.set_aside = applied.status;
    RemoveRequest removal{paths, record->selection, std::move(aside)};
    removal.folder_locked = true;
    RemoveOutcome removed = run_remove(removal);
    take_lines(check, removed.log);
    check.finding = removed.removed ? GameStartFinding::SetAside : GameStartFinding::NotSetAside;
    return check;
}

void write_log(const std::filesystem::path& mod_folder, const std::vector<std::string>& lines) {
    RunLog log = run_log_in(mod_folder);
    log_line(log, game_start_line(program_version(), mod_folder));
    for (const std::string& line : lines) log_line(log, line);
    (void)write_run_log(log);
}

}  // namespace

ModPaths game_start_paths(const std::filesystem::path& mod_folder, const DiscoverySources& discovery) {
    ModPaths paths;
    paths.mod_folder = mod_folder;
    std::optional<std::string> text;
    if (platform::FileBytes read = platform::read_file(settings_path(mod_folder), SETTINGS_MAX_BYTES); read.ok()) {
        text = std::move(read.bytes);
    }
    Selection saved;  // the game start applies the record's picks, never these
    (void)apply_settings_text(text, saved, paths);
    if (names_entry(paths.game_path)) return paths;
    // As at a window start: a saved path that names nothing gives way to a found one that does.
    const DetectedPaths detected = detect_paths(discovery, mod_folder);
    if (paths.game_path.empty() || names_entry(detected.game_path)) {
        paths.game_path = detected.game_path;
        paths.game_search = detected.steam_problem;
    }
    if (paths.reloaded_path.empty() || names_entry(detected.reloaded_path))
        paths.reloaded_path = detected.reloaded_path;
    return paths;
}

GameStartCheck check_before_game_start(const std::filesystem::path& mod_folder, const DiscoverySources& discovery,
                                       std::chrono::milliseconds lock_wait) {
    // Held from the recovery to the last write: the window or an --apply may be applying here.
    const platform::FileLock lock = platform::FileLock::acquire(lock_file_path(mod_folder), lock_wait);
    if (lock.outcome() == platform::FileLock::Outcome::Busy) {
        return {GameStartFinding::Busy, {game_start_busy_line(lock_wait)}};
    }
    // Without a lock file (a read-only folder) every write fails and says why.
    return check_in_folder(mod_folder, discovery);
}

bool game_start_requested(const std::vector<std::string>& arguments) {
    return platform::wrapped_command(arguments, RUN_OPTION).request != platform::WrappedRequest::None;
}

int run_game_start(const std::vector<std::string>& arguments) {
    const platform::WrappedCommand wrapped = platform::wrapped_command(arguments, RUN_OPTION);
    if (wrapped.request != platform::WrappedRequest::Command) {
        platform::report_fatal_error(RUN_WITHOUT_COMMAND_SENTENCE, false);
        return 2;
    }
    const std::optional<std::filesystem::path> mod_folder = current_mod_folder();
    std::vector<std::string> lines;
    if (!mod_folder) {
        platform::write_error_line(NO_MOD_FOLDER_TEXT);
    } else {
        try {
            lines = check_before_game_start(*mod_folder, system_discovery_sources(), headless_lock_wait()).log;
        } catch (const std::bad_alloc&) {
            lines.push_back(game_start_stopped_line({}));
        } catch (const std::exception& e) {
            lines.push_back(game_start_stopped_line(e.what()));
        }
        // Written and closed before the game runs: nothing of ours stays open in it.
        if (!lines.empty()) write_log(*mod_folder, lines);
    }

    const platform::CommandRun run = platform::run_command(arguments, wrapped.first);
    if (run.ran) return run.exit_status;
    const std::string sentence =
        command_not_started_sentence(arguments[wrapped.first], platform::error_text(run.error));
    platform::report_fatal_error(sentence, false);
    if (mod_folder) {
        lines.push_back(sentence);
        write_log(*mod_folder, lines);
    }
    return platform::not_started_exit_status(run.error);
}

void say_what_a_game_start_did(AppState& state) {
    const std::optional<AppliedRecord>& record = state.disk.record;
    if (!record || !record->removed || record->set_aside.empty()) return;
    const std::string sentence = set_aside_status(*record);
    log_line(state.log, sentence);
    state.status = state.status == START_STATUS ? sentence : sentence + " " + state.status;
}

}  // namespace vantrell
