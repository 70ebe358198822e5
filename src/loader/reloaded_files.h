#pragma once
// Reloaded-II's three JSON files, read as Reloaded-II reads them: ReloadedII.json (its settings),
// Apps/<id>/AppConfig.json (an application) and Mods/<folder>/ModConfig.json (a mod). Reloaded-II
// reads each through .NET's StreamReader (so a byte-order mark picks UTF-8, UTF-16 or UTF-32) into
// typed fields with .NET's strict JSON reader: a comment, a trailing comma, a cut-short file or a
// member of another type makes the whole file unreadable to it. Each reader here takes the bytes
// of the file and says either what it holds or why Reloaded-II cannot read it.

#include "loader/json_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// ReloadedII.json's members this program uses. An empty text names nothing, as Reloaded-II puts
// its default back for an empty folder.
struct ReloadedSettings {
    std::optional<std::string> launcher;      // LauncherPath
    std::optional<std::string> applications;  // ApplicationConfigDirectory
    std::optional<std::string> mods;          // ModConfigDirectory
};

struct ReloadedSettingsRead {
    ReloadedSettings settings{};  // all none when the file cannot be read
    JsonFileProblem problem{};    // fault None when read
};

// The file's bytes; problem.file is left empty.
ReloadedSettingsRead parse_reloaded_settings(std::string_view bytes);
ReloadedSettingsRead read_reloaded_settings(const std::filesystem::path& file);

// AppConfig.json's members this program uses.
struct AppConfig {
    std::string app_id;    // AppId as written; empty when absent
    std::string location;  // AppLocation as written; empty when absent
    // EnabledMods in its order, its strings only; none when absent or null.
    std::optional<std::vector<std::string>> enabled_mods;
};

struct AppConfigRead {
    std::optional<AppConfig> config;  // none when Reloaded-II cannot read the file
    JsonFileProblem problem{};
};

AppConfigRead parse_app_config(std::string_view bytes);
AppConfigRead read_app_config(const std::filesystem::path& file);

// ModConfig.json's members this program uses.
struct ModManifest {
    std::string mod_id;
    std::string name;                       // ModName; empty when absent
    std::optional<std::string> version;     // ModVersion, as written
    std::vector<std::string> dependencies;  // ModDependencies' strings, in order
};

struct ModManifestRead {
    // None when Reloaded-II does not take the mod: the file cannot be read (see problem), or it
    // names no ModId.
    std::optional<ModManifest> manifest;
    JsonFileProblem problem{};
    // The ModId a manifest Reloaded-II cannot read still shows in its text, so that a broken
    // manifest of a mod that is looked for can be told from one missing; empty when none shows.
    std::string claimed_id{};
};

ModManifestRead parse_mod_config(std::string_view bytes);
ModManifestRead read_mod_config(const std::filesystem::path& file);

// The names Reloaded-II gives these files; on Windows and in a Proton prefix any case is found.
inline constexpr std::string_view RELOADED_SETTINGS_FILE = "ReloadedII.json";
inline constexpr std::string_view APP_CONFIG_FILE = "AppConfig.json";
inline constexpr std::string_view MOD_CONFIG_FILE = "ModConfig.json";

}  // namespace vantrell
