#pragma once
// Reading one file out of the game's archives: find its chunk, check every range against the
// index and the real file sizes, decompress, slice.

#include "gamedata/archive_index.h"
#include "gamedata/game_data_error.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// The data.N files of one game folder, by number.
class ArchiveFiles {
public:
    enum class Status : std::uint8_t { Ok, Missing, Unreadable };
    struct Size {
        Status status = Status::Missing;
        std::uint64_t bytes = 0;
    };

    virtual ~ArchiveFiles() = default;
    // The real size of data.N, opening it on first use.
    virtual Size size(unsigned number) = 0;
    // Exactly out.size() bytes at offset; false on any failure.
    virtual bool read_at(unsigned number, std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// Archives held in memory (tests, fuzzing). The bytes must outlive the object.
class MemoryArchiveFiles final : public ArchiveFiles {
public:
    std::map<unsigned, std::span<const std::uint8_t>> files;

    Size size(unsigned number) override;
    bool read_at(unsigned number, std::uint64_t offset, std::span<std::uint8_t> out) override;
};

std::string archive_file_name(unsigned number);  // "data.3"

struct FileRead {
    std::vector<std::uint8_t> bytes;
    std::optional<GameDataError> error;

    bool ok() const { return !error; }
};

// The file at `position` of the archive list.
FileRead extract_archive_file(const ArchiveIndex& index, std::size_t position, ArchiveFiles& archives);

// A file by its game path. Only an entry of the archive list counts: a path the index lists as
// external, or not at all, was taken over by a modding tool and is refused; loose files are
// never read.
FileRead read_archive_file(const ArchiveIndex& index, std::string_view game_path, ArchiveFiles& archives);

}  // namespace vantrell
