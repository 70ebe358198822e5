#pragma once
// One Reloaded-II installation as its ReloadedII.json describes it, and the applications
// registered in it. Read once per check: discovery, the requirements check, the mod index, the
// conflict scan and the launch all take their facts about Reloaded-II from here, so a path that
// Reloaded-II wrote is turned into a path of this system in one place only (system_path).

#include "loader/json_file.h"
#include "loader/loader_config.h"
#include "loader/mod_paths.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// Registered applications looked at; a player has a handful.
inline constexpr std::size_t MAX_APPLICATIONS_EXAMINED = 256;

// How Reloaded-II chooses one of its folders when it starts, and so which one it uses.
enum class FolderChoice : std::uint8_t {
    Configured,  // the folder ReloadedII.json names; it exists
    Portable,    // portable.txt lies beside Reloaded-II.exe: the folder beside it, whatever the settings say
    Default,     // ReloadedII.json names no folder, or one that does not exist: the default beside
                 // Reloaded-II.exe, which Reloaded-II puts back (and makes) at its next start
    AsWritten,   // the named folder does not exist and no Reloaded-II.exe is known to look beside
};

struct ReloadedFolder {
    FolderChoice choice = FolderChoice::Configured;
    std::string written;                    // as Reloaded-II names it (UTF-8; a Windows path in a prefix)
    std::filesystem::path path;             // as a path of this system
    std::optional<std::string> configured;  // the member of ReloadedII.json as written; none when missing, null or ""
};

// How the Reloaded-II.exe whose folders are the defaults is known.
enum class LauncherOrigin : std::uint8_t {
    None,              // it is not known
    Settings,          // LauncherPath of ReloadedII.json
    BesideModsFolder,  // the settings do not name it (or cannot be read): it lies beside the folder
                       // named Mods that holds this mod's folder
    PlayerPath,        // the settings do not name it: the Reloaded-II.exe the player set
};

// The folders this program reads; none when neither ReloadedII.json nor Reloaded-II.exe gives one.
struct ReloadedFolders {
    std::optional<ReloadedFolder> applications;  // ApplicationConfigDirectory, default "Apps"
    std::optional<ReloadedFolder> mods;          // ModConfigDirectory, default "Mods"
    // ReloadedII.json exists but Reloaded-II cannot read it (its path, and the line and reason when
    // it is not JSON): Reloaded-II then starts with its defaults, the folders beside
    // Reloaded-II.exe, and so do these. None when it was read.
    std::optional<JsonFileProblem> settings_problem{};
    LauncherOrigin launcher_origin = LauncherOrigin::None;
};

struct ReloadedSetup {
    LoaderConfig config;                // where ReloadedII.json is, and the prefix its paths are in
    std::filesystem::path config_file;  // ReloadedII.json, a path of this system
    // The launcher as Reloaded-II names it (UTF-8), and as a path of this system; none when not
    // known. From LauncherPath, or found as folders.launcher_origin says.
    std::optional<std::string> launcher_written;
    std::optional<std::filesystem::path> launcher;
    bool portable = false;  // portable.txt lies beside the launcher
    ReloadedFolders folders;
};

// A path as Reloaded-II wrote it, as a path of this system (through its prefix, if any).
std::filesystem::path system_path(const ReloadedSetup& setup, std::string_view written);

// The installation those settings describe, with its folders chosen as Reloaded-II chooses them at
// its start: portable.txt beside the launcher first, then the folder named when it exists, else
// the default beside the launcher. Settings Reloaded-II cannot read name nothing (and say why in
// folders.settings_problem). Where the settings do not name the launcher, it is the Reloaded-II.exe
// beside the folder named Mods that holds own_mod_folder, else reloaded_path when that names an
// existing .exe. None when ReloadedII.json is missing.
std::optional<ReloadedSetup> read_reloaded_setup(const LoaderConfig& config,
                                                 const std::filesystem::path& own_mod_folder = {},
                                                 std::string_view reloaded_path = {});

// The Reloaded-II.exe beside the folder holding this mod's folder, when that folder is named Mods
// (in any case): Reloaded-II's default Mods folder, and so that launcher's. None otherwise.
std::optional<std::filesystem::path> launcher_beside_mods_folder(const std::filesystem::path& own_mod_folder);

// The folder beside the launcher as Reloaded-II names it: "Z:\R2\Reloaded-II.exe" and "Mods" give
// "Z:\R2\Mods". None when the launcher's text names no folder.
std::optional<std::string> beside_launcher(std::string_view launcher_written, std::string_view name);

// An application registered in Reloaded-II: Apps/<folder>/AppConfig.json.
struct AppRegistration {
    std::filesystem::path config_file;  // its AppConfig.json, a path of this system
    std::string app_id;                 // AppId as written; empty when absent
    std::string location_written;       // AppLocation as written; empty when absent
    // AppLocation made absolute as Reloaded-II does it: what it compares a --launch path with.
    // Empty when AppLocation is.
    std::string location_absolute;
    std::filesystem::path location;  // location_absolute as a path of this system
    // EnabledMods in its order, its strings only; none when it is not an array.
    std::optional<std::vector<std::string>> enabled_mods;
};

// An application folder whose AppConfig.json Reloaded-II cannot read: it does not list the
// application.
struct UnreadableApplication {
    JsonFileProblem problem;
    bool mentions_game = false;  // its folder's name or its text mentions the game, as game_application looks
};

// The registered applications: those whose AppConfig.json (spelled in any case) Reloaded-II reads,
// and those whose file it cannot, in the order the applications folder lists them; at most
// MAX_APPLICATIONS_EXAMINED folders are looked at.
struct ApplicationList {
    std::vector<AppRegistration> readable;
    std::vector<UnreadableApplication> unreadable;
};
ApplicationList read_applications(const ReloadedSetup& setup);

// The unreadable AppConfig.json that is likely the game's (the first that mentions it); null when none.
const UnreadableApplication* unreadable_game_application(const ApplicationList& applications);

// The game's application: of those whose AppId or AppLocation mentions "granblue" in any case (a
// game registered twice has a second one, its AppId ending in "_dup"), the first whose location
// exists, else the first. Discovery, the checks and the launch all take the game from here.
const AppRegistration* game_application(std::span<const AppRegistration> applications);

// How Reloaded-II makes an application's AppLocation absolute: a fully qualified path is taken as
// it is; anything else is joined to the folder of its AppConfig.json (as Reloaded-II wrote that
// folder) and normalised as Windows' GetFullPath does: separators, "." and "..", and the periods
// and spaces Windows drops from names. A path that is absolute on this system counts as fully
// qualified too. Pure text; the result keeps the folder's kind of separator.
std::string reloaded_absolute_location(std::string_view app_config_folder, std::string_view location);

// Whether Reloaded-II has the game registered at the game path, for the checks and the launch.
enum class RegistrationState : std::uint8_t {
    NotRegistered,     // no application is the game
    Registered,        // an application's location names the game path's file (or no game path is set)
    ElsewhereMissing,  // the game's application names a file that does not exist
    Elsewhere,         // the game's application names another existing file than the game path
};

struct GameRegistration {
    RegistrationState state = RegistrationState::NotRegistered;
    const AppRegistration* application = nullptr;  // none when NotRegistered
};

// The application for the game at `game_path` (UTF-8, possibly empty): the first whose location
// names the same file, as the file system compares (case, links); otherwise discovery's choice,
// told apart by where it points.
GameRegistration find_game_registration(std::span<const AppRegistration> applications, std::string_view game_path);

}  // namespace vantrell
