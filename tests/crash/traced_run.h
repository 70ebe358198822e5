#pragma once
// Linux only: runs a program under ptrace, counting the system calls with which it changes files
// or folders (and which files it opens to write), and can kill it at the entry of the n-th of them, before that call
// has done anything.

#include "e2e/child_process.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrell::test {

struct TracedRun {
    bool started = false;
    int file_changes = 0;  // seen, the one it was killed at included
    // The files it opened to create or cut short, as it named them, in order.
    std::vector<std::string> opened_to_write;
    bool killed = false;  // killed at kill_at
    int exit_code = -1;   // when it ended by itself
};

// Standard input, output and error are /dev/null. Threads and children are followed.
TracedRun run_traced(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                     const Environment& environment, std::optional<int> kill_at);

}  // namespace vantrell::test
