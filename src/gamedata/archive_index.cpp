#include "gamedata/archive_index.h"

#include "gamedata/index_file_generated.h"

#include <flatbuffers/flatbuffers.h>

#include <algorithm>
#include <cstring>

namespace vantrell {

namespace fb = gamedata::fb;

static_assert(sizeof(fb::FileToChunkIndexer) == 12);
static_assert(sizeof(fb::DataChunk) == 24);

namespace {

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

template <typename V>
const std::uint8_t* data_of(const V* vector) {
    return vector ? vector->Data() : nullptr;
}

template <typename V>
std::size_t size_of(const V* vector) {
    return vector ? vector->size() : 0;
}

bool sorted(const std::uint8_t* hashes, std::size_t count) {
    // No early exit: a plain pass over the list runs fastest, and a valid index is read whole.
    bool in_order = true;
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t hash = load<std::uint64_t>(hashes + 8 * i);
        in_order &= previous <= hash;
        previous = hash;
    }
    return in_order;
}

// First position whose hash is not below `hash`.
std::size_t lower_bound(const std::uint8_t* hashes, std::size_t count, std::uint64_t hash) {
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (load<std::uint64_t>(hashes + 8 * mid) < hash) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

bool contains(const std::uint8_t* hashes, std::size_t count, std::uint64_t hash, std::size_t& position) {
    position = lower_bound(hashes, count, hash);
    return position < count && load<std::uint64_t>(hashes + 8 * position) == hash;
}

}  // namespace

std::optional<ArchiveIndex> ArchiveIndex::parse(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size) {
    ArchiveIndex index;
    index.array_ = std::move(bytes);
    index.bytes_ = {index.array_.get(), size};
    return bound(std::move(index));
}

std::optional<ArchiveIndex> ArchiveIndex::parse(std::vector<std::uint8_t> bytes) {
    ArchiveIndex index;
    index.vector_ = std::move(bytes);
    index.bytes_ = index.vector_;
    return bound(std::move(index));
}

std::optional<ArchiveIndex> ArchiveIndex::bound(ArchiveIndex index) {
    // The verifier also asserts on buffers it cannot address.
    static_assert(MAX_INDEX_BYTES < FLATBUFFERS_MAX_BUFFER_SIZE);
    if (index.bytes_.size() > MAX_INDEX_BYTES || !index.bind()) {
        return std::nullopt;
    }
    return index;
}

bool ArchiveIndex::bind() {
    flatbuffers::Verifier verifier(bytes_.data(), bytes_.size());
    if (!fb::VerifyIndexFileBuffer(verifier)) {
        return false;
    }
    const fb::IndexFile* root = fb::GetIndexFile(bytes_.data());
    num_archives_ = root->num_archives();

    archive_hashes_ = data_of(root->archive_file_hashes());
    archive_count_ = size_of(root->archive_file_hashes());
    indexers_ = data_of(root->file_to_chunk_indexers());
    chunks_ = data_of(root->chunks());
    chunk_count_ = size_of(root->chunks());
    external_hashes_ = data_of(root->external_file_hashes());
    external_count_ = size_of(root->external_file_hashes());

    return size_of(root->file_to_chunk_indexers()) == archive_count_ &&
           size_of(root->external_file_sizes()) == external_count_ && sorted(archive_hashes_, archive_count_) &&
           sorted(external_hashes_, external_count_);
}

EntryLookup ArchiveIndex::find(std::uint64_t hash) const {
    std::size_t position = 0;
    if (contains(external_hashes_, external_count_, hash, position)) {
        return {EntryKind::External, position};
    }
    if (contains(archive_hashes_, archive_count_, hash, position)) {
        return {EntryKind::Archive, position};
    }
    return {EntryKind::Missing, 0};
}

ArchiveEntry ArchiveIndex::entry(std::size_t position) const {
    const auto raw = load_struct<fb::FileToChunkIndexer>(indexers_ + sizeof(fb::FileToChunkIndexer) * position);
    return {raw.chunk_entry_index(), raw.file_size(), raw.offset_into_decompressed_chunk()};
}

std::optional<ArchiveChunk> ArchiveIndex::chunk(std::int64_t index) const {
    if (index < 0 || static_cast<std::uint64_t>(index) >= chunk_count_) {
        return std::nullopt;
    }
    const auto raw = load_struct<fb::DataChunk>(chunks_ + sizeof(fb::DataChunk) * static_cast<std::size_t>(index));
    return ArchiveChunk{raw.file_offset(), raw.size(), raw.uncompressed_size(), raw.data_file_number()};
}

}  // namespace vantrell
