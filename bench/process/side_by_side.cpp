/*
 * Spawns each command with its own environment and null standard streams, waits for it and records
 * clock time, resource usage and exit code. run_side_by_side fills two vectors in step, so equal
 * indexes are runs made back to back, and print_comparison relies on that for its ratios and
 * differences. No state is kept between runs.
 */
#include "side_by_side.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vantrell::bench {

namespace {

// Inherited entries that the command sets or unsets are dropped before the settings are appended,
// so an old value cannot shadow a new one: with APPDATA=/new in settings, an inherited
// APPDATA=/old never reaches the child. A name in both lists ends up set.
std::vector<std::string> child_environment(const Command& command) {
    std::vector<std::string> out;
    auto replaced = [&](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        for (const auto& [key, value] : command.settings) {
            if (name == key) return true;
        }
        return std::find(command.unset.begin(), command.unset.end(), name) != command.unset.end();
    };
    for (char** e = environ; *e; ++e) {
        if (!replaced(*e)) out.emplace_back(*e);
    }
    for (const auto& [key, value] : command.settings) out.push_back(key + "=" + value);
    return out;
}

// The result points into the strings, which must outlive it unchanged; the closing null marks the
// end of the array for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

double milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

// Sorts its own copy, so the caller's values keep their run order. Needs at least one value. An
// even count averages the middle two: 1, 2, 3, 4 gives 2.5.
Spread spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

template <typename F>
std::vector<double> figure(const std::vector<ProcessRun>& runs, F f) {
    std::vector<double> out;
    for (const ProcessRun& run : runs) out.push_back(f(run));
    return out;
}

void print_row(const char* name, const Spread& s, const char* unit) {
    std::printf("  %-34s %9.3f %9.3f %9.3f %s\n", name, s.min, s.median, s.max, unit);
}

}  // namespace

ProcessRun run_process(const Command& command) {
    std::vector<std::string> arguments = command.arguments;
    std::vector<std::string> environment = child_environment(command);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        throw std::runtime_error("cannot start " + arguments.front() + ": " + std::strerror(started));
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where getrusage would add up all children waited
    // for so far.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) throw std::runtime_error("wait4 failed");
    }
    const auto end = std::chrono::steady_clock::now();

    ProcessRun run;
    run.wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
    run.cpu_ms = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    run.page_faults = static_cast<double>(usage.ru_minflt);
    // A death by signal also gives a non-zero code, which print_comparison counts as a failure:
    // signal 9 becomes 128 + 9 = 137.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

Comparison run_side_by_side(const Command& a, const Command& b, int runs, int warmups) {
    // Warm-up results, exit codes included, are dropped; only a failure to start or wait ends the
    // comparison, by exception.
    for (int i = 0; i < warmups; ++i) {
        run_process(a);
        run_process(b);
    }
    Comparison comparison;
    for (int i = 0; i < runs; ++i) {
        comparison.a.push_back(run_process(a));
        comparison.b.push_back(run_process(b));
    }
    return comparison;
}

bool print_comparison(const Command& a, const Command& b, const Comparison& comparison) {
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("%zu runs each, in turn, after warm-up; %ld cores online, load average %.2f %.2f %.2f\n",
                comparison.a.size(), sysconf(_SC_NPROCESSORS_ONLN), load[0], load[1], load[2]);
    std::printf("  A = %s\n  B = %s\n", a.label.c_str(), b.label.c_str());
    std::printf("  %-34s %9s %9s %9s\n", "", "min", "median", "max");

    const auto wall = [](const ProcessRun& r) { return r.wall_ms; };
    const auto cpu = [](const ProcessRun& r) { return r.cpu_ms; };
    print_row("A wall", spread(figure(comparison.a, wall)), "ms");
    print_row("B wall", spread(figure(comparison.b, wall)), "ms");
    print_row("A cpu", spread(figure(comparison.a, cpu)), "ms");
    print_row("B cpu", spread(figure(comparison.b, cpu)), "ms");
    const auto faults = [](const ProcessRun& r) { return r.page_faults; };
    print_row("A page faults", spread(figure(comparison.a, faults)), "");
    print_row("B page faults", spread(figure(comparison.b, faults)), "");
    // The median of these ratios need not equal the ratio of the medians printed above. Pairs of
    // 20/10 and 45/15 give 2 and 3, median 2.5, while the medians 32.5 and 12.5 give 2.6.
    std::vector<double> wall_ratio;
    std::vector<double> cpu_ratio;
    std::vector<double> wall_difference;
    std::vector<double> cpu_difference;
    for (std::size_t i = 0; i < comparison.a.size(); ++i) {
        wall_ratio.push_back(comparison.a[i].wall_ms / comparison.b[i].wall_ms);
        // A pair whose B run was charged no processor time counts as ratio 0 instead of dividing
        // by zero.
        cpu_ratio.push_back(comparison.b[i].cpu_ms > 0 ? comparison.a[i].cpu_ms / comparison.b[i].cpu_ms : 0.0);
        wall_difference.push_back(comparison.a[i].wall_ms - comparison.b[i].wall_ms);
        cpu_difference.push_back(comparison.a[i].cpu_ms - comparison.b[i].cpu_ms);
    }
    print_row("wall A/B, pair by pair", spread(wall_ratio), "");
    print_row("cpu A/B, pair by pair", spread(cpu_ratio), "");
    print_row("wall A-B, pair by pair", spread(wall_difference), "ms");
    print_row("cpu A-B, pair by pair", spread(cpu_difference), "ms");

    bool ok = true;
    // Each side stops at its first failure, so it prints at most one line; the figures above
    // include failed runs.
    for (const auto* side : {&comparison.a, &comparison.b}) {
        for (const ProcessRun& run : *side) {
            if (run.exit_code != 0) {
                std::printf("  a run of %s ended with status %d\n", side == &comparison.a ? "A" : "B", run.exit_code);
                ok = false;
                break;
            }
        }
    }
    return ok;
}

// The flag needs a value after it: as the last argument it is ignored. atoi turns text without a
// number into 0, which is raised to 1, so spread has a value to work on.
int runs_argument(int argc, char** argv, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0) return std::max(1, std::atoi(argv[i + 1]));
    }
    return fallback;
}

std::string program_argument(int argc, char** argv, const char* fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--program") == 0) return argv[i + 1];
    }
    return fallback;
}

}  // namespace vantrell::bench
