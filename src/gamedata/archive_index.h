#pragma once
// The game's archive index (data.i), looked up by path hash through small positional reads: only
// the root table, the lists' headers, the binary searches' probes and the entries found are read,
// each checked against the index's size first.

#include "gamedata/game_data_error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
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

// A value read from the index, or why it could not be: IndexUnreadable when a read came back short
// (the file shrank or failed), IndexInvalid when the index contradicts itself.
template <typename T>
struct IndexRead {
    T value{};
    std::optional<GameDataFailure> failure;

    bool ok() const { return !failure; }
};

// No real index comes near this; a larger data.i is refused before it is read.
inline constexpr std::uint64_t MAX_INDEX_BYTES = std::uint64_t{256} << 20;

// The bytes of data.i, read at positions.
class IndexSource {
public:
    virtual ~IndexSource() = default;
    // The size every offset is checked against, taken once when the source was opened.
    virtual std::uint64_t size() const = 0;
    // Exactly out.size() bytes at offset; false on any failure, including a short read.
    virtual bool read_at(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// An index held in memory (tests, fuzzing, benchmarks).
class MemoryIndexSource final : public IndexSource {
public:
    explicit MemoryIndexSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t size() const override { return bytes_.size(); }
    bool read_at(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    std::vector<std::uint8_t> bytes_;
};

class ArchiveIndex {
public:
    // Checks what the FlatBuffers verifier checks of the root table and its fields (every offset,
    // alignment and list length against the size), and that the parallel lists have equal
    // lengths, reading only the root table, its vtable and the lists' headers. The lists' contents
    // are checked as they are read. The index keeps the source for its lookups.
    static std::variant<ArchiveIndex, GameDataFailure> open(std::unique_ptr<IndexSource> source);
    // The same over bytes in memory; none on any failure.
    static std::optional<ArchiveIndex> parse(std::vector<std::uint8_t> bytes);

    ArchiveIndex(ArchiveIndex&&) noexcept = default;
    ArchiveIndex& operator=(ArchiveIndex&&) noexcept = default;
    ArchiveIndex(const ArchiveIndex&) = delete;
    ArchiveIndex& operator=(const ArchiveIndex&) = delete;

    std::uint16_t num_archives() const { return num_archives_; }
    std::size_t archive_file_count() const { return archive_.count; }

    // External first: a file a modding tool redirected must not be read from the archive.
    // IndexInvalid when what the search reads is out of order.
    IndexRead<EntryLookup> find(std::uint64_t hash) const;

    // IndexInvalid when position is not below archive_file_count().
    IndexRead<ArchiveEntry> entry(std::size_t position) const;
    // IndexInvalid when the index is out of range.
    IndexRead<ArchiveChunk> chunk(std::int64_t index) const;

    // A list's elements: where the first one starts in the file, and how many there are.
    struct List {
        std::uint64_t data = 0;
        std::size_t count = 0;
    };

private:
    ArchiveIndex() = default;
    IndexRead<bool> search(const List& list, std::uint64_t hash, std::size_t& position) const;

    std::unique_ptr<IndexSource> source_;
    List archive_;  // hashes
    List indexers_;
    List chunks_;
    List external_;  // hashes
    std::uint16_t num_archives_ = 0;
};

}  // namespace vantrell
