#include "app/requirements_check.h"

#include "app/app_state.h"
#include "app/sentences_apply.h"
#include "app/sentences_requirements.h"

#include <exception>
#include <new>
#include <utility>

namespace vantrell {
namespace {

void take_in(AppState& state, CheckResult result, bool recheck) {
    const bool first = state.requirements.required_mods.empty();
    take_game_tables(state, std::move(result.game_tables));
    state.requirements = std::move(result.requirements);
    for (const std::string& line : requirements_log_lines(state.requirements, recheck)) log_line(state.log, line);
    if (recheck) state.status = RECHECKED_STATUS;
    // The first result belongs with the start-up lines.
    if (first) keep_start_lines(state.log);
    flush_log(state.log);
}

}  // namespace

void start_requirements_check(AppState& state, bool recheck) {
    RequirementsJob& job = state.requirements_job;
    if (job.running()) {
        job.again = true;
        job.recheck = job.recheck || recheck;
    } else {
        // Copies: the worker never touches the state. The result is ready before the wake, so
        // that the loop it wakes finds it.
        std::promise<CheckResult> promise;
        job.result = promise.get_future();
        job.worker =
            std::async(std::launch::async, [promise = std::move(promise), wake = job.wake, discovery = state.discovery,
                                            paths = state.paths, known = state.game_tables]() mutable {
                try {
                    promise.set_value(
                        CheckResult{check_requirements(discovery, paths), load_game_tables(paths.game_path, known)});
                } catch (...) {
                    promise.set_exception(std::current_exception());
                }
                const std::lock_guard lock(wake->mutex);
                if (wake->call) wake->call();
            });
        job.recheck = recheck;
        job.again = false;
    }
    if (recheck) state.status = RECHECKING_STATUS;
}

void set_requirements_wake(AppState& state, std::function<void()> wake) {
    CheckWake& slot = *state.requirements_job.wake;
    const std::lock_guard lock(slot.mutex);
    slot.call = std::move(wake);
}

bool collect_requirements_check(AppState& state) {
    RequirementsJob& job = state.requirements_job;
    if (!job.running() || job.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    CheckResult found;
    try {
        found = job.result.get();
    } catch (const std::exception& error) {
        // Out of memory, most likely: the card keeps what it showed, and the player can retry.
        job.worker.wait();
        job.again = false;
        job.recheck = false;
        state.status = dynamic_cast<const std::bad_alloc*>(&error) ? std::string(OUT_OF_MEMORY_STATUS)
                                                                   : check_stopped_status(error.what());
        log_line(state.log, state.status);
        flush_log(state.log);
        return true;
    }
    // Its thread ends right after the wake: no wake comes from it once its result was taken in.
    job.worker.wait();
    const bool recheck = job.recheck;
    if (job.again) {
        // The paths or the files may have changed since it started: its result would be stale.
        start_requirements_check(state, false);
        job.recheck = recheck;
        return false;
    }
    job.recheck = false;
    take_in(state, std::move(found), recheck);
    return true;
}

void finish_requirements_check(AppState& state) {
    while (state.requirements_job.running()) {
        state.requirements_job.result.wait();
        collect_requirements_check(state);
    }
}

void check_requirements_now(AppState& state) {
    take_in(state, {check_requirements(state.discovery, state.paths), state.game_tables}, false);
}

}  // namespace vantrell
