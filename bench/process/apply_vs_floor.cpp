// `Vantrell --apply` against the floor (apply_floor.c) in a world the size of a real
// installation, both timed as whole processes in turn. Prints the figures of each and their
// ratios. Usage: bench_apply_vs_floor [--runs N] [--program PATH]

#include "apply_world.h"
#include "side_by_side.h"

#include "fixtures/temp_dir.h"

#include <cstdio>
#include <exception>

using namespace vantrell;

int main(int argc, char** argv) {
    try {
        const int runs = bench::runs_argument(argc, argv, 21);
        test::TempDir root;
        const bench::ApplyWorld world =
            bench::make_apply_world(root.path(), bench::program_argument(argc, argv, VANTRELL_EXE_PATH));
        std::printf("apply_vs_floor: data.i of %zu bytes indexing %zu archive files\n", world.index_bytes,
                    world.archive_files);

        bench::Command apply{"Vantrell --apply", {world.vantrell.string(), "--apply"}, {}, {}};
        apply.settings = {{"APPDATA", world.appdata.string()}};
        // The first start writes the tables; the runs timed are the ones a player repeats.
        const bench::ProcessRun first = bench::run_process(apply);
        std::printf("first start: %.3f ms wall, %.3f ms cpu, status %d\n", first.wall_ms, first.cpu_ms,
                    first.exit_code);
        if (first.exit_code != 0) return 1;

        const bench::Command floor{
            "floor (read data.i and three chunks, stage eight files, one flush, renames, folder flush)",
            bench::floor_arguments(world, APPLY_FLOOR_PATH),
            {},
            {}};
        const bench::Comparison comparison = bench::run_side_by_side(apply, floor, runs, 3);
        return bench::print_comparison(apply, floor, comparison) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "apply_vs_floor: %s\n", e.what());
        return 1;
    }
}
