#pragma once
// The game's archive index (data.i): verified once, then looked up by path hash.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vantrell {

// Where one archive file lives: a slice of a (decompressed) chunk.
struct ArchiveEntry {
    std::int32_t chunk_entry_index = -1;  // -1: an empty file
    std::uint32_t file_size = 0;
    std::uint32_t offset_into_chunk = 0;
};

// A run of bytes in data.N, stored raw or as one LZ4 block.
struct ArchiveChunk {
    std::uint64_t file_offset = 0;
    std::uint32_t size = 0;               // stored size
    std::uint32_t uncompressed_size = 0;  // equal to size for a raw chunk
    std::uint8_t data_file_number = 0;
};

enum class EntryKind : std::uint8_t { Archive, External, Missing };

struct EntryLookup {
    EntryKind kind = EntryKind::Missing;
    std::size_t position = 0;  // into the archive list, for Archive
};

// No real index comes near this; a larger data.i is refused before it is read.
inline constexpr std::uint64_t MAX_INDEX_BYTES = std::uint64_t{256} << 20;

class ArchiveIndex {
public:
    // Runs the FlatBuffers verifier over the whole buffer before any field is read, then checks
    // that the parallel lists have equal lengths and the hash lists are sorted. None when any
    // check fails or the buffer is larger than MAX_INDEX_BYTES. The index takes the bytes over;
    // nothing is copied.
    static std::optional<ArchiveIndex> parse(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size);
    static std::optional<ArchiveIndex> parse(std::vector<std::uint8_t> bytes);

    ArchiveIndex(ArchiveIndex&&) noexcept = default;
    ArchiveIndex& operator=(ArchiveIndex&&) noexcept = default;
    ArchiveIndex(const ArchiveIndex&) = delete;
    ArchiveIndex& operator=(const ArchiveIndex&) = delete;

    std::uint16_t num_archives() const { return num_archives_; }
    std::size_t archive_file_count() const { return archive_count_; }

    // External first: a file a modding tool redirected must not be read from the archive.
    EntryLookup find(std::uint64_t hash) const;

    // position < archive_file_count()
    ArchiveEntry entry(std::size_t position) const;
    // None when the index is out of range.
    std::optional<ArchiveChunk> chunk(std::int64_t index) const;

private:
    ArchiveIndex() = default;
    static std::optional<ArchiveIndex> bound(ArchiveIndex index);
    bool bind();

    // The bytes, held in whichever form they were handed over.
    std::unique_ptr<std::uint8_t[]> array_;
    std::vector<std::uint8_t> vector_;
    std::span<const std::uint8_t> bytes_;
    // Element data inside bytes_; read with memcpy, since nothing guarantees their alignment.
    const std::uint8_t* archive_hashes_ = nullptr;
    const std::uint8_t* indexers_ = nullptr;
    const std::uint8_t* chunks_ = nullptr;
    const std::uint8_t* external_hashes_ = nullptr;
    std::size_t archive_count_ = 0;
    std::size_t chunk_count_ = 0;
    std::size_t external_count_ = 0;
    std::uint16_t num_archives_ = 0;
};

}  // namespace vantrell
