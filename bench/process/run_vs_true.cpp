// `Vantrell --run true` against `true` itself, in the world apply_vs_floor uses, after an apply
// (so nothing has changed since): what the program in front of every game start costs. Both
// timed as whole processes in turn. Usage: bench_run_vs_true [--runs N] [--program PATH]

#include "apply_world.h"
#include "side_by_side.h"

#include "fixtures/temp_dir.h"

#include <cstdio>
#include <exception>

using namespace vantrell;

int main(int argc, char** argv) {
    try {
        const int runs = bench::runs_argument(argc, argv, 41);
        test::TempDir root;
        const bench::ApplyWorld world =
            bench::make_apply_world(root.path(), bench::program_argument(argc, argv, VANTRELL_EXE_PATH));
        const std::pair<std::string, std::string> appdata{"APPDATA", world.appdata.string()};

        // The first start writes the tables: from then on nothing changes between runs.
        const bench::ProcessRun first =
            bench::run_process({"apply", {world.vantrell.string(), "--apply"}, {appdata}, {}});
        if (first.exit_code != 0) {
            std::fprintf(stderr, "run_vs_true: the first --apply ended with status %d\n", first.exit_code);
            return 1;
        }
        const bench::Command run{"Vantrell --run true", {world.vantrell.string(), "--run", TRUE_PATH}, {appdata}, {}};
        const bench::Command alone{"true", {TRUE_PATH}, {}, {}};
        const bench::Comparison comparison = bench::run_side_by_side(run, alone, runs, 3);
        std::printf("run_vs_true: the wrapper in front of a command that does nothing\n");
        return bench::print_comparison(run, alone, comparison) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "run_vs_true: %s\n", e.what());
        return 1;
    }
}
