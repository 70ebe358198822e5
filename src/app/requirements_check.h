#pragma once
// The requirements check off the frame: it reads Reloaded-II's files, the game's executable and
// possibly much of a large Mods folder, so the window runs it on a worker and takes the result
// in at the start of a later frame.

#include "loader/mod_paths.h"
#include "loader/requirements.h"

#include <future>

namespace vantrell {

struct AppState;

inline constexpr std::string_view RECHECKING_STATUS = "Re-checking requirements...";

struct RequirementsJob {
    std::future<RequirementStatus> result;  // valid from the start of a check until it is taken in
    bool recheck = false;                   // started by "Re-check": the status line says when it is done
    bool again = false;                     // asked for again while running: start anew when it ends

    bool running() const { return result.valid(); }
};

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
