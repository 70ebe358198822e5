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

//---------------------------------------------------------------------------------------------
// What the window says about the option: whether Steam already runs this program in front of the
// game, and what to paste.

enum class RunOptionSetting : std::uint8_t {
    Unknown,        // no account whose settings could be read
    NotSet,         // the game's launch options (if any) run no Vantrell
    ThisProgram,    // they run this program
    OtherVantrell,  // they run another copy of Vantrell
};

struct SteamRunOptionSight {
    std::string program;  // this program's path (UTF-8) as the option names it; empty when unknown
    RunOptionSetting setting = RunOptionSetting::Unknown;
    std::string account_id{};      // whose settings tell
    std::string launch_options{};  // the game's launch options in them, as Steam keeps them

    bool operator==(const SteamRunOptionSight&) const = default;
};

// The first account, in read_steam_launch_options' order (the last one signed in first), whose
// settings could be read tells: by the game's entry under either app id, this program's option
// before another Vantrell's before none. Pure.
SteamRunOptionSight run_option_sight(const std::vector<SteamAccountLaunchOptions>& accounts, std::string_view program);

// The same, reading the accounts of those Steam folders.
SteamRunOptionSight steam_run_option_sight(const std::vector<std::string>& steam_folders, std::string_view program,
                                           LaunchOptionForm form);

// What the game's launch options should hold: the player's own with this program's option put in
// (launch_options_with_run; as they are once it is there), or the option alone when Steam's
// settings could not be read; none when the program's path cannot be written there.
std::optional<std::string> launch_options_to_paste(const SteamRunOptionSight& sight, LaunchOptionForm form);

}  // namespace vantrell
