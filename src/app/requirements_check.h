#pragma once
// The requirements check as a job: it reads Reloaded-II's files, the game's executable, the
// game's archive and possibly much of a large Mods folder, so it never runs inside a frame. Its
// result is taken in between frames.

#include "app/applied_state.h"
#include "app/loaded_game_tables.h"
#include "app/settings.h"
#include "loader/requirements.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

struct AppState;

// What a check finds: the requirements, the game's tables read again when the game path or its
// archive files changed since the last read, and the mod's tables on disk with their record.
struct CheckResult {
    RequirementStatus requirements;
    SharedGameTables game_tables;
    DiskTables disk;
    unsigned disk_changes = 0;  // AppState::disk_changes when the check started
    // The game path was empty and discovery found the game this time.
    std::optional<std::string> found_game_path{};
    PathSource found_game_source = PathSource::None;
    // The settings file read again, when it could not be read before.
    struct SettingsRetry {
        SettingsLoad load;
        Selection selection;
        ModPaths paths;
    };
    std::optional<SettingsRetry> settings_retry{};
};

// Checks the current discovery sources and paths. A check asked for while one runs runs once
// more after it, with the paths of then; `recheck` ("Re-check" was pressed) makes the status line
// say when it is done.
void start_requirements_check(AppState& state, bool recheck);

// Takes a finished check into the state: the requirements, the game's tables, the disk, the run
// log and, after "Re-check", the status line. When the game changed since the last apply, the
// picks are applied again.
void take_requirements_check(AppState& state, CheckResult result);

}  // namespace vantrell
