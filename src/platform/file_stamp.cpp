#include "platform/file_stamp.h"

namespace vantrell::platform {

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(size), static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

}  // namespace vantrell::platform
