#pragma once
// Random-access reads from a file opened read-only and shared, so a running game never blocks it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace vantrell::platform {

class ReadOnlyFile {
public:
    // None when missing or unreadable, and for anything but a regular file (a folder, a named
    // pipe, a device), so reads never block or run on without end.
    static std::optional<ReadOnlyFile> open(const std::filesystem::path& path);
    ReadOnlyFile(ReadOnlyFile&&) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&&) noexcept;
    ~ReadOnlyFile();

    std::uint64_t size() const { return size_; }
    // Reads exactly out.size() bytes at offset; false on a short read or an error.
    bool read_at(std::uint64_t offset, std::span<std::uint8_t> out) const;

private:
    ReadOnlyFile() = default;
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::uint64_t size_ = 0;
};

}  // namespace vantrell::platform
