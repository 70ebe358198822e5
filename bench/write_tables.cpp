// write_tables into a temporary folder against the floor: writing the same eight finished
// buffers to the same files with no generation at all. The generation alone is timed too. Prints
// both ratios at the end; the generation should be a small fraction of the file writes.

#include "fixtures/base_tables_fixture.h"
#include "fixtures/temp_dir.h"
#include "patch/gacha_tables.h"
#include "patch/gem_tables.h"
#include "patch/table_writer.h"
#include "patch/trait_roll_tables.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace vantrell;

// The heaviest input: every Transmarvel row filled, half the picks pinned (each pin searches
// gem.tbl), a filter that re-weights both roll tables, and the above-Lv15 changes.
struct Setup {
    test::TempDir dir;
    BaseImages base = synthetic_base_images();
    PatchInput input;

    Setup() {
        input.table_dir = dir.path() / "GBFR" / "data" / "system" / "table";
        input.swap_dir = dir.path() / ".vantrell-swap";
        const std::size_t capacity = lot_capacity(base[TableId::GachaLot]);
        for (std::size_t i = 0; i < capacity; ++i) {
            // Sigil ids of rows spread over the whole of gem.tbl.
            const std::size_t row = (i * 613) % 1034;
            const std::uint32_t sigil = load_u32(base[TableId::Gem], TABLE_HEADER_SIZE + row * 64 + 8);
            input.picks.push_back({i % 2 == 0, ALL_TRAITS[i % TRAIT_COUNT].trait_id, sigil, i == 0 ? 20 : 15});
        }
        input.sigil_only = true;
        input.trait_mask = all_traits_allowed();
        for (std::size_t i = 0; i < TRAIT_COUNT; i += 5) input.trait_mask[i] = 0;
    }

    std::vector<TableFile> generate() const {
        const bool above = grants_above_level_15(input.picks);
        std::vector<TableFile> tables;
        auto [lots, rates] = build_gacha_lot_tables(base, input.picks);
        tables.push_back(std::move(lots));
        tables.push_back(std::move(rates));
        tables.push_back(build_gem_table(base, input.picks, above));
        tables.push_back(build_gacha_table(base, input.sigil_only));
        auto [skills, types] = build_trait_roll_tables(base, input.trait_mask);
        tables.push_back(std::move(skills));
        tables.push_back(std::move(types));
        tables.push_back(build_gem_rare_table(base, above));
        tables.push_back(build_gem_mix_success_table(base, above));
        return tables;
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_WriteTables(benchmark::State& state) {
    const Setup& s = setup();
    for (auto _ : state) {
        if (const auto result = write_tables(s.base, s.input); !result.ok()) {
            state.SkipWithError(result.error.message().c_str());
            break;
        }
    }
}

void BM_WriteFinishedBuffers(benchmark::State& state) {
    const Setup& s = setup();
    std::filesystem::create_directories(s.input.table_dir);
    const std::vector<TableFile> tables = s.generate();
    std::vector<std::filesystem::path> paths;
    for (const TableFile& t : tables) paths.push_back(s.input.table_dir / platform::path_from_utf8(t.file_name()));
    for (auto _ : state) {
        for (std::size_t i = 0; i < tables.size(); ++i) {
            if (const auto error = platform::write_file(paths[i], tables[i].image)) {
                state.SkipWithError(error.message().c_str());
                break;
            }
        }
    }
}

void BM_GenerateOnly(benchmark::State& state) {
    const Setup& s = setup();
    for (auto _ : state) {
        auto tables = s.generate();
        benchmark::DoNotOptimize(tables.data());
    }
}

BENCHMARK(BM_WriteTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFinishedBuffers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateOnly)->Unit(benchmark::kMicrosecond);

// Console output as usual, plus the times kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> real_time;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                real_time[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    setup();  // build the synthetic tables before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.real_time;
    const auto writer = t.find("BM_WriteTables");
    const auto floor = t.find("BM_WriteFinishedBuffers");
    const auto generation = t.find("BM_GenerateOnly");
    if (floor != t.end() && floor->second > 0) {
        if (writer != t.end())
            std::printf("write_tables / writing the eight finished buffers: %.2f\n", writer->second / floor->second);
        if (generation != t.end())
            std::printf("generation alone / writing the eight finished buffers: %.3f\n",
                        generation->second / floor->second);
    }
    benchmark::Shutdown();
    return 0;
}
