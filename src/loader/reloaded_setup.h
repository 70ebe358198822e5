#pragma once
// One Reloaded-II installation as its ReloadedII.json describes it, and the applications
// registered in it. Read once per check: discovery, the requirements check, the mod index, the
// conflict scan and the launch all take their facts about Reloaded-II from here, so a path that
// Reloaded-II wrote is turned into a path of this system in one place only (system_path).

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

struct ReloadedSetup {
    LoaderConfig config;                // where ReloadedII.json is, and the prefix its paths are in
    std::filesystem::path config_file;  // ReloadedII.json, a path of this system
    // Each member as written (UTF-8), and as a path of this system; none when missing or not text.
    std::optional<std::string> launcher_written;
    std::optional<std::filesystem::path> launcher;
    std::optional<std::string> mods_written;  // ModConfigDirectory
    std::optional<std::filesystem::path> mods_folder;
    std::optional<std::string> applications_written;  // ApplicationConfigDirectory
    std::optional<std::filesystem::path> applications_folder;
};

// A path as Reloaded-II wrote it, as a path of this system (through its prefix, if any).
std::filesystem::path system_path(const ReloadedSetup& setup, std::string_view written);

// The installation those settings describe; none when ReloadedII.json is missing or is not JSON.
std::optional<ReloadedSetup> read_reloaded_setup(const LoaderConfig& config);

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

// The registered applications whose AppConfig.json reads as a JSON object, in the order the
// applications folder lists them; at most MAX_APPLICATIONS_EXAMINED folders are looked at.
std::vector<AppRegistration> read_applications(const ReloadedSetup& setup);

// Discovery's rule for the game: the first application whose AppId or AppLocation mentions
// "granblue", in any case.
const AppRegistration* first_game_application(std::span<const AppRegistration> applications);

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
