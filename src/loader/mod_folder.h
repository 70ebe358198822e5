#pragma once
// The mod folder (where the executable lives), its table directory, its manifest and the files
// that keep two runs in one folder apart.

#include "platform/folder_swap.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantrell {

// Our ModConfig.json, byte for byte.
std::string_view manifest_text();

// Folder of the running executable; none when its path cannot be had or has no folder part. The
// program then stops: writing into whatever the current folder is would scatter the mod's files.
std::optional<std::filesystem::path> mod_folder_of(const std::filesystem::path& executable);
std::optional<std::filesystem::path> current_mod_folder();

std::filesystem::path table_dir(const std::filesystem::path& mod_folder);

// The hidden work folder where a new table set is written before it replaces table_dir whole:
// in the mod folder, so on the same file system, and outside GBFR/data, where the loader mod
// hands every file to the game.
std::filesystem::path table_swap_dir(const std::filesystem::path& mod_folder);

// Finishes a table swap that a killed run or a power cut cut off (platform/folder_swap.h). Call
// at start-up, holding the lock of the folder.
platform::SwapRecovery recover_table_swap(const std::filesystem::path& mod_folder);

// The file locked while one run applies in the folder (platform::FileLock).
std::filesystem::path lock_file_path(const std::filesystem::path& mod_folder);

// True for text that a write of ours left unfinished or that no JSON reader accepts: empty, a
// strict beginning of manifest_text(), or not JSON (comments allowed). Such a manifest keeps the
// mod out of Reloaded-II's list, so it is written again.
bool is_damaged_manifest(std::string_view text);

// True for the manifest of the first release, byte for byte: written again for its loader source.
bool is_first_release_manifest(std::string_view text);

// Writes ModConfig.json when nothing of that name exists, it is damaged, or it is the first
// release's. Any other content (a player's edit) and anything that is not a readable file is
// left alone. Failures are silent.
void ensure_manifest(const std::filesystem::path& mod_folder);

// Removes what killed runs left in the mod folder and the table directory: temporaries of ours
// whose process has ended (the table directory's only from versions before the set was swapped
// whole). Call at start-up. Without `table_folder`, the table directory is not looked at: a run
// about to swap its set takes them out with the old one.
void remove_killed_runs_leftovers(const std::filesystem::path& mod_folder, bool table_folder = true);

}  // namespace vantrell
