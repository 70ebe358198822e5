#pragma once
// Runs a program to its end with a changed environment, for tests that drive the real executable.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vantrell::test {

struct ChildRun {
    bool started = false;
    int exit_code = -1;  // -1 when it did not start, ended by a signal or had to be stopped
    std::string output;  // everything it wrote to standard output and standard error
};

// `environment` replaces (or adds) those variables in a copy of this process's environment.
// A child still running after `timeout_seconds` is stopped.
ChildRun run_child(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                   const std::vector<std::pair<std::string, std::string>>& environment, int timeout_seconds = 120);

}  // namespace vantrell::test
