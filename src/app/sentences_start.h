#pragma once
// The sentences about start-up and the paths: the first status line, where the game path came
// from, why Steam gave no game, what became of the settings file, and the run log's lines about
// the paths and the game's tables.

#include "app/loaded_game_tables.h"
#include "app/settings.h"
#include "loader/mod_paths.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

inline constexpr std::string_view START_STATUS = "Add the sigil(s) you want from Transmarvel, then Apply.";

// "through Reloaded-II", "through Steam", "saved", "typed or chosen by you", "not found".
std::string_view game_source_words(PathSource source);
// The paths section's lines, saying where each path came from: "Game path: Found through Steam.",
// "Game path: Found through Steam (the saved path no longer exists).", "Reloaded-II path: Saved."
std::string game_source_text(const ModPaths& paths);
std::string reloaded_source_text(const ModPaths& paths);

// The paths panel's line on Reloaded-II's settings: the Proton or Wine prefix they were read in,
// or, where prefixes were searched (Linux), that none held them and what to do. Empty when there
// is nothing to add (the roaming folder on Windows).
std::string loader_config_text(const std::optional<LoaderConfig>& config, bool prefixes_searched);

// Why Steam gave no game: "Steam was not found.", ... Empty for SteamProblemKind::None.
std::string steam_problem_sentence(const SteamProblem& problem);

// Why the settings file was not read, as a clause: "it is larger than 1 MB, ...".
std::string settings_problem_clause(const SettingsLoad& load);
// The sentence for the status line and the run log about an unreadable settings file.
// A save that would have replaced a settings file that could not be read at start.
inline constexpr std::string_view SETTINGS_HELD_CLAUSE =
    "Your picker_settings.json was not saved over, as it could not be read; close the program holding it and press "
    "Re-check.";
// Re-check read the held settings file: the picks in it are back.
inline constexpr std::string_view SETTINGS_READ_AGAIN_STATUS =
    "picker_settings.json can be read again: your saved picks and paths are back.";
std::string unreadable_settings_status(const SettingsLoad& load);

// The run log's start-up lines.
std::string run_start_line(std::string_view version, bool headless, const std::filesystem::path& mod_folder);
// The run log's lines for the two paths at start-up, with where each came from.
std::string reloaded_path_line(const ModPaths& paths);
std::string game_path_line(const ModPaths& paths);
std::string game_tables_line(const SharedGameTables& tables);
std::string settings_line(const SettingsLoad& load);  // Missing or Read
// "Game: <path>" or "Game: not set", when the tables are read again for another path.
std::string game_changed_line(const std::string& game_path);
// An apply that found the game the start-up had not.
std::string found_game_line(PathSource source, const std::string& game_path);

}  // namespace vantrell
