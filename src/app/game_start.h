#pragma once
// Bringing Vantrell's tables up to date before the game starts: `Vantrell --run <command>`, the
// launch option Steam runs in front of the game ("<Vantrell>" --run %command%). Under the mod
// folder's lock it finishes a swap a kill cut off; when the game's archive files changed since the
// record of the last apply, and its tables with them, it applies the recorded picks again through
// the one apply (never touching picker_settings.json), or, when they cannot be applied, sets
// Vantrell's tables aside as a removal does and keeps why in the record for the next window start.
// Then it hands over to the command. Nothing here keeps the game from starting: each problem goes
// to the run log, and the command runs anyway.

#include "app/state.h"
#include "loader/discovery_sources.h"
#include "loader/mod_paths.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrell {

// What the check before the game found, and what it did.
enum class GameStartFinding : std::uint8_t {
    NoTables,        // no record, or the tables are removed or set aside: nothing to bring up to date
    UpToDate,        // the game's archive files are as the record has them: nothing was read
    SameTables,      // they changed (or the record has no stamps), the game's tables did not
    ChangedOutside,  // the game's tables changed, the mod's are not the ones recorded: left alone
    GameNotFound,    // the game's files changed, and its tables cannot be found: left alone
    Reapplied,       // the recorded picks were applied to the changed game's tables
    SetAside,        // they could not be: Vantrell's tables were set aside
    NotSetAside,     // nor could the tables be set aside: they stay as they were
    Busy,            // another run held the folder for the whole wait: nothing was looked at
};

struct GameStartCheck {
    GameStartFinding finding = GameStartFinding::NoTables;
    // Lines for the run log; none when nothing was written and nothing went wrong.
    std::vector<std::string> log;
};

// The paths a game start works with: the saved game path where it names something, else the one
// discovery finds (discovery runs only then). picker_settings.json is only read, whatever it holds.
ModPaths game_start_paths(const std::filesystem::path& mod_folder, const DiscoverySources& discovery);

// The check before the game, holding the folder's lock (waiting up to `lock_wait` for it). While
// the game's archive files are as recorded it reads no more than the record, the settings and their
// stamps, and writes nothing.
GameStartCheck check_before_game_start(const std::filesystem::path& mod_folder, const DiscoverySources& discovery,
                                       std::chrono::milliseconds lock_wait);

// True when the command line holds --run: everything after the first one is the game's command.
bool game_start_requested(const std::vector<std::string>& arguments);

// The whole of --run: the check, the run log when it has something to say (written and closed
// first), then the command. Linux: this process becomes the command, so only a command that could
// not be started returns (126 or 127, with a sentence on standard error and in the log). Windows:
// the command's exit status once it ends. --run without a command: 2, with a sentence.
int run_game_start(const std::vector<std::string>& arguments);

// At a start: when a game start set the tables aside, the status line and the run log say what
// happened and what to do.
void say_what_a_game_start_did(AppState& state);

}  // namespace vantrell
