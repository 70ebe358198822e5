// make_apply_world DIR VANTRELL: writes the world apply_vs_floor times into DIR, runs the copy of
// Vantrell once (the first start writes the tables), and prints the two command lines to compare
// with any timing tool.

#include "apply_world.h"
#include "side_by_side.h"

#include <cstdio>
#include <exception>

using namespace vantrell;

namespace {

void print_command(const char* label, const std::vector<std::string>& arguments) {
    std::printf("%s:", label);
    for (const std::string& argument : arguments) std::printf(" '%s'", argument.c_str());
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_apply_world DIR VANTRELL\n");
        return 2;
    }
    try {
        const bench::ApplyWorld world = bench::make_apply_world(argv[1], argv[2]);
        bench::Command apply{"apply", {world.vantrell.string(), "--apply"}, {{"APPDATA", world.appdata.string()}}, {}};
        if (bench::run_process(apply).exit_code != 0) {
            std::fprintf(stderr, "make_apply_world: the first --apply failed\n");
            return 1;
        }
        std::printf("data.i: %zu bytes, %zu archive files\n", world.index_bytes, world.archive_files);
        std::printf("APPDATA='%s'\n", world.appdata.string().c_str());
        print_command("apply", apply.arguments);
        print_command("floor", bench::floor_arguments(world, APPLY_FLOOR_PATH));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_apply_world: %s\n", e.what());
        return 1;
    }
    return 0;
}
