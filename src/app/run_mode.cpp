#include "app/run_mode.h"

#include "app/app_state.h"
#include "app/apply.h"
#include "app/sentences_apply.h"
#include "app/sentences_presets.h"
#include "app/sentences_tables.h"
#include "app/start_up.h"
#include "catalogue/share_code.h"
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

HeadlessRequest headless_request(const std::vector<std::string>& arguments) {
    HeadlessRequest request;
    int given = 0;
    // The program path comes first and is no option.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument != "--code" && argument != "--preset") continue;
        if (i + 1 == arguments.size()) {
            if (request.problem.empty()) request.problem = missing_option_value_sentence(argument);
            break;
        }
        (argument == "--code" ? request.code : request.preset) = arguments[++i];
        if (++given > 1) request.problem = std::string(ONE_SELECTION_OPTION_SENTENCE);
    }
    return request;
}

namespace {

// Ends a run that applies nothing: the sentence on standard error and in the log.
int refuse(AppState& state, const std::string& sentence) {
    platform::report_fatal_error(sentence, false);
    log_line(state.log, sentence);
    log_line(state.log, "Exit status 1");
    flush_log(state.log);
    return 1;
}

// The selection the request names, or why there is none.
struct Chosen {
    std::optional<Selection> selection;
    std::string problem;
    std::string source;  // for the log
};

Chosen chosen_selection(const AppState& state, const HeadlessRequest& request) {
    if (request.code) {
        ShareCodeDecode decoded = decode_share_code(*request.code);
        if (!decoded.ok()) return {std::nullopt, share_code_problem_sentence(decoded.failure), {}};
        return {std::move(decoded.selection), {}, "Selection from --code"};
    }
    const std::optional<std::size_t> position = find_preset(state.presets, *request.preset);
    if (!position) return {std::nullopt, unknown_preset_sentence(*request.preset, state.presets), {}};
    const Preset& preset = state.presets.presets[*position];
    return {preset.selection, {}, "Selection from the preset \"" + preset.name + "\""};
}

}  // namespace

int run_headless(const HeadlessRequest& request) {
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
    if (!request.problem.empty()) return refuse(state, request.problem);
    if (request.code || request.preset) {
        const Chosen chosen = chosen_selection(state, request);
        if (!chosen.selection) return refuse(state, chosen.problem);
        log_line(state.log, headless_selection_line(chosen.source, *chosen.selection));
        state.selection = selection_content(*chosen.selection);
        save_selection(state, lock.locked());  // in place: saved when it returns
    }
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
        if (headless) return run_headless(headless_request(arguments));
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
