#pragma once
// The requirements check off the frame: it reads Reloaded-II's files, the game's executable, the
// game's archive and possibly much of a large Mods folder, so the window runs it on a worker and
// takes the result in at the start of a later frame.

#include "app/loaded_game_tables.h"
#include "loader/mod_paths.h"
#include "loader/requirements.h"

#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace vantrell {

struct AppState;

// What a check finds: the requirements, and the game's tables read again when the game path or
// its archive files changed since the last read.
struct CheckResult {
    RequirementStatus requirements;
    SharedGameTables game_tables;
};

// What a check calls on its own thread once its result is ready: the window wakes its loop with
// it. Shared with the checks under way, so that one started before it was set calls it too.
struct CheckWake {
    std::mutex mutex;
    std::function<void()> call;
};

struct RequirementsJob {
    std::future<CheckResult> result;  // valid from the start of a check until it is taken in
    std::future<void> worker;         // the check's thread, waited for once its result is taken in
    bool recheck = false;             // started by "Re-check": the status line says when it is done
    bool again = false;               // asked for again while running: start anew when it ends
    std::shared_ptr<CheckWake> wake = std::make_shared<CheckWake>();

    bool running() const { return result.valid(); }
};

// Called on a check's thread each time a result is ready, from then on.
void set_requirements_wake(AppState& state, std::function<void()> wake);

// Starts a check of the current discovery sources and paths on a worker thread. While one runs,
// it is only asked to run again when it ends, so a frame never waits for it.
void start_requirements_check(AppState& state, bool recheck);

// Takes a finished check into the state: the requirements, the run log and, for a re-check, the
// status line. Returns whether it did; never waits.
bool collect_requirements_check(AppState& state);

// Waits for a running check (and one asked for meanwhile) and takes it in: headless runs and tests.
void finish_requirements_check(AppState& state);

// The same check on the calling thread, taken in at once.
void check_requirements_now(AppState& state);

}  // namespace vantrell
