// libFuzzer target: the archive index reader (the same bounded reads as from disk, served from
// memory), the path lookup, the chunk reader and the table checks, over an index and archives
// held in memory.

#include "fuzz_input.h"
#include "gamedata/game_tables.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrell;
    const fuzz::FuzzInput input = fuzz::split_fuzz_input({data, size});
    const std::optional<ArchiveIndex> index =
        ArchiveIndex::parse(std::vector<std::uint8_t>(input.index.begin(), input.index.end()));
    if (!index) {
        return 0;
    }
    MemoryArchiveFiles archives;
    archives.files = input.archives;
    (void)read_game_tables(*index, archives);
    // Every entry, not only the tables: offsets, sizes and chunk numbers are unverified struct
    // bytes that mutations reach easily.
    const std::size_t count = std::min<std::size_t>(index->archive_file_count(), 64);
    for (std::size_t i = 0; i < count; ++i) {
        const FileRead read = extract_archive_file(*index, i, archives);
        const IndexRead<ArchiveEntry> entry = index->entry(i);
        // Every entry of an index that opened lies inside it.
        if (!entry.ok()) {
            __builtin_trap();
        }
        // A successful read returns exactly the recorded size; an entry without a chunk is empty.
        const std::size_t expected = entry.value.chunk_entry_index == -1 ? 0 : entry.value.file_size;
        if (read.ok() && read.bytes.size() != expected) {
            __builtin_trap();
        }
    }
    return 0;
}
