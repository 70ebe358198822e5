#pragma once
// The Steam launch option that runs this program in front of the game ("<program>" --run
// %command%), and what the player's Steam already has: each account's
// userdata/<account id>/config/localconfig.vdf keeps its launch options under
// UserLocalConfigStore/Software/Valve/Steam/apps/<app id>/LaunchOptions. Steam's files are only
// read, with the KeyValues reader's limits.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

inline constexpr std::string_view RUN_OPTION = "--run";
// What Steam replaces with the game's whole command line.
inline constexpr std::string_view STEAM_COMMAND = "%command%";

// How Steam reads a launch option. On Linux it goes to a POSIX shell (so environment assignments
// may come first); on Windows its first word is the program, as Windows splits a command line.
enum class LaunchOptionForm : std::uint8_t { Posix, Windows };

// The form of the system this program was built for.
LaunchOptionForm native_launch_option_form();

// `"<program>" --run %command%`, the path (UTF-8) quoted for the form. None when the path cannot
// be written into Steam's one-line field: not UTF-8, a control character such as a line break, a
// quote in the Windows form (no Windows name holds one), or %command% itself.
std::optional<std::string> run_launch_option(std::string_view program, LaunchOptionForm form);

// Whether launch options already run a Vantrell through --run: some word naming it, then
// "--run", then "%command%".
enum class RunOptionPresence : std::uint8_t {
    Absent,
    ThisProgram,    // this very program (the same text, or another name of the same file)
    OtherVantrell,  // a program named Vantrell somewhere else: a moved or other copy, which
                    // Steam would start instead of this one (or fail to start)
};

struct RunOptionSearch {
    RunOptionPresence presence = RunOptionPresence::Absent;
    // Where those three words are in the text (bytes), when found.
    std::size_t begin = 0;
    std::size_t end = 0;
    // Something is set besides them: the player's own options, which must stay.
    bool other_options = false;

    bool operator==(const RunOptionSearch&) const = default;
};

RunOptionSearch find_run_option(std::string_view launch_options, std::string_view program, LaunchOptionForm form);

// The player's launch options with this program's option put in: in place of a Vantrell option
// found there; else in place of their first %command% (so environment assignments and other
// wrappers stay in front of it); else in front of them all (their words are then the game's
// arguments). Unchanged when this program's option is there already. None when the program's
// path cannot be written in the form (run_launch_option).
std::optional<std::string> launch_options_with_run(std::string_view existing, std::string_view program,
                                                   LaunchOptionForm form);

// Why an account's settings gave nothing.
enum class LocalConfigFault : std::uint8_t {
    None,
    Missing,         // no localconfig.vdf
    TooLarge,        // over KEY_VALUES_MAX_BYTES
    Unreadable,      // a folder, no permission, a read error
    NotKeyValues,    // detail: the KeyValues reader's reason (a file cut short, too many entries, ...)
    NotLocalConfig,  // no UserLocalConfigStore block
};

// The game's launch options under one of Steam's app ids.
struct GameLaunchOptions {
    std::string app_id;
    std::string text;  // as Steam keeps it (possibly empty)
    RunOptionSearch run{};

    bool operator==(const GameLaunchOptions&) const = default;
};

struct LocalConfigLaunchOptions {
    // Each of the game's app ids (GAME_STEAM_APP_IDS) that has a LaunchOptions entry, in that order.
    std::vector<GameLaunchOptions> games;
    LocalConfigFault fault = LocalConfigFault::None;
    std::string detail{};

    // The entry for that app id; null when there is none.
    const GameLaunchOptions* find(std::string_view app_id) const;
};

// The game's entries of a localconfig.vdf text.
LocalConfigLaunchOptions parse_local_config(std::string_view text, std::string_view program, LaunchOptionForm form);

// Accounts looked at per Steam folder.
inline constexpr std::size_t MAX_STEAM_ACCOUNTS = 64;

struct SteamAccountLaunchOptions {
    std::string account_id;  // the userdata folder's name
    std::filesystem::path local_config;
    bool most_recent = false;  // the account that signed in to Steam last (config/loginusers.vdf)
    LocalConfigLaunchOptions options;
};

// Every account (a userdata folder named by digits) of these Steam folders, each Steam folder
// once however many names lead to it: the most recent sign-in first, then by account id. Reads
// at most MAX_STEAM_ACCOUNTS entries of each userdata folder.
std::vector<SteamAccountLaunchOptions> read_steam_launch_options(const std::vector<std::string>& steam_folders,
                                                                 std::string_view program, LaunchOptionForm form);

}  // namespace vantrell
