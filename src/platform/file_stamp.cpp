#include "platform/file_stamp.h"

#ifndef _WIN32
#include <sys/stat.h>

#include <chrono>
#endif

namespace vantrell::platform {

#ifdef _WIN32

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(size), static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

#else

// One stat for both: the stamps of every archive file are taken on each check of the game. The
// time is given in the standard library's file clock, as std::filesystem::last_write_time gives
// it, so stamps of earlier records still compare equal.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const std::chrono::sys_time<std::chrono::nanoseconds> since_epoch{std::chrono::seconds(info.st_mtim.tv_sec) +
                                                                      std::chrono::nanoseconds(info.st_mtim.tv_nsec)};
    const auto modified = std::chrono::file_clock::from_sys(since_epoch);
    return FileStamp{static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(std::chrono::duration_cast<std::filesystem::file_time_type::duration>(
                                                   modified.time_since_epoch())
                                                   .count())};
}

#endif

}  // namespace vantrell::platform
