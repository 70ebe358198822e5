#pragma once
// The mod folder (where the executable lives), its table directory and its manifest.

#include <filesystem>
#include <string_view>

namespace vantrell {

extern const std::string_view MANIFEST_TEXT;

// Folder of the running executable, or "." when it cannot be had.
std::filesystem::path mod_folder_of(const std::filesystem::path& executable);
std::filesystem::path current_mod_folder();

std::filesystem::path table_dir(const std::filesystem::path& mod_folder);

// Writes ModConfig.json when nothing of that name exists; never touches an existing one.
void ensure_manifest(const std::filesystem::path& mod_folder);

}  // namespace vantrell
