/*
 * Renames in one system call per platform, returning the system's own error code.
 */
#include "platform/move_file.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#endif

namespace vantrell::platform {

std::error_code move_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
    // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails instead of copying.
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return {static_cast<int>(::GetLastError()), std::system_category()};
    }
#else
    // Replaces an existing target atomically; across file systems it fails with EXDEV.
    if (std::rename(from.c_str(), to.c_str()) != 0) return {errno, std::system_category()};
#endif
    return {};
}

}  // namespace vantrell::platform
