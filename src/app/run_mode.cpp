#include "app/run_mode.h"

#include "app/app_state.h"
#include "app/apply.h"
#include "app/sentences_apply.h"
#include "loader/mod_folder.h"
#include "platform/platform.h"

#include <new>
#include <optional>

namespace vantrell {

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
    // Held from reading the settings to saving them, so what is saved is what was applied.
    const platform::FileLock lock = platform::FileLock::acquire(lock_file_path(*mod_folder), APPLY_LOCK_WAIT);
    if (lock.outcome() == platform::FileLock::Outcome::Busy) {
        // The run log belongs to the run that holds the folder.
        platform::report_fatal_error(BUSY_STATUS, false);
        return 1;
    }
    AppState state = create(*mod_folder, system_discovery_sources(), RunMode::Headless);
    ApplyRequest request = apply_request(state, ApplyCaller::Headless);
    request.folder_locked = lock.locked();
    ApplyOutcome outcome = run_apply(request);
    const int status = outcome.applied && outcome.saved ? 0 : 1;
    outcome.log.push_back(exit_status_line(status));
    finish_apply(state, std::move(outcome));  // writes the run log once more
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
