#pragma once
// Renaming a file over another one in the same folder.

#include <filesystem>
#include <system_error>

namespace vantrell::platform {

// Moves `from` to `to`, replacing a file already there. Both must be on the same volume.
std::error_code move_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace vantrell::platform
