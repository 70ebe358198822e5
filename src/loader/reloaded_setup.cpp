/*
 * Works out where Reloaded-II's launcher and folders are, lists the applications registered there
 * and finds the game among them. read_reloaded_setup settles the launcher first, since the
 * portable mark and the default folders are looked for beside it; read_applications then walks the
 * chosen folder, and the game lookups search its list. Paths exist in two forms: the text as
 * Reloaded-II writes it, which is joined and normalised as text, and the path on this system,
 * which system_path makes from it for touching the disk. The lookups return pointers into the
 * caller's list, which must outlive them.
 */
#include "loader/reloaded_setup.h"

#include "loader/json_file.h"
#include "loader/reloaded_files.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

#include <algorithm>
#include <vector>

namespace vantrell {
namespace {

// Must stay lower case, because mentions_game searches for it in text it has lowered first.
constexpr std::string_view GAME_MATCH_WORD = "granblue";

// Reloaded-II's own names: the file that makes it portable, and its folders beside itself.
constexpr std::string_view PORTABLE_MARK = "portable.txt";
constexpr std::string_view DEFAULT_APPLICATIONS = "Apps";
constexpr std::string_view DEFAULT_MODS = "Mods";
constexpr std::string_view LAUNCHER_NAME = "Reloaded-II.exe";

bool mentions_game(const std::string& text) {
    return to_lower_unicode(text).find(GAME_MATCH_WORD) != std::string::npos;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// True for "C:game.exe" as well as "C:\game.exe"; only the third character tells the
// drive-relative form from the absolute one.
bool has_drive(std::string_view text) { return text.size() >= 2 && is_drive_letter(text[0]) && text[1] == ':'; }

// What .NET's Path.IsPathFullyQualified accepts: "C:\..." and "\\server\share\..." (or "\\?\...").
bool windows_fully_qualified(std::string_view text) {
    if (has_drive(text)) return text.size() >= 3 && is_separator(text[2]);
    return text.size() >= 2 && is_separator(text[0]) && is_separator(text[1]);
}

// The second test lets in paths that are absolute on this system without being Windows paths, such
// as "/home/x" on Linux.
bool fully_qualified(std::string_view text) {
    return windows_fully_qualified(text) || platform::path_from_utf8(text).is_absolute();
}

// A folder text cut into its root ("C:\", "\\server\share\", "/" or nothing) and the rest, with
// the separator its kind of path uses.
struct RootSplit {
    std::string root;
    std::string_view rest;
    char separator = '\\';
};

// `rest` is a view into `text`, so the text must outlive the result; `root` is a copy and may be
// kept.
RootSplit split_root(std::string_view text) {
    if (has_drive(text)) {
        // "C:\Games" and "C:Games" both give the root "C:\" and the rest "Games"; only the number
        // of characters skipped differs.
        const std::size_t skip = text.size() >= 3 && is_separator(text[2]) ? 3 : 2;
        return {std::string(text.substr(0, 2)) + "\\", text.substr(skip), '\\'};
    }
    if (text.size() >= 2 && is_separator(text[0]) && is_separator(text[1])) {
        // \\server\share: both names belong to the root.
        std::size_t end = 2;
        // For "\\srv\share\Mods" the first pass ends after "srv" and steps over the separator, and
        // the second stops after "share". The root becomes "\\srv\share\" and the rest "Mods".
        for (int part = 0; part < 2; ++part) {
            while (end < text.size() && !is_separator(text[end])) ++end;
            if (part == 0 && end < text.size()) ++end;
        }
        std::string root = "\\\\" + std::string(text.substr(2, end - 2));
        std::replace(root.begin(), root.end(), '/', '\\');
        // The clamp is for a text that ends with the share name: end + 1 would lie past the end
        // there, and substr would throw.
        return {root + "\\", text.substr(std::min(end + 1, text.size())), '\\'};
    }
    if (!text.empty() && text[0] == '/') return {"/", text.substr(1), '/'};
    // No root to go by: one backslash anywhere makes it a Windows text, otherwise "/" is used.
    const char separator = text.find('\\') != std::string_view::npos ? '\\' : '/';
    return {{}, text, separator};
}

// GetFullPath's normalisation of the part after the root: runs of separators become one, "."
// goes, ".." takes the name before it (never the root); on Windows paths, a name ending in one
// period loses it, and the last name loses its trailing periods and spaces.
std::string normalised(const RootSplit& split) {
    std::vector<std::string> names;
    std::size_t start = 0;
    const std::string_view rest = split.rest;
    // The bound includes rest.size(), so an empty rest or a trailing separator gives one last
    // empty name, which is dropped below.
    while (start <= rest.size()) {
        std::size_t end = start;
        while (end < rest.size() && !is_separator(rest[end])) ++end;
        const std::string_view name = rest.substr(start, end - start);
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.emplace_back(name);
        }
        start = end + 1;
    }
    // Limited to Windows texts, because a name on a "/" path may really end in a period or a
    // space.
    if (split.separator == '\\') {
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            std::string& name = names[i];
            // "data." becomes "data", but "data.." is left as it is.
            if (name.size() >= 2 && name.back() == '.' && name[name.size() - 2] != '.') name.pop_back();
        }
        if (!names.empty()) {
            std::string& last = names.back();
            while (!last.empty() && (last.back() == '.' || last.back() == ' ')) last.pop_back();
            // A last name made only of periods and spaces, such as "...", is trimmed to nothing
            // and must go, or the result would end in a separator.
            if (last.empty()) names.pop_back();
        }
    }
    std::string out = split.root;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += split.separator;
        out += names[i];
    }
    return out;
}

}  // namespace

// Uses setup.config, so that field must be filled before any call.
std::filesystem::path system_path(const ReloadedSetup& setup, std::string_view written) {
    return platform::path_from_utf8(system_path(setup.config, written));
}

namespace {

ReloadedFolder folder_at(const ReloadedSetup& setup, FolderChoice choice, std::string written,
                         const std::optional<std::string>& configured) {
    // Made before `written` is moved into the result on the next line.
    std::filesystem::path path = system_path(setup, written);
    return {choice, std::move(written), std::move(path), configured};
}

// The order of the tests is the precedence. With "D:\Mods" configured but absent and the launcher
// at "C:\RII\Reloaded-II.exe", the result is "C:\RII\Mods" as Default. The folder beside the
// launcher is not checked for existence, and the configured text is kept in the result whichever
// folder wins.
std::optional<ReloadedFolder> choose_folder(const ReloadedSetup& setup, const std::optional<std::string>& configured,
                                            std::string_view default_name) {
    const std::optional<std::string> beside =
        setup.launcher_written ? beside_launcher(*setup.launcher_written, default_name) : std::nullopt;
    if (setup.portable && beside) return folder_at(setup, FolderChoice::Portable, *beside, configured);
    if (configured && platform::folder_exists(system_path(setup, *configured))) {
        return folder_at(setup, FolderChoice::Configured, *configured, configured);
    }
    if (beside) return folder_at(setup, FolderChoice::Default, *beside, configured);
    if (configured) return folder_at(setup, FolderChoice::AsWritten, *configured, configured);
    return std::nullopt;
}

// An existing file named like a Windows program.
bool is_program(const std::filesystem::path& path) {
    return to_lower_unicode(platform::path_to_utf8(path.extension())) == ".exe" && platform::entry_exists(path) &&
           !platform::folder_exists(path);
}

// A folder with the mark's name does not count; only a file makes the setup portable.
bool portable_beside(const std::filesystem::path& launcher) {
    const auto mark = platform::find_entry_ignoring_case(launcher.parent_path(), PORTABLE_MARK);
    return mark && !platform::folder_exists(*mark);
}

}  // namespace

std::optional<std::string> beside_launcher(std::string_view launcher_written, std::string_view name) {
    const std::size_t cut = launcher_written.find_last_of("\\/");
    // A bare file name says nothing about its folder.
    if (cut == std::string_view::npos) return std::nullopt;
    std::string folder(launcher_written.substr(0, cut));
    // A launcher at a root: "C:\R.exe" lies in "C:\", "/R.exe" in "/".
    if (folder.empty() || (folder.size() == 2 && has_drive(folder))) folder = launcher_written.substr(0, cut + 1);
    // "C:\RII\Reloaded-II.exe" is cut to "C:\RII" and needs a separator before the name, while the
    // root "C:\" kept above already ends in one.
    if (!is_separator(folder.back())) folder += split_root(launcher_written).separator;
    return folder + std::string(name);
}

// For a mod in "C:\RII\Mods\picker" this looks for the launcher in "C:\RII". The parent folder
// must be called Mods, in any case; otherwise the place of the mod proves nothing about
// Reloaded-II.
std::optional<std::filesystem::path> launcher_beside_mods_folder(const std::filesystem::path& own_mod_folder) {
    if (own_mod_folder.empty()) return std::nullopt;
    const std::filesystem::path mods = own_mod_folder.parent_path();
    if (to_lower_unicode(platform::path_to_utf8(mods.filename())) != to_lower_unicode(DEFAULT_MODS)) {
        return std::nullopt;
    }
    auto launcher = platform::find_entry_ignoring_case(mods.parent_path(), LAUNCHER_NAME);
    if (!launcher || platform::folder_exists(*launcher)) return std::nullopt;
    return launcher;
}

std::optional<ReloadedSetup> read_reloaded_setup(const LoaderConfig& loader_config,
                                                 const std::filesystem::path& own_mod_folder,
                                                 std::string_view reloaded_path) {
    const ReloadedSettingsRead read = read_reloaded_settings(loader_config.file);
    // Only a missing file ends the search. One that exists but cannot be read goes on with empty
    // settings, so the launcher is looked for elsewhere and the default folders apply.
    if (read.problem.fault == JsonFileFault::Missing) return std::nullopt;
    ReloadedSetup setup;
    setup.config = loader_config;
    setup.config_file = loader_config.file;
    if (read.problem.fault != JsonFileFault::None) setup.folders.settings_problem = read.problem;
    const ReloadedSettings& settings = read.settings;

    // A launcher named in the settings is taken without checking that it exists. The other places
    // are tried only when the settings name none: first beside the Mods folder, then the path
    // passed in, if it is an existing .exe file.
    if (settings.launcher) {
        setup.launcher_written = settings.launcher;
        setup.folders.launcher_origin = LauncherOrigin::Settings;
        setup.launcher = system_path(setup, *setup.launcher_written);
    } else {
        std::optional<std::filesystem::path> found = launcher_beside_mods_folder(own_mod_folder);
        if (found) {
            setup.folders.launcher_origin = LauncherOrigin::BesideModsFolder;
        } else if (const std::filesystem::path player = platform::path_from_utf8(reloaded_path);
                   !reloaded_path.empty() && is_program(player)) {
            found = player;
            setup.folders.launcher_origin = LauncherOrigin::PlayerPath;
        }
        if (found) {
            setup.launcher = *found;
            // The path found is this system's, but choose_folder builds the default folders from
            // the written text, so it is put into the loader's form.
            setup.launcher_written = loader_path(loader_config, platform::path_to_utf8(*found));
        }
    }
    // Must come before the two choose_folder calls, which read `portable` and the launcher text.
    if (setup.launcher) setup.portable = portable_beside(*setup.launcher);
    setup.folders.applications = choose_folder(setup, settings.applications, DEFAULT_APPLICATIONS);
    setup.folders.mods = choose_folder(setup, settings.mods, DEFAULT_MODS);
    return setup;
}

// With the folder "C:\RII\Apps\game", the location "..\..\bin\g.exe" gives "C:\RII\bin\g.exe" and
// "\Games\g.exe" gives "C:\Games\g.exe". A fully qualified location is returned as written,
// without normalising, and an empty one stays empty.
std::string reloaded_absolute_location(std::string_view app_config_folder, std::string_view location) {
    if (location.empty()) return {};
    if (fully_qualified(location)) return std::string(location);
    std::string combined;
    if (has_drive(location)) {
        // "C:game.exe" is relative to that drive's current folder, which only the running
        // Reloaded-II knows; the drive's root is the nearest guess.
        combined = std::string(location.substr(0, 2)) + "\\" + std::string(location.substr(2));
    } else if (is_separator(location[0])) {
        // Rooted on the current drive: the folder's.
        combined = split_root(app_config_folder).root + std::string(location.substr(1));
    } else {
        combined = std::string(app_config_folder);
        if (!combined.empty() && !is_separator(combined.back())) combined += split_root(app_config_folder).separator;
        combined += location;
    }
    return normalised(split_root(combined));
}

ApplicationList read_applications(const ReloadedSetup& setup) {
    ApplicationList list;
    if (!setup.folders.applications) return list;
    // The limit bounds how many entries are looked at. A folder that cannot be listed gives an
    // empty list, the same as having no folder.
    const auto entries = platform::list_directory(setup.folders.applications->path, MAX_APPLICATIONS_EXAMINED);
    if (!entries) return list;
    const std::string& written_folder = setup.folders.applications->written;
    const char separator = split_root(written_folder).separator;
    for (const auto& entry : *entries) {
        const auto config_file = platform::find_entry_ignoring_case(entry, APP_CONFIG_FILE);
        if (!config_file || platform::folder_exists(*config_file)) continue;
        // The bytes are read here and not through read_app_config, because a file that fails to
        // parse is still searched for the game's name below.
        const platform::FileBytes bytes = platform::read_file(*config_file, JSON_FILE_MAX_BYTES);
        if (bytes.outcome == platform::ReadOutcome::Missing) continue;  // gone since listed
        AppConfigRead read;
        if (bytes.ok()) {
            read = parse_app_config(bytes.bytes);
        } else {
            read.problem.fault =
                bytes.outcome == platform::ReadOutcome::TooLarge ? JsonFileFault::TooLarge : JsonFileFault::Unreadable;
        }
        // Set after parsing, which replaces all of `read`.
        read.problem.file = platform::path_to_utf8(*config_file);
        const std::string folder_name = platform::path_to_utf8(entry.filename());
        if (!read.config) {
            const MarkedText text = decode_marked_text(bytes.bytes);
            // The folder name counts too, since a file that could not be read may offer no text to
            // search. Bytes that cannot be decoded are searched raw.
            const bool mentions = mentions_game(folder_name) || mentions_game(text.utf8.value_or(bytes.bytes));
            list.unreadable.push_back({std::move(read.problem), mentions});
            continue;
        }
        AppRegistration application;
        application.config_file = *config_file;
        application.app_id = std::move(read.config->app_id);
        application.location_written = std::move(read.config->location);
        // The folder of AppConfig.json as Reloaded-II names it.
        std::string config_folder = written_folder;
        // Built from the written folder and not from the path on this system, so that a relative
        // AppLocation resolves as it would for Reloaded-II: "C:\RII\Apps" and "game" give
        // "C:\RII\Apps\game".
        if (!config_folder.empty() && !is_separator(config_folder.back())) config_folder += separator;
        config_folder += folder_name;
        application.location_absolute = reloaded_absolute_location(config_folder, application.location_written);
        // Without an AppLocation the path stays empty, and the lookups below test for that before
        // touching the disk.
        if (!application.location_absolute.empty())
            application.location = system_path(setup, application.location_absolute);
        application.enabled_mods = std::move(read.config->enabled_mods);
        list.readable.push_back(std::move(application));
    }
    return list;
}

const UnreadableApplication* unreadable_game_application(const ApplicationList& applications) {
    for (const UnreadableApplication& application : applications.unreadable) {
        if (application.mentions_game) return &application;
    }
    return nullptr;
}

// An application whose file exists beats an earlier one whose file is gone; if none exists, the
// first that mentions the game is returned, so the caller can still report it. Null means that
// none mentions it.
const AppRegistration* game_application(std::span<const AppRegistration> applications) {
    const AppRegistration* first = nullptr;
    for (const AppRegistration& application : applications) {
        if (!mentions_game(application.app_id) && !mentions_game(application.location_written)) continue;
        if (!application.location.empty() && platform::entry_exists(application.location)) return &application;
        if (!first) first = &application;
    }
    return first;
}

GameRegistration find_game_registration(std::span<const AppRegistration> applications, std::string_view game_path) {
    const std::filesystem::path game = platform::path_from_utf8(game_path);
    const bool game_exists = !game_path.empty() && platform::entry_exists(game);
    if (game_exists) {
        // Being the same file on disk decides first, whatever the application is called and
        // however the two paths are spelled.
        for (const AppRegistration& application : applications) {
            if (!application.location.empty() && platform::same_entry(application.location, game)) {
                return {RegistrationState::Registered, &application};
            }
        }
    }
    const AppRegistration* application = game_application(applications);
    // Compares the paths themselves, which also works when nothing exists at either.
    if (!application) return {};
    // The same text as the game path: whatever is wrong with it, the game finding says.
    if (!game_path.empty() && application->location == game) return {RegistrationState::Registered, application};
    // Covers an application with no location as well as one whose file is gone.
    if (application->location.empty() || !platform::entry_exists(application->location)) {
        return {RegistrationState::ElsewhereMissing, application};
    }
    // The registered file exists but the given game path is empty or names nothing, so there is no
    // second game to set against it. Elsewhere is left for two files that both exist and differ.
    if (!game_exists) return {RegistrationState::Registered, application};
    return {RegistrationState::Elsewhere, application};
}

}  // namespace vantrell
