#pragma once
// picker_settings.json: the player's selection and the two paths, kept beside the executable.

#include "catalogue/selection.h"
#include "loader/mod_paths.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

inline constexpr std::string_view SETTINGS_FILE_NAME = "picker_settings.json";
// A real settings file is a few kilobytes; a larger one is not read (it counts as unreadable).
inline constexpr std::uint64_t SETTINGS_MAX_BYTES = 1 << 20;

std::filesystem::path settings_path(const std::filesystem::path& mod_folder);

// Fills the selection and the two paths from the file text (or defaults). Pure; the text is
// what was read from disk, or none when the file was missing or unreadable.
void apply_settings_text(const std::optional<std::string>& text, Selection& selection, ModPaths& paths);

// The file's exact text for a selection and paths.
std::string settings_text(const Selection& selection, const ModPaths& paths);

// paths.reloaded_path and paths.game_path hold the detected values on entry.
void load_settings(Selection& selection, ModPaths& paths);
// Failures are ignored by design: the next save tries again.
void save_settings(const Selection& selection, const ModPaths& paths);

}  // namespace vantrell
