/*
 * Checks how files are read out of the game's data.i index and data.N archives, on synthetic
 * archives held in memory. Most tests build an archive with the fixture, change one thing in it,
 * write its index out as bytes, parse those bytes and look a file up, then compare either the
 * bytes or the failure and its subject. Damage is expected at two stages: a malformed or
 * contradictory index must not parse at all, while bad ranges, unsorted hashes and broken data
 * files show up only when a file is read. A separate index source shrinks during reading to cover
 * an index that changes after it was opened.
 */
#include "gamedata/archive_reader.h"
#include "gamedata/game_tables.h"

#include "fixtures/base_tables_fixture.h"
#include "fixtures/game_folder_fixture.h"
#include "gamedata/path_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vantrell {
namespace {

using test::GameArchive;

// Field ids of the index's root table.
constexpr std::size_t CODENAME_ID = 0;
constexpr std::size_t ARCHIVE_HASHES_ID = 3;
constexpr std::size_t CHUNKS_ID = 5;

// Where the root table's vtable starts, and where a field of the root table sits, read from the
// FlatBuffers layout directly.
std::size_t vtable_position(const Bytes& b) {
    const std::uint32_t table = load_u32(b, 0);
    // A FlatBuffers table starts with the distance back to its vtable, as a signed number to be
    // subtracted. A table at 100 that stores 40 has its vtable at 60.
    return table - static_cast<std::int32_t>(load_u32(b, table));
}

std::size_t field_position(const Bytes& b, std::size_t id) {
    const std::size_t vtable = vtable_position(b);
    // A vtable opens with two 16-bit words, its own size and the table's size, followed by one
    // 16-bit offset per field. Field 3 is therefore read from bytes 10 and 11, low byte first.
    const std::size_t offset = static_cast<std::size_t>(b[vtable + 4 + 2 * id]) | (b[vtable + 5 + 2 * id] << 8);
    // An offset of 0 marks a field that was not written. Going on would return the start of the
    // table, and a test would then damage the link to the vtable instead of the field it names.
    if (offset == 0) throw std::runtime_error("field absent");
    return load_u32(b, 0) + offset;
}

// Throws where the index does not parse, so an edit meant to fail at lookup cannot pass by failing
// earlier: the exception makes the test fail with its own message.
ArchiveIndex parsed(const GameArchive& archive) {
    std::optional<ArchiveIndex> index = ArchiveIndex::parse(test::serialize_index(archive));
    if (!index) {
        throw std::runtime_error("the fixture's index does not parse");
    }
    return std::move(*index);
}

// Each call writes and parses the index anew and serves the data files from memory, so edits made
// to the archive before the call take effect and nothing carries over between calls.
FileRead read(const GameArchive& archive, std::string_view game_path) {
    const ArchiveIndex index = parsed(archive);
    MemoryArchiveFiles files = test::memory_archives(archive);
    return read_archive_file(index, game_path, files);
}

TEST(ArchiveReader, ReadsEveryKindOfChunkByteExact) {
    const GameArchive archive = test::standard_game_archive();
    const struct {
        std::string_view path;
        Bytes expected;
    } cases[] = {
        {"system/table/gem.tbl", synthetic_gem_table()},              // middle of a shared LZ4 chunk
        {"system/table/gacha_lot.tbl", synthetic_gacha_lot_table()},  // end of a shared raw chunk
        {"system/table/skill_lot.tbl", synthetic_skill_lot_table()},  // alone in an LZ4 chunk of data.3
        {"sound/voice/pl0000.bnk", test::filler_bytes(700, 1)},       // start of a shared LZ4 chunk
        {"ui/title/title.bxm", test::filler_bytes(300, 2)},           // end of a shared LZ4 chunk
        {"effect/common/spark.eff", test::filler_bytes(120, 3)},      // alone in a raw chunk
        {"model/pl/pl0000.minfo", test::filler_bytes(1000, 4)},       // start of a shared raw chunk
        {"system/empty.txt", {}},                                     // no chunk at all
    };
    for (const auto& c : cases) {
        const FileRead result = read(archive, c.path);
        // Stops the test on a failed read. The error is dereferenced only for that message, as a
        // successful read has none.
        ASSERT_TRUE(result.ok()) << c.path << ": " << describe(*result.error);
        EXPECT_EQ(result.bytes, c.expected) << c.path;
    }
}

TEST(ArchiveReader, TheStandardArchiveUsesBothChunkKinds) {
    // Guards the fixture itself: the tests above must see LZ4 and raw chunks in three archives.
    GameArchive archive = test::standard_game_archive();
    // A chunk whose stored size differs from its uncompressed size is an LZ4 chunk, and equal
    // sizes mean a raw one. If the fixture's data stopped compressing, the LZ4 cases would quietly
    // test raw chunks.
    EXPECT_NE(archive.chunk_of("system/table/gem.tbl").size,
              archive.chunk_of("system/table/gem.tbl").uncompressed_size);
    EXPECT_NE(archive.chunk_of("system/table/skill_lot.tbl").size,
              archive.chunk_of("system/table/skill_lot.tbl").uncompressed_size);
    EXPECT_EQ(archive.chunk_of("system/table/gacha_lot.tbl").size,
              archive.chunk_of("system/table/gacha_lot.tbl").uncompressed_size);
    // The archives in use are numbered 0, 1 and 3. The gap matters: a reader that took data files
    // by position and not by number would open the wrong one for data.3.
    EXPECT_EQ(archive.data_files.count(2), 0u);
    EXPECT_EQ(archive.data_files.size(), 3u);
}

TEST(ArchiveReader, FindsFilesInALargeIndex) {
    // A realistic index with many entries still finds every table by binary search.
    test::GameArchiveOptions options;
    options.filler_chunks = 300;
    const GameArchive archive = test::standard_game_archive(options);
    // The list has to be long, because a short one is read whole and would not exercise the probes
    // of the binary search.
    ASSERT_GT(archive.archive_file_hashes.size(), 1500u);
    EXPECT_EQ(read(archive, "system/table/skill_lot.tbl").bytes, synthetic_skill_lot_table());
    // The expected bytes follow the fixture's own rule for filler files: 1234 % 64 is 18, so this
    // file has 66 bytes, filled from seed 1234.
    EXPECT_EQ(read(archive, "ui/filler/file_1234.bin").bytes, test::filler_bytes(48 + 1234 % 64, 1234));
}

TEST(ArchiveReader, RefusesTablesAModdingToolTookOver) {
    const struct {
        const char* name;
        std::function<void(GameArchive&)> edit;
        GameDataFailure expected;
    } cases[] = {
        {"moved to the external list",
         [](GameArchive& a) { test::make_external(a, "system/table/gem.tbl", synthetic_gem_table()); },
         GameDataFailure::TableExternal},
        {"left out of the index", [](GameArchive& a) { test::remove_entry(a, "system/table/gem.tbl"); },
         GameDataFailure::TableMissing},
        {"listed in both lists",
         [](GameArchive& a) {
             // The table also keeps its archive entry, so this case settles which list wins: the
             // external one. Replacing both external lists with one entry each keeps them equal in
             // length, so the index still parses.
             a.external_file_hashes = {hash_game_path("system/table/gem.tbl")};
             a.external_file_sizes = {66184};
         },
         GameDataFailure::TableExternal},
    };
    for (const auto& c : cases) {
        GameArchive archive = test::standard_game_archive();
        c.edit(archive);
        const FileRead result = read(archive, "system/table/gem.tbl");
        // Has to stop the test here, since the next lines read through result.error, which a
        // successful read leaves empty.
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error->failure, c.expected) << c.name;
        // For these failures the subject is the table's path, whereas damage to the index or an
        // archive names data.i or data.N.
        EXPECT_EQ(result.error->subject, "system/table/gem.tbl") << c.name;
    }
}

TEST(ArchiveReader, OtherExternalFilesDoNotDisturbTheTables) {
    GameArchive archive = test::standard_game_archive();
    // The parentheses matter: they give ten bytes of value 1, where braces would give the two
    // bytes 10 and 1.
    test::make_external(archive, "ui/title/title.bxm", Bytes(10, 1));
    EXPECT_EQ(read(archive, "system/table/gem.tbl").bytes, synthetic_gem_table());
}

TEST(ArchiveReader, ChecksEveryRangeAndDecompression) {
    const std::string gem = "system/table/gem.tbl";              // LZ4 chunk in data.0
    const std::string gacha_lot = "system/table/gacha_lot.tbl";  // raw chunk in data.1
    // The edits come after packing, so the index and the data no longer agree. A range that is
    // wrong by the index alone blames data.i, and a conflict with the stored bytes blames the data
    // file. Two cases aim at sums that wrap. At offset 0xFFFFFFF0 a 36-byte file would seem to end
    // at 20 in 32-bit arithmetic, and at chunk offset 2^64 - 5 a 100-byte chunk would seem to end
    // at 95. Both have to be refused.
    const struct {
        const char* name;
        std::string path;
        std::function<void(GameArchive&)> edit;
        GameDataFailure expected;
        std::string subject;
    } cases[] = {
        {"chunk index past the chunk list", gem,
         [&](GameArchive& a) { a.indexer_of(gem).chunk_entry_index = static_cast<std::int32_t>(a.chunks.size()); },
         GameDataFailure::IndexInvalid, "data.i"},
        {"negative chunk index other than -1", gem, [&](GameArchive& a) { a.indexer_of(gem).chunk_entry_index = -2; },
         GameDataFailure::IndexInvalid, "data.i"},
        {"archive number not below the archive count", gem, [&](GameArchive& a) { a.num_archives = 0; },
         GameDataFailure::IndexInvalid, "data.i"},
        {"file reaching past its LZ4 chunk", gem,
         [&](GameArchive& a) { a.indexer_of(gem).offset_into_chunk = a.chunk_of(gem).uncompressed_size - 10; },
         GameDataFailure::IndexInvalid, "data.i"},
        {"file reaching past its raw chunk", gacha_lot, [&](GameArchive& a) { a.indexer_of(gacha_lot).file_size += 1; },
         GameDataFailure::IndexInvalid, "data.i"},
        {"offset overflowing 32 bits", gacha_lot,
         [&](GameArchive& a) { a.indexer_of(gacha_lot).offset_into_chunk = 0xFFFFFFF0u; },
         GameDataFailure::IndexInvalid, "data.i"},
        {"LZ4 size no block can expand to", gem,
         [&](GameArchive& a) { a.chunk_of(gem).uncompressed_size = 0xFFFFFFF0u; }, GameDataFailure::IndexInvalid,
         "data.i"},
        {"data.N missing", gem, [](GameArchive& a) { a.data_files.erase(0); }, GameDataFailure::ArchiveMissing,
         "data.0"},
        {"data.N cut inside the chunk", gacha_lot,
         [&](GameArchive& a) { a.data_files[1].resize(a.chunk_of(gacha_lot).file_offset + 5); },
         GameDataFailure::ArchiveTruncated, "data.1"},
        {"chunk offset past the end of data.N", gem,
         [&](GameArchive& a) { a.chunk_of(gem).file_offset = a.data_files[0].size(); },
         GameDataFailure::ArchiveTruncated, "data.0"},
        {"chunk offset near 2^64", gem, [&](GameArchive& a) { a.chunk_of(gem).file_offset = ~std::uint64_t{0} - 4; },
         GameDataFailure::ArchiveTruncated, "data.0"},
        {"corrupt LZ4 block", gem, [&](GameArchive& a) { test::corrupt_chunk(a, gem); },
         GameDataFailure::ArchiveCorrupt, "data.0"},
        {"LZ4 block decoding to fewer bytes than recorded", gem,
         [&](GameArchive& a) { a.chunk_of(gem).uncompressed_size += 1; }, GameDataFailure::ArchiveCorrupt, "data.0"},
        {"LZ4 block decoding to more bytes than recorded", gem,
         [&](GameArchive& a) {
             a.chunk_of(gem).uncompressed_size -= 1;
             a.indexer_of(gem).file_size -= 1;  // keeps the slice inside the chunk
         },
         GameDataFailure::ArchiveCorrupt, "data.0"},
    };
    for (const auto& c : cases) {
        // A fresh archive for every case, so the damage of one never reaches the next.
        GameArchive archive = test::standard_game_archive();
        c.edit(archive);
        const FileRead result = read(archive, c.path);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error->failure, c.expected) << c.name << ": " << describe(*result.error);
        EXPECT_EQ(result.error->subject, c.subject) << c.name;
        // A failed read hands out no bytes at all, even where decompression may have produced some
        // before it failed.
        EXPECT_TRUE(result.bytes.empty()) << c.name;
    }
}

TEST(ArchiveReader, RefusesHashListsFoundOutOfOrderWhereTheSearchReadsThem) {
    // Only what a lookup reads is checked for order: the whole of a short list, the probes and the
    // last window of a long one.
    test::GameArchiveOptions large;
    // Lists this long are searched by probes before the last window is read. The cases with
    // default options have short lists, which are checked from end to end, so a swap of the first
    // two hashes is enough there.
    large.filler_chunks = 300;
    const struct {
        const char* name;
        test::GameArchiveOptions options;
        std::function<void(GameArchive&)> edit;
    } cases[] = {
        {"archive hashes out of order",
         {},
         [](GameArchive& a) { std::swap(a.archive_file_hashes[0], a.archive_file_hashes[1]); }},
        {"external hashes out of order",
         {},
         [](GameArchive& a) { std::swap(a.external_file_hashes[0], a.external_file_hashes[1]); }},
        {"a long archive list in descending order", large,
         [](GameArchive& a) {
             // Hashes and descriptors are reversed together, so each hash keeps its own descriptor
             // and the order is the only thing wrong.
             std::reverse(a.archive_file_hashes.begin(), a.archive_file_hashes.end());
             std::reverse(a.file_to_chunk_indexers.begin(), a.file_to_chunk_indexers.end());
         }},
        {"a long archive list whose second probe contradicts the first", large,
         [](GameArchive& a) {
             // A binary search over n hashes looks at n/2 first, then at one of these two,
             // either way far from its last window: each is made to contradict the first.
             const std::size_t n = a.archive_file_hashes.size();
             // With 1600 hashes the first look is at 800. The next is at 400 for a smaller hash,
             // or at 801 + 799 / 2 = 1200 for a larger one.
             const std::size_t left = n / 2 / 2;
             const std::size_t right = n / 2 + 1 + (n - n / 2 - 1) / 2;
             const std::size_t gem = a.position_of("system/table/gem.tbl");
             // Guards the assumptions of this case. If the upper part had 512 hashes or fewer, the
             // last window could start before a second probe, and if gem sat at one of the two
             // positions, its own hash would be overwritten.
             if (n - n / 2 - 1 <= 512 || gem == left || gem == right) throw std::runtime_error("fixture changed");
             // The largest value below the middle and the smallest above it contradict the first
             // probe, whichever side the search takes.
             a.archive_file_hashes[left] = ~std::uint64_t{0};
             a.archive_file_hashes[right] = 0;
         }},
    };
    for (const auto& c : cases) {
        GameArchive archive = test::standard_game_archive(c.options);
        c.edit(archive);
        // Parsing has to succeed despite the wrong order, which shows that the failure below comes
        // from the lookup and not from opening the index.
        ASSERT_TRUE(ArchiveIndex::parse(test::serialize_index(archive))) << c.name;
        const FileRead result = read(archive, "system/table/gem.tbl");
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error->failure, GameDataFailure::IndexInvalid) << c.name;
        EXPECT_EQ(result.error->subject, "data.i") << c.name;
    }
}

// An index in memory that can be cut short after a number of reads, as a data.i truncated by
// someone else while it is being read.
class CutIndexSource final : public IndexSource {
public:
    // size_ is taken from bytes_ and not from the parameter, which has been moved from by then.
    // This relies on bytes_ being declared before size_, as members are initialised in order of
    // declaration.
    CutIndexSource(Bytes bytes, std::size_t reads_before_cut, std::size_t cut_to)
        : bytes_(std::move(bytes)), size_(bytes_.size()), reads_before_cut_(reads_before_cut), cut_to_(cut_to) {}

    // Not owned: the counter it points to must outlive the source.
    std::size_t* reads = nullptr;  // counts every read when set

    // Keeps reporting the original size after the cut, so a range check against it still passes
    // and the shortage shows only in read_at.
    std::uint64_t size() const override { return size_; }
    bool read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
        if (reads) ++*reads;
        // The cut comes before the read that finds the count at 0 is served: with a count of 2,
        // two reads see the whole index and the third sees the short one. Taking the minimum keeps
        // a later call, or a cut_to beyond the end, from growing the bytes with zeros.
        if (reads_before_cut_ == 0) {
            bytes_.resize(std::min(bytes_.size(), cut_to_));
        } else {
            --reads_before_cut_;
        }
        // The offset is compared first, so the subtraction cannot wrap below zero, and no sum of
        // offset and length is formed that could overflow. A refused read leaves out untouched.
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

private:
    Bytes bytes_;
    std::uint64_t size_;  // as it was when opened
    std::size_t reads_before_cut_;
    std::size_t cut_to_;
};

TEST(ArchiveReader, AnIndexCutShortWhileItIsReadIsUnreadable) {
    test::GameArchiveOptions options;
    options.filler_chunks = 300;  // long enough for probes before the last window
    const GameArchive archive = test::standard_game_archive(options);
    const Bytes bytes = test::serialize_index(archive);
    MemoryArchiveFiles files = test::memory_archives(archive);

    // The outcome of reading the three tables with the index cut after some reads.
    auto outcome = [&](std::size_t reads_before_cut, std::size_t cut_to,
                       std::size_t* reads) -> std::optional<GameDataError> {
        auto source = std::make_unique<CutIndexSource>(bytes, reads_before_cut, cut_to);
        // Set before the source is handed to open, so the reads made while opening are counted
        // too.
        source->reads = reads;
        std::variant<ArchiveIndex, GameDataFailure> index = ArchiveIndex::open(std::move(source));
        // open returns only the kind of failure, so the subject is added here to make it
        // comparable with the errors of read_game_tables.
        if (const auto* failure = std::get_if<GameDataFailure>(&index)) return GameDataError{*failure, "data.i"};
        return read_game_tables(std::get<ArchiveIndex>(index), files).error;
    };
    std::size_t reads = 0;
    // A run that is never cut has to succeed and yields the total number of reads. That total
    // bounds the loop below, so each k places the cut before a read that really happens.
    ASSERT_EQ(outcome(SIZE_MAX, 0, &reads), std::nullopt);
    ASSERT_GT(reads, 20u);
    EXPECT_LT(reads, 100u) << "reads only what the lookups need";

    const GameDataError unreadable{GameDataFailure::IndexUnreadable, "data.i"};
    for (std::size_t k = 0; k < reads; ++k) {
        // Emptied: every later read comes back short.
        EXPECT_EQ(outcome(k, 0, nullptr), unreadable) << "emptied after " << k << " reads";
        // Halved: a read of the first half still succeeds, so this ends either way, but never
        // as anything other than unreadable.
        const std::optional<GameDataError> halved = outcome(k, bytes.size() / 2, nullptr);
        if (halved) {
            EXPECT_EQ(*halved, unreadable) << "halved after " << k << " reads";
        }
    }
}

TEST(ArchiveIndexParse, RefusesIndexesThatFailVerificationOrContradictThemselves) {
    const GameArchive standard = test::standard_game_archive();
    const Bytes good = test::serialize_index(standard);
    // The unedited index has to parse, or the refusals below would prove nothing about the edits.
    ASSERT_TRUE(ArchiveIndex::parse(good));

    // Edits the archive and then writes it out, which gives a well-formed buffer whose lists
    // contradict each other. bytes_edited below changes the finished bytes instead and so breaks
    // the structure itself. Both work on a copy, so the cases stay independent.
    auto edited = [&](std::function<void(GameArchive&)> edit) {
        GameArchive archive = standard;
        edit(archive);
        return test::serialize_index(archive);
    };
    auto bytes_edited = [&](std::function<void(Bytes&)> edit) {
        Bytes bytes = good;
        edit(bytes);
        return bytes;
    };
    const std::pair<const char*, Bytes> cases[] = {
        {"empty file", Bytes{}},
        {"three bytes", Bytes{1, 2, 3}},
        {"cut in half", bytes_edited([](Bytes& b) { b.resize(b.size() / 2); })},
        {"root offset past the end", bytes_edited([](Bytes& b) {
             // Numbers are stored low byte first, so these two bytes make the root offset at least
             // 0xFFF0, or 65520, which has to lie beyond the end of this index.
             b[0] = 0xF0;
             b[1] = 0xFF;
         })},
        {"vector length past the end", bytes_edited([&](Bytes& b) {
             // The archive hash list's length sits right before its first hash.
             const std::uint64_t first = standard.archive_file_hashes.front();
             // Starts at 4 because the list's length word takes the four bytes before its first
             // hash.
             for (std::size_t i = 4; i + 8 <= b.size(); ++i) {
                 if (std::equal(b.begin() + static_cast<std::ptrdiff_t>(i),
                                b.begin() + static_cast<std::ptrdiff_t>(i) + 8,
                                reinterpret_cast<const std::uint8_t*>(&first))) {
                     // This is the highest byte of the length word, so the list now claims at
                     // least 0x7F000000 hashes.
                     b[i - 1] = 0x7F;
                     return;
                 }
             }
             throw std::runtime_error("hash list not found");
         })},
        {"list offset pointing past the end", bytes_edited([](Bytes& b) {
             // Offsets count from the position of the field itself, so adding the full size lands
             // past the end wherever the field sits.
             store_u32(b, field_position(b, ARCHIVE_HASHES_ID), static_cast<std::uint32_t>(b.size()));
         })},
        {"list offset negative as a signed value",
         bytes_edited([](Bytes& b) { store_u32(b, field_position(b, CHUNKS_ID), 0x80000000u); })},
        {"list length word off its 4-byte alignment", bytes_edited([](Bytes& b) {
             const std::size_t at = field_position(b, ARCHIVE_HASHES_ID);
             // Moving the offset by 2 takes the length word from a multiple of 4 to a position
             // halfway between two, still inside the file.
             store_u32(b, at, load_u32(b, at) + 2);
         })},
        {"vtable before the start of the file", bytes_edited([](Bytes& b) {
             const std::uint32_t table = load_u32(b, 0);
             // The vtable lies at the table's position minus this value, so storing table + 2 puts
             // it at -2.
             store_u32(b, table, table + 2);
         })},
        {"vtable size odd", bytes_edited([](Bytes& b) {
             const std::size_t vtable = vtable_position(b);
             // The vtable's first word is its size in bytes. Its entries take two bytes each, so
             // an odd size such as 21 cannot be right.
             b[vtable] |= 1;
         })},
        {"codename without its terminator", bytes_edited([](Bytes& b) {
             const std::size_t at = field_position(b, CODENAME_ID);
             const std::size_t string = at + load_u32(b, at);
             // A string is a 4-byte length, its characters and a zero byte. With the length word
             // at 200 and 5 characters, the text fills 204 to 208 and the terminator is at 209.
             b[string + 4 + load_u32(b, string)] = 'x';
         })},
        {"fewer descriptors than archive hashes", edited([](GameArchive& a) { a.file_to_chunk_indexers.pop_back(); })},
        {"more descriptors than archive hashes",
         edited([](GameArchive& a) { a.file_to_chunk_indexers.push_back(a.file_to_chunk_indexers.back()); })},
        {"fewer external sizes than external hashes", edited([](GameArchive& a) { a.external_file_sizes.pop_back(); })},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(ArchiveIndex::parse(bytes)) << name;
    }
}

TEST(ArchiveIndexParse, AcceptsAnIndexWithoutOptionalLists) {
    // Absent lists count as empty: an index that has no external files at all is valid.
    GameArchive archive = test::standard_game_archive();
    // Both external lists are emptied together, since lists of different length would make the
    // index invalid for another reason.
    archive.external_file_hashes.clear();
    archive.external_file_sizes.clear();
    archive.cached_chunk_indices.clear();
    archive.omit_empty_lists = true;
    const std::optional<ArchiveIndex> index = ArchiveIndex::parse(test::serialize_index(archive));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->find(hash_game_path("system/table/gem.tbl")).value.kind, EntryKind::Archive);
    // A hash found in neither list is a normal answer of its own kind, and the absent external
    // list does not turn the lookup into an error.
    EXPECT_EQ(index->find(hash_game_path("no/such/file")).value.kind, EntryKind::Missing);
}

}  // namespace
}  // namespace vantrell
