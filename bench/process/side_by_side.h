#pragma once
// Times two programs as whole processes, in turn (A B A B ...), the way a player meets them:
// wall time from the start of the process to its end, and the processor time the system
// charged to it and its threads. Ratios are taken pair by pair, so a drift in the machine's
// speed during the run affects both sides of each ratio alike.

#include <string>
#include <utility>
#include <vector>

namespace vantrell::bench {

struct Command {
    std::string label;
    std::vector<std::string> arguments;                         // the program first
    std::vector<std::pair<std::string, std::string>> settings;  // environment variables to set
    std::vector<std::string> unset;                             // environment variables to remove
};

struct ProcessRun {
    double wall_ms = 0;
    double cpu_ms = 0;       // user plus system, over all threads and waited-for children
    double page_faults = 0;  // minor ones: pages mapped in from memory, e.g. for a fresh allocation
    int exit_code = -1;
};

// Runs the command once with its output thrown away. Throws when it cannot be started.
ProcessRun run_process(const Command& command);

struct Comparison {
    std::vector<ProcessRun> a;
    std::vector<ProcessRun> b;
};

// `warmups` uncounted runs of each, then `runs` counted pairs.
Comparison run_side_by_side(const Command& a, const Command& b, int runs, int warmups);

// Minimum, median and maximum of each figure (wall time, processor time, page faults) and of the
// pairwise ratios A/B and differences A-B, the machine's core count and its load. Returns false
// (after printing why) when any run did not exit with 0.
bool print_comparison(const Command& a, const Command& b, const Comparison& comparison);

// `--runs N` from a benchmark's command line, or the default.
int runs_argument(int argc, char** argv, int fallback);

// `--program PATH` from a benchmark's command line (the Vantrell to time, e.g. the released
// one), or the default.
std::string program_argument(int argc, char** argv, const char* fallback);

}  // namespace vantrell::bench
