#pragma once
// Size and modification time of a file: enough to tell whether it changed since it was read.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantrell::platform {

struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // the file system's own clock, in its own unit

    bool operator==(const FileStamp&) const = default;
};

// None when the entry is missing or cannot be examined.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

}  // namespace vantrell::platform
