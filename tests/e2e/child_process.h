#pragma once
// Runs a program with a changed environment, for tests that drive the real executable: to its end,
// or started and watched while it runs.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrell::test {

struct ChildRun {
    bool started = false;
    int exit_code = -1;  // -1 when it did not start, ended by a signal or had to be stopped
    std::string output;  // everything it wrote to standard output and standard error
};

using Environment = std::vector<std::pair<std::string, std::string>>;

#ifndef _WIN32
// This process's environment as "NAME=value" entries, with `changes` replacing or adding theirs.
std::vector<std::string> environment_with(const Environment& changes);
#endif

// A program started with its standard output and error going to a file that can be read while it
// runs. `environment` replaces (or adds) those variables in a copy of this process's environment.
// Stopped at the end of the object's life if still running.
class StartedChild {
public:
    StartedChild(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                 const Environment& environment);
    ~StartedChild();
    StartedChild(const StartedChild&) = delete;
    StartedChild& operator=(const StartedChild&) = delete;

    bool started() const { return started_; }
    // Its output so far.
    std::string output() const;
    // Waits until the text appears in its output; false when it ended or the time ran out first.
    bool wait_for_output(std::string_view text, std::chrono::milliseconds timeout);
    // Waits for its end; a child still running after `timeout_seconds` is stopped.
    ChildRun finish(int timeout_seconds = 120);

private:
    bool running();  // false once it has ended (its exit code is then kept)
    void stop();

    bool started_ = false;
    bool ended_ = false;
    int exit_code_ = -1;
    std::filesystem::path output_path_;
    std::intptr_t process_ = -1;  // the pid, or the process handle on Windows
};

// Runs the program to its end; a child still running after `timeout_seconds` is stopped.
ChildRun run_child(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                   const Environment& environment, int timeout_seconds = 120);

}  // namespace vantrell::test
