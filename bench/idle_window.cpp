// CPU the real window uses while nothing happens: it should sleep in the event loop and draw
// nothing. Starts the Vantrell executable on the X display of the environment (run under
// xvfb-run), lets it settle, then samples its CPU time per idle second.

#include "fixtures/temp_dir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// User plus system time of a process, in clock ticks.
long cpu_ticks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may contain blanks.
    std::istringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stol(field);
        if (i == 15) system = std::stol(field);
    }
    return user + system;
}

void BM_IdleWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X display: run under xvfb-run");
        return;
    }
    // A folder of its own: the program writes its manifest beside itself on first start.
    vantrell::test::TempDir dir;
    const std::filesystem::path exe = dir.path() / "Vantrell";
    std::filesystem::copy_file(VANTRELL_EXE_PATH, exe);
    const std::string path = exe.string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
        state.SkipWithError("could not start Vantrell");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // start-up and the first frames

    const double ticks_per_ms = static_cast<double>(sysconf(_SC_CLK_TCK)) / 1000.0;
    double cpu_ms = 0;
    for (auto _ : state) {
        const long before = cpu_ticks(pid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const long after = cpu_ticks(pid);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpu_ms += static_cast<double>(after - before) / ticks_per_ms;
    }
    state.counters["cpu_ms_per_idle_second"] = cpu_ms / static_cast<double>(state.iterations());
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}
BENCHMARK(BM_IdleWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
