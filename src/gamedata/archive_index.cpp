#include "gamedata/archive_index.h"

#include "gamedata/index_file_generated.h"

#include <flatbuffers/flatbuffers.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace vantrell {

namespace fb = gamedata::fb;

static_assert(sizeof(fb::FileToChunkIndexer) == 12);
static_assert(sizeof(fb::DataChunk) == 24);
// Offsets inside a valid index then fit the FlatBuffers offset types with room to add them up.
static_assert(MAX_INDEX_BYTES < FLATBUFFERS_MAX_BUFFER_SIZE);

namespace {

using Failure = std::optional<GameDataFailure>;

constexpr std::uint64_t HASH_BYTES = sizeof(std::uint64_t);
// A binary search reads its last range in one go once it fits here.
constexpr std::size_t WINDOW_HASHES = 512;
// The vtable's size, the table's size and the nine fields' offsets.
constexpr std::size_t VTABLE_HEAD_BYTES = 4 + 2 * 9;

template <typename T>
T load(const std::uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return flatbuffers::EndianScalar(value);
}

template <typename T>
T load_struct(const std::uint8_t* p) {
    T value;
    std::memcpy(static_cast<void*>(&value), p, sizeof value);
    return value;
}

// Every read of the index goes through here: the range is checked against the size the source
// was opened with, so a file that shrank since gives a short read, never a read out of bounds.
Failure read_checked(IndexSource& source, std::uint64_t offset, std::span<std::uint8_t> out) {
    const std::uint64_t size = source.size();
    if (offset > size || out.size() > size - offset) {
        return GameDataFailure::IndexInvalid;
    }
    if (!source.read_at(offset, out)) {
        return GameDataFailure::IndexUnreadable;
    }
    return std::nullopt;
}

template <typename T>
Failure read_scalar(IndexSource& source, std::uint64_t offset, T& value) {
    std::array<std::uint8_t, sizeof(T)> raw;
    if (Failure failure = read_checked(source, offset, raw)) {
        return failure;
    }
    value = load<T>(raw.data());
    return std::nullopt;
}

// The root table's checks, in the order and with the rules of the FlatBuffers verifier.
class RootCheck {
public:
    explicit RootCheck(IndexSource& source) : source_(source), size_(source.size()) {}

    // An object of `length` bytes at `offset`. As the verifier has it: shorter than the buffer.
    bool fits(std::uint64_t offset, std::uint64_t length) const { return length < size_ && offset <= size_ - length; }

    // A scalar's place: aligned to its size, and inside.
    bool scalar_fits(std::uint64_t offset, std::uint64_t size) const {
        return offset % size == 0 && fits(offset, size);
    }

    template <typename T>
    Failure scalar_at(std::uint64_t offset, T& value) const {
        if (!scalar_fits(offset, sizeof(T))) {
            return GameDataFailure::IndexInvalid;
        }
        return read_scalar(source_, offset, value);
    }

    // A uoffset at `at`: non-zero, not negative as a signed value, and pointing inside.
    Failure offset_at(std::uint64_t at, std::uint64_t& target) const {
        std::uint32_t offset = 0;
        if (Failure failure = scalar_at(at, offset)) {
            return failure;
        }
        if (offset == 0 || offset > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
            !fits(at + offset, 1)) {
            return GameDataFailure::IndexInvalid;
        }
        target = at + offset;
        return std::nullopt;
    }

    // A vector's length word and its elements, all inside.
    Failure vector_at(std::uint64_t at, std::uint64_t element_size, ArchiveIndex::List& list) const {
        std::uint32_t count = 0;
        if (Failure failure = scalar_at(at, count)) {
            return failure;
        }
        if (count >= FLATBUFFERS_MAX_BUFFER_SIZE / element_size || !fits(at, 4 + element_size * count)) {
            return GameDataFailure::IndexInvalid;
        }
        list = {at + 4, count};
        return std::nullopt;
    }

    // A string: a vector of bytes followed by a NUL.
    Failure string_at(std::uint64_t at) const {
        ArchiveIndex::List bytes;
        if (Failure failure = vector_at(at, 1, bytes)) {
            return failure;
        }
        const std::uint64_t end = bytes.data + bytes.count;
        std::uint8_t terminator = 1;
        if (!fits(end, 1)) {
            return GameDataFailure::IndexInvalid;
        }
        if (Failure failure = read_scalar(source_, end, terminator)) {
            return failure;
        }
        return terminator == 0 ? Failure{} : GameDataFailure::IndexInvalid;
    }

private:
    IndexSource& source_;
    std::uint64_t size_;
};

}  // namespace

bool MemoryIndexSource::read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset) {
        return false;
    }
    if (!out.empty()) {
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
    }
    return true;
}

std::variant<ArchiveIndex, GameDataFailure> ArchiveIndex::open(std::unique_ptr<IndexSource> source) {
    const std::uint64_t size = source->size();
    // The root offset, the table's vtable offset and the vtable's two sizes at the least.
    constexpr std::uint64_t smallest = 4 + 4 + 2 + 2;
    if (size < smallest || size > MAX_INDEX_BYTES) {
        return GameDataFailure::IndexInvalid;
    }
    const RootCheck check(*source);

    std::uint64_t table = 0;
    if (Failure failure = check.offset_at(0, table)) {
        return *failure;
    }
    std::int32_t to_vtable = 0;
    if (Failure failure = check.scalar_at(table, to_vtable)) {
        return *failure;
    }
    const std::int64_t vtable = static_cast<std::int64_t>(table) - to_vtable;
    if (vtable < 0) {
        return GameDataFailure::IndexInvalid;
    }
    std::uint16_t vtable_size = 0;
    if (Failure failure = check.scalar_at(static_cast<std::uint64_t>(vtable), vtable_size)) {
        return *failure;
    }
    if (vtable_size % 2 != 0 || !check.fits(static_cast<std::uint64_t>(vtable), vtable_size)) {
        return GameDataFailure::IndexInvalid;
    }
    // Only the part of the vtable this schema has fields for; ids past its end count as absent.
    std::array<std::uint8_t, VTABLE_HEAD_BYTES> head{};
    const std::size_t head_size = std::min<std::size_t>(vtable_size, head.size());
    if (Failure failure = read_checked(*source, static_cast<std::uint64_t>(vtable), std::span(head).first(head_size))) {
        return *failure;
    }
    // Where a field sits in the table, or none when it is absent.
    auto field = [&](std::size_t vtable_slot) -> std::optional<std::uint64_t> {
        if (vtable_slot >= head_size) return std::nullopt;
        const auto offset = load<std::uint16_t>(head.data() + vtable_slot);
        return offset == 0 ? std::nullopt : std::optional<std::uint64_t>(table + offset);
    };

    ArchiveIndex index;
    index.source_ = std::move(source);

    if (const auto at = field(fb::IndexFile::VT_CODENAME)) {
        std::uint64_t string = 0;
        if (Failure failure = check.offset_at(*at, string)) return *failure;
        if (Failure failure = check.string_at(string)) return *failure;
    }
    if (const auto at = field(fb::IndexFile::VT_NUM_ARCHIVES)) {
        if (Failure failure = check.scalar_at(*at, index.num_archives_)) return *failure;
    }
    // Every tool hashes with seed 0 whatever this says, so only its place is checked.
    if (const auto at = field(fb::IndexFile::VT_XXHASH_SEED)) {
        if (!check.scalar_fits(*at, sizeof(std::uint16_t))) return GameDataFailure::IndexInvalid;
    }
    ArchiveIndex::List external_sizes;
    ArchiveIndex::List cached_chunks;
    const struct {
        std::size_t vtable_slot;
        std::uint64_t element_size;
        ArchiveIndex::List& list;
    } lists[] = {
        {fb::IndexFile::VT_ARCHIVE_FILE_HASHES, HASH_BYTES, index.archive_},
        {fb::IndexFile::VT_FILE_TO_CHUNK_INDEXERS, sizeof(fb::FileToChunkIndexer), index.indexers_},
        {fb::IndexFile::VT_CHUNKS, sizeof(fb::DataChunk), index.chunks_},
        {fb::IndexFile::VT_EXTERNAL_FILE_HASHES, HASH_BYTES, index.external_},
        {fb::IndexFile::VT_EXTERNAL_FILE_SIZES, sizeof(std::uint64_t), external_sizes},
        {fb::IndexFile::VT_CACHED_CHUNK_INDICES, sizeof(std::uint32_t), cached_chunks},
    };
    for (const auto& l : lists) {
        // An absent list counts as empty.
        if (const auto at = field(l.vtable_slot)) {
            std::uint64_t vector = 0;
            if (Failure failure = check.offset_at(*at, vector)) return *failure;
            if (Failure failure = check.vector_at(vector, l.element_size, l.list)) return *failure;
        }
    }
    if (index.indexers_.count != index.archive_.count || external_sizes.count != index.external_.count) {
        return GameDataFailure::IndexInvalid;
    }
    return index;
}

std::optional<ArchiveIndex> ArchiveIndex::parse(std::vector<std::uint8_t> bytes) {
    std::variant<ArchiveIndex, GameDataFailure> opened = open(std::make_unique<MemoryIndexSource>(std::move(bytes)));
    if (auto* index = std::get_if<ArchiveIndex>(&opened)) {
        return std::move(*index);
    }
    return std::nullopt;
}

// Finds the first position whose hash is not below `hash`; the value says whether it is equal.
// Only the probes and the last window are read, so "the list is sorted" is checked where it is
// read: each probe must lie between the nearest probes below and above it, and the window must be
// in order and between them. A disorder elsewhere goes unseen; it can hide an entry, never give a
// wrong one, as a hit is compared whole.
IndexRead<bool> ArchiveIndex::search(const List& list, std::uint64_t hash, std::size_t& position) const {
    std::size_t low = 0;
    std::size_t high = list.count;
    std::uint64_t floor = 0;                                            // the hash just before low, once probed
    std::uint64_t ceiling = std::numeric_limits<std::uint64_t>::max();  // the hash at high, once probed
    while (high - low > WINDOW_HASHES) {
        const std::size_t mid = low + (high - low) / 2;
        std::uint64_t probe = 0;
        if (Failure failure = read_scalar(*source_, list.data + HASH_BYTES * mid, probe)) {
            return {false, failure};
        }
        if (probe < floor || probe > ceiling) {
            return {false, GameDataFailure::IndexInvalid};
        }
        if (probe < hash) {
            low = mid + 1;
            floor = probe;
        } else {
            high = mid;
            ceiling = probe;
        }
    }
    std::array<std::uint8_t, WINDOW_HASHES * HASH_BYTES> window;
    const std::size_t count = high - low;
    if (Failure failure =
            read_checked(*source_, list.data + HASH_BYTES * low, std::span(window).first(HASH_BYTES * count))) {
        return {false, failure};
    }
    // No early exit: the whole window is checked for order.
    std::size_t below = 0;
    std::uint64_t previous = floor;
    bool in_order = true;
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = load<std::uint64_t>(window.data() + HASH_BYTES * i);
        in_order &= previous <= value;
        below += value < hash;
        previous = value;
    }
    if (!in_order || previous > ceiling) {
        return {false, GameDataFailure::IndexInvalid};
    }
    position = low + below;
    return {below < count && load<std::uint64_t>(window.data() + HASH_BYTES * below) == hash, std::nullopt};
}

IndexRead<EntryLookup> ArchiveIndex::find(std::uint64_t hash) const {
    std::size_t position = 0;
    const IndexRead<bool> external = search(external_, hash, position);
    if (!external.ok()) {
        return {{}, external.failure};
    }
    if (external.value) {
        return {{EntryKind::External, position}, std::nullopt};
    }
    const IndexRead<bool> archive = search(archive_, hash, position);
    if (!archive.ok()) {
        return {{}, archive.failure};
    }
    if (archive.value) {
        return {{EntryKind::Archive, position}, std::nullopt};
    }
    return {{EntryKind::Missing, 0}, std::nullopt};
}

IndexRead<ArchiveEntry> ArchiveIndex::entry(std::size_t position) const {
    if (position >= indexers_.count) {
        return {{}, GameDataFailure::IndexInvalid};
    }
    std::array<std::uint8_t, sizeof(fb::FileToChunkIndexer)> bytes;
    if (Failure failure = read_checked(*source_, indexers_.data + bytes.size() * position, bytes)) {
        return {{}, failure};
    }
    const auto raw = load_struct<fb::FileToChunkIndexer>(bytes.data());
    return {{raw.chunk_entry_index(), raw.file_size(), raw.offset_into_decompressed_chunk()}, std::nullopt};
}

IndexRead<ArchiveChunk> ArchiveIndex::chunk(std::int64_t index) const {
    if (index < 0 || static_cast<std::uint64_t>(index) >= chunks_.count) {
        return {{}, GameDataFailure::IndexInvalid};
    }
    std::array<std::uint8_t, sizeof(fb::DataChunk)> bytes;
    if (Failure failure =
            read_checked(*source_, chunks_.data + bytes.size() * static_cast<std::uint64_t>(index), bytes)) {
        return {{}, failure};
    }
    const auto raw = load_struct<fb::DataChunk>(bytes.data());
    return {{raw.file_offset(), raw.size(), raw.uncompressed_size(), raw.data_file_number()}, std::nullopt};
}

}  // namespace vantrell
