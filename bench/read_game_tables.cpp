// Reading gem.tbl, gacha_lot.tbl and skill_lot.tbl from a game folder whose index has a realistic
// size (about 100,000 archive entries in 20,000 chunks), against the floor: reading data.i and
// the three tables' chunks from disk once, without parsing, checking or decompressing anything.
// Prints the ratio of the two at the end.

#include "fixtures/game_folder_fixture.h"
#include "fixtures/temp_dir.h"
#include "gamedata/game_tables.h"
#include "platform/platform.h"
#include "platform/read_only_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace vantrell;

// Keeps the description the folder was written from beside the folder itself, so the other
// benchmarks can find chunks or build an in-memory archive without reading the index on disk.
struct Folder {
    test::TempDir dir;
    test::GameArchive archive;
    std::string exe;
    std::size_t index_bytes = 0;

    Folder() {
        test::GameArchiveOptions options;
        // 19,995 filler chunks of 5 files each give 99,975 entries before the tables' own are
        // counted.
        options.filler_chunks = 19'995;
        options.files_per_filler_chunk = 5;
        archive = test::standard_game_archive(options);
        exe = platform::path_to_utf8(test::write_game_folder(dir.path(), archive));
        index_bytes = test::serialize_index(archive).size();
    }
};

// Built on the first call and kept until exit, so the benchmarks share one folder and only the
// first caller pays for writing it.
Folder& folder() {
    static Folder f;
    return f;
}

void BM_ReadBaseImages(benchmark::State& state) {
    Folder& f = folder();
    for (auto _ : state) {
        BaseImagesResult result = read_base_images(f.exe);
        if (!result.ok()) {
            const std::string why = "game data failure " + std::to_string(static_cast<int>(result.error->failure)) +
                                    " at " + result.error->subject;
            // SkipWithError does not leave the loop by itself, so the break is needed to keep a
            // failed result's images from being used. RatioReporter then leaves the run out.
            state.SkipWithError(why.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.images[TableId::Gem].data());
    }
    state.counters["entries"] = static_cast<double>(f.archive.archive_file_hashes.size());
    state.counters["chunks"] = static_cast<double>(f.archive.chunks.size());
    state.counters["index_bytes"] = static_cast<double>(f.index_bytes);
}

// The chunks are looked up before the loop, so the floor holds no search. Opening files does
// count, once per table even if two chunks share a data file.
void BM_ReadIndexAndChunksOnly(benchmark::State& state) {
    Folder& f = folder();
    std::vector<test::ChunkRecord> chunks;
    for (const TableId id : GAME_TABLES) {
        chunks.push_back(f.archive.chunk_of(game_table_path(id)));
    }
    for (auto _ : state) {
        auto index_file = platform::ReadOnlyFile::open(f.dir / "data.i");
        const auto index_size = static_cast<std::size_t>(index_file->size());
        // The buffer is left uninitialised on purpose: filling it with zeros first would add work
        // to the floor that is not reading.
        auto index = std::make_unique_for_overwrite<std::uint8_t[]>(index_size);
        index_file->read_at(0, {index.get(), index_size});
        benchmark::DoNotOptimize(index.get());
        for (const test::ChunkRecord& chunk : chunks) {
            auto data = platform::ReadOnlyFile::open(f.dir / ("data." + std::to_string(chunk.data_file_number)));
            auto stored = std::make_unique_for_overwrite<std::uint8_t[]>(chunk.size);
            data->read_at(chunk.file_offset, {stored.get(), chunk.size});
            benchmark::DoNotOptimize(stored.get());
        }
    }
}

// The parse, lookup, decompression and checks alone, with everything already in memory.
void BM_ReadGameTablesInMemory(benchmark::State& state) {
    Folder& f = folder();
    // Serialized once outside the loop; each iteration parses these same bytes again.
    const Bytes index_bytes = test::serialize_index(f.archive);
    MemoryArchiveFiles archives = test::memory_archives(f.archive);
    for (auto _ : state) {
        std::optional<ArchiveIndex> index = ArchiveIndex::parse(index_bytes);
        GameTables tables = read_game_tables(*index, archives);
        benchmark::DoNotOptimize(tables.gem.data());
    }
}

BENCHMARK(BM_ReadBaseImages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadIndexAndChunksOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadGameTablesInMemory)->Unit(benchmark::kMicrosecond);

// Console output as usual, plus the times kept for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> real_time;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates such as a mean or median are passed over, as are failed runs. The time
            // kept is per iteration, in the benchmark's own unit, and a name reported again keeps
            // its last time.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                real_time[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    folder();  // build the game folder before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto full = reporter.real_time.find("BM_ReadBaseImages");
    const auto floor = reporter.real_time.find("BM_ReadIndexAndChunksOnly");
    // Either name is absent when a command-line filter left it out or its run failed. Both times
    // are in microseconds, so 300 over 200 prints 1.50.
    if (full != reporter.real_time.end() && floor != reporter.real_time.end() && floor->second > 0) {
        std::printf("read_base_images / reading data.i and the three chunks: %.2f\n", full->second / floor->second);
    }
    benchmark::Shutdown();
    return 0;
}
