#include "app/run_mode.h"

#include "app/app_state.h"
#include "app/apply.h"
#include "app/sentences_apply.h"
#include "app/sentences_tables.h"
#include "app/start_up.h"
#include "loader/mod_folder.h"
#include "platform/platform.h"

#include <charconv>
#include <cstdint>
#include <new>
#include <optional>

namespace vantrell {

std::chrono::milliseconds headless_lock_wait() {
    const std::optional<std::string> text = platform::environment_variable(LOCK_WAIT_VARIABLE);
    if (!text) return APPLY_LOCK_WAIT;
    std::uint32_t milliseconds = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), milliseconds);
    if (error != std::errc() || end != text->data() + text->size()) return APPLY_LOCK_WAIT;
    return std::chrono::milliseconds(milliseconds);
}

bool headless_requested(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--apply") return true;
    }
    return false;
}

int run_headless() {
    const std::optional<std::filesystem::path> mod_folder = current_mod_folder();
    if (!mod_folder) {
        platform::report_fatal_error(NO_MOD_FOLDER_TEXT, false);
        return 1;
    }
    // Held from reading the settings to saving them, so what is saved is what was applied. A run
    // that has to wait says so, as whoever started it may wonder why nothing happens.
    const std::filesystem::path lock_file = lock_file_path(*mod_folder);
    platform::FileLock lock = platform::FileLock::acquire(lock_file, std::chrono::milliseconds(0));
    if (lock.outcome() == platform::FileLock::Outcome::Busy) {
        const std::chrono::milliseconds wait = headless_lock_wait();
        platform::write_error_line(waiting_for_folder_line(wait));
        lock = platform::FileLock::acquire(lock_file, wait);
    }
    if (lock.outcome() == platform::FileLock::Outcome::Busy) {
        // The run log belongs to the run that holds the folder.
        platform::report_fatal_error(BUSY_STATUS, false);
        return 1;
    }
    AppState state = create(*mod_folder, system_discovery_sources(), RunMode::Headless);
    start_apply(state, ApplyCaller::Headless, lock.locked());  // in place: done when it returns
    const int status = state.last_apply && state.last_apply->applied && state.last_apply->saved ? 0 : 1;
    // Refused: nothing was written, and the one who ran it needs to know why.
    if (state.last_apply && state.last_apply->refused) platform::report_fatal_error(state.status, false);
    log_line(state.log, exit_status_line(status));
    flush_log(state.log);
    return status;
}

int run_program(const std::vector<std::string>& arguments, const std::function<int()>& run_window) {
    const bool headless = headless_requested(arguments);
    try {
        if (headless) return run_headless();
        if (!current_mod_folder()) {
            platform::report_fatal_error(NO_MOD_FOLDER_TEXT, true);
            return 1;
        }
        return run_window();
    } catch (const std::bad_alloc&) {
        // Whatever needed the memory has been released by now.
        platform::report_fatal_error(OUT_OF_MEMORY_STATUS, !headless);
        return 1;
    }
}

}  // namespace vantrell
