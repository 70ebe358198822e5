/*
 * Turns a game path into bytes: the path's hash is looked up in the index, the entry found leads
 * to a chunk, and the chunk to a range in one data.N. The index's numbers are checked against each
 * other and the archive's real size before a buffer is sized from them. Failures come back in the
 * FileRead, with data.i, the data.N or the game path as their subject.
 */
#include "gamedata/archive_reader.h"

#include "gamedata/path_hash.h"

#include <lz4.h>

#include <climits>
#include <cstring>
#include <memory>

namespace vantrell {

namespace {

FileRead failed(GameDataFailure failure, std::string subject) {
    return {{}, GameDataError{failure, std::move(subject)}};
}

// An LZ4 block expands at most about 255-fold; a larger recorded size cannot be right, and
// trusting it would mean allocating whatever the index claims.
bool plausible_lz4_sizes(std::uint32_t stored, std::uint32_t uncompressed) {
    // The INT_MAX limits let both sizes be cast to int for LZ4. The product is taken in 64 bits so
    // it cannot wrap: 10 stored bytes allow at most 10 * 256 + 64 = 2624.
    return stored <= static_cast<std::uint32_t>(INT_MAX) && uncompressed <= static_cast<std::uint32_t>(INT_MAX) &&
           static_cast<std::uint64_t>(uncompressed) <= static_cast<std::uint64_t>(stored) * 256 + 64;
}

}  // namespace

ArchiveFiles::Size MemoryArchiveFiles::size(unsigned number) {
    const auto it = files.find(number);
    if (it == files.end()) {
        return {Status::Missing, 0};
    }
    return {Status::Ok, it->second.size()};
}

bool MemoryArchiveFiles::read_at(unsigned number, std::uint64_t offset, std::span<std::uint8_t> out) {
    const auto it = files.find(number);
    if (it == files.end()) {
        return false;
    }
    const std::span<const std::uint8_t> file = it->second;
    // Subtracting after the first test avoids a sum that could wrap: in a file of 10 bytes, offset
    // 8 leaves 2, so a read of 3 is refused.
    if (offset > file.size() || out.size() > file.size() - offset) {
        return false;
    }
    if (!out.empty()) {
        std::memcpy(out.data(), file.data() + offset, out.size());
    }
    return true;
}

std::string archive_file_name(unsigned number) { return "data." + std::to_string(number); }

FileRead extract_archive_file(const ArchiveIndex& index, std::size_t position, ArchiveFiles& archives) {
    const IndexRead<ArchiveEntry> entry_read = index.entry(position);
    if (!entry_read.ok()) {
        return failed(*entry_read.failure, "data.i");
    }
    const ArchiveEntry& entry = entry_read.value;
    // Must come before the chunk lookup, which refuses negative indices; the result is a success
    // with no bytes.
    if (entry.chunk_entry_index == -1) {
        return {};  // the index records an empty file
    }
    const IndexRead<ArchiveChunk> chunk_read = index.chunk(entry.chunk_entry_index);
    if (!chunk_read.ok()) {
        return failed(*chunk_read.failure, "data.i");
    }
    const ArchiveChunk& chunk = chunk_read.value;
    // File numbers start at 0, so a count of 3 admits data.0 to data.2. The slice's end is summed
    // in 64 bits because two 32-bit values could wrap and pass.
    if (chunk.data_file_number >= index.num_archives() ||
        static_cast<std::uint64_t>(entry.offset_into_chunk) + entry.file_size > chunk.uncompressed_size) {
        return failed(GameDataFailure::IndexInvalid, "data.i");
    }
    const bool compressed = chunk.size != chunk.uncompressed_size;
    if (compressed && !plausible_lz4_sizes(chunk.size, chunk.uncompressed_size)) {
        return failed(GameDataFailure::IndexInvalid, "data.i");
    }

    const unsigned number = chunk.data_file_number;
    std::string name = archive_file_name(number);
    const ArchiveFiles::Size archive = archives.size(number);
    if (archive.status == ArchiveFiles::Status::Missing) {
        return failed(GameDataFailure::ArchiveMissing, std::move(name));
    }
    if (archive.status == ArchiveFiles::Status::Unreadable) {
        return failed(GameDataFailure::ArchiveUnreadable, std::move(name));
    }
    // The first test keeps the subtraction from wrapping. With 100 bytes in the archive and a
    // chunk of 30, the last offset accepted is 70.
    if (chunk.size > archive.bytes || chunk.file_offset > archive.bytes - chunk.size) {
        return failed(GameDataFailure::ArchiveTruncated, std::move(name));
    }

    FileRead result;
    if (!compressed) {
        // A raw chunk: read just the file's slice.
        result.bytes.resize(entry.file_size);
        // The slice lies inside the chunk and the chunk inside the archive, so a failure here is a
        // failed read, not a bad range.
        if (!archives.read_at(number, chunk.file_offset + entry.offset_into_chunk, result.bytes)) {
            return failed(GameDataFailure::ArchiveUnreadable, std::move(name));
        }
        return result;
    }

    // Both buffers are overwritten whole, so they are not zero-filled first.
    auto stored = std::make_unique_for_overwrite<char[]>(chunk.size);
    if (!archives.read_at(number, chunk.file_offset, {reinterpret_cast<std::uint8_t*>(stored.get()), chunk.size})) {
        return failed(GameDataFailure::ArchiveUnreadable, std::move(name));
    }
    auto plain = std::make_unique_for_overwrite<std::uint8_t[]>(chunk.uncompressed_size);
    const int decoded = LZ4_decompress_safe(stored.get(), reinterpret_cast<char*>(plain.get()),
                                            static_cast<int>(chunk.size), static_cast<int>(chunk.uncompressed_size));
    // A shorter result would leave the end of the buffer unset, so only the exact size is accepted
    // before slicing.
    if (decoded < 0 || static_cast<std::uint32_t>(decoded) != chunk.uncompressed_size) {
        return failed(GameDataFailure::ArchiveCorrupt, std::move(name));
    }
    const std::uint8_t* first = plain.get() + entry.offset_into_chunk;
    result.bytes.assign(first, first + entry.file_size);
    return result;
}

FileRead read_archive_file(const ArchiveIndex& index, std::string_view game_path, ArchiveFiles& archives) {
    const IndexRead<EntryLookup> found = index.find(hash_game_path(game_path));
    if (!found.ok()) {
        return failed(*found.failure, "data.i");
    }
    switch (found.value.kind) {
    case EntryKind::External: return failed(GameDataFailure::TableExternal, std::string(game_path));
    case EntryKind::Missing: return failed(GameDataFailure::TableMissing, std::string(game_path));
    case EntryKind::Archive: break;
    }
    // The position counts into the archive list only for this kind; an External one belongs to
    // another list.
    return extract_archive_file(index, found.value.position, archives);
}

}  // namespace vantrell
