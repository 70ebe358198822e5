#pragma once
// picker_settings.json: the player's selection and the two paths, kept beside the executable.

#include "catalogue/selection.h"
#include "loader/mod_paths.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vantrell {

inline constexpr std::string_view SETTINGS_FILE_NAME = "picker_settings.json";
// A real settings file is a few kilobytes; a larger one is not read (it counts as unreadable).
inline constexpr std::uint64_t SETTINGS_MAX_BYTES = 1 << 20;
// Where a settings file that cannot be read as JSON is kept before anything is saved over it.
// Reloaded-II's updates leave it alone (the manifest ignores every .json file).
inline constexpr std::string_view UNREADABLE_SETTINGS_FILE_NAME = "picker_settings.unreadable.json";

// What start-up found in the settings file.
struct SettingsLoad {
    enum class Outcome { Missing, Read, Unreadable };
    // Unreadable: why. NotJson: the JSON reader's reason is in parser_reason.
    enum class Problem { None, NotJson, TooLarge, ReadFailed };
    Outcome outcome = Outcome::Missing;
    Problem problem = Problem::None;
    std::string parser_reason;  // NotJson: the JSON reader's words ("line 3, column 1: ...")
    std::string kept_as;        // Unreadable: the name it was moved to, empty when it stayed
    std::string keep_error;     // Unreadable and not kept: why the move failed
    // ReadFailed: the file stays where it is and nothing may be saved over it until it reads.
    bool held = false;
    std::string read_error;           // ReadFailed: the operating system's message
    bool took_reloaded_path = false;  // the file's non-empty path replaced the discovered one
    bool took_game_path = false;
};

std::filesystem::path settings_path(const std::filesystem::path& mod_folder);

// Fills the selection and the two paths from the file text (or defaults). Pure; the text is
// what was read from disk, or none when the file was missing or unreadable. Says whether the text
// was read as JSON (Read) or not (Unreadable, with the parser's reason), or was none (Missing).
SettingsLoad apply_settings_text(const std::optional<std::string>& text, Selection& selection, ModPaths& paths);

// The file's exact text for a selection and paths.
std::string settings_text(const Selection& selection, const ModPaths& paths);

// paths.reloaded_path and paths.game_path hold the detected values on entry. A file read whole
// that is not JSON, or is too large, is moved to the first free of UNREADABLE_SETTINGS_FILE_NAME,
// picker_settings.unreadable-2.json, ... (a kept copy is never replaced), so the player's bytes
// survive the next save. A file that could not be read (held open, no permission, an offline
// placeholder) is left alone and marked held. Either way the selection starts from the defaults.
SettingsLoad load_settings(Selection& selection, ModPaths& paths);

// Replaces the file whole (a crash leaves the old file or the new one); the operating system's
// error when that failed.
std::error_code save_settings(const Selection& selection, const ModPaths& paths);
}  // namespace vantrell
