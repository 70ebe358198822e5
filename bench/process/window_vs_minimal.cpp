// Start to first drawn frame: the Vantrell window (in the world apply_vs_floor uses, so it reads
// the game's tables as a player's start does) against a minimal GLFW + Dear ImGui window, both
// timed as whole processes in turn on the X display of the environment (run under xvfb-run).
// A preloaded library ends each program right after its first frame reached the X server.
// Usage: bench_window_vs_minimal [--runs N] [--program PATH]

#include "apply_world.h"
#include "side_by_side.h"

#include "fixtures/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <exception>

using namespace vantrell;

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "window_vs_minimal: needs an X display: run under xvfb-run\n");
        return 1;
    }
    // An X server resets when its last client leaves, and a program that connects during the
    // reset fails to start: this connection stays open for the whole run. libX11 is loaded by
    // name, as GLFW's dependency, so no X headers are needed to build this.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    auto* open_display = x11 ? reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay")) : nullptr;
    if (!open_display || !open_display(nullptr)) {
        std::fprintf(stderr, "window_vs_minimal: cannot open the X display\n");
        return 1;
    }
    try {
        const int runs = bench::runs_argument(argc, argv, 15);
        test::TempDir root;
        const bench::ApplyWorld world =
            bench::make_apply_world(root.path(), bench::program_argument(argc, argv, VANTRELL_EXE_PATH));
        const std::pair<std::string, std::string> exit_after_first_frame{"LD_PRELOAD", FIRST_FRAME_EXIT_PATH};

        bench::Command window{"Vantrell window", {world.vantrell.string()}, {}, {}};
        window.settings = {{"APPDATA", world.appdata.string()}, exit_after_first_frame};
        const bench::Command minimal{
            "minimal GLFW + ImGui window", {MINIMAL_WINDOW_PATH}, {exit_after_first_frame}, {}};
        const bench::Comparison comparison = bench::run_side_by_side(window, minimal, runs, 2);
        std::printf("window_vs_minimal: start to first frame\n");
        return bench::print_comparison(window, minimal, comparison) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window_vs_minimal: %s\n", e.what());
        return 1;
    }
}
