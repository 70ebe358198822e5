#include "platform/read_only_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace vantrell::platform {

#ifdef _WIN32

struct ReadOnlyFile::Handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};

std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::filesystem::path& path) {
    auto handle = std::make_unique<Handle>();
    // Shared for everything, so the game (or anyone) may keep the file open, even rewrite it.
    handle->handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle->handle == INVALID_HANDLE_VALUE) return std::nullopt;
    // Only files on disk: not a console, printer port, pipe or other device reached by name.
    if (::GetFileType(handle->handle) != FILE_TYPE_DISK) return std::nullopt;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(handle->handle, &size)) return std::nullopt;
    ReadOnlyFile file;
    file.handle_ = std::move(handle);
    file.size_ = static_cast<std::uint64_t>(size.QuadPart);
    return file;
}

bool ReadOnlyFile::read_at(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (!handle_) return false;
    while (!out.empty()) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(out.size(), 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(handle_->handle, out.data(), chunk, &got, &at) || got == 0) return false;
        out = out.subspan(got);
        offset += got;
    }
    return true;
}

#else

struct ReadOnlyFile::Handle {
    int fd = -1;
    ~Handle() {
        if (fd >= 0) ::close(fd);
    }
};

std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::filesystem::path& path) {
    auto handle = std::make_unique<Handle>();
    // Non-blocking first, so a named pipe without a writer cannot hold the open; the type is then
    // checked on the open descriptor, and only a regular file is kept and read blocking.
    handle->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (handle->fd < 0) return std::nullopt;
    struct stat info;
    if (::fstat(handle->fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const int flags = ::fcntl(handle->fd, F_GETFL);
    if (flags < 0 || ::fcntl(handle->fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return std::nullopt;
    ReadOnlyFile file;
    file.handle_ = std::move(handle);
    file.size_ = static_cast<std::uint64_t>(info.st_size);
    return file;
}

bool ReadOnlyFile::read_at(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (!handle_) return false;
    while (!out.empty()) {
        const ssize_t got = ::pread(handle_->fd, out.data(), out.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out = out.subspan(static_cast<std::size_t>(got));
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

#endif

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile::~ReadOnlyFile() = default;

}  // namespace vantrell::platform
