/*
 * Puts real files behind the index and archive interfaces: one class wraps a file that is already
 * open, the other turns a number into a path in its folder and keeps the outcome of opening it.
 */
#pragma once
// The files of a game folder, opened read-only and shared: data.i, and the data.N files on first use.

#include "gamedata/archive_reader.h"
#include "platform/read_only_file.h"

#include <filesystem>
#include <map>
#include <optional>

namespace vantrell {

class DiskIndexSource final : public IndexSource {
public:
    explicit DiskIndexSource(platform::ReadOnlyFile file) : file_(std::move(file)) {}

    std::uint64_t size() const override { return file_.size(); }
    bool read_at(std::uint64_t offset, std::span<std::uint8_t> out) override { return file_.read_at(offset, out); }

private:
    platform::ReadOnlyFile file_;
};

class DiskArchiveFiles final : public ArchiveFiles {
public:
    explicit DiskArchiveFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

    Size size(unsigned number) override;
    bool read_at(unsigned number, std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    struct Opened {
        Status status = Status::Missing;
        // Holds a file exactly when status is Ok.
        std::optional<platform::ReadOnlyFile> file;
    };
    Opened& open(unsigned number);

    std::filesystem::path folder_;
    // Entries are not removed, so an opened file stays open as long as this object lives.
    std::map<unsigned, Opened> opened_;
};

}  // namespace vantrell
