#pragma once
// Which of the two run modes a command line asks for, and the headless one itself.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// True when any argument, the program path included, is exactly "--apply".
bool headless_requested(const std::vector<std::string>& arguments);

// How long a headless run waits for another run applying in its folder: APPLY_LOCK_WAIT, or the
// milliseconds given in the environment variable LOCK_WAIT_VARIABLE (for tests of the program).
inline constexpr const char* LOCK_WAIT_VARIABLE = "VANTRELL_LOCK_WAIT_MS";
std::chrono::milliseconds headless_lock_wait();

// The selection a headless run applies instead of the saved one: `--code <code>` or
// `--preset <name>`, each taking the argument after it as its value, whatever that is. Without
// --apply they mean nothing (the window opens).
struct HeadlessRequest {
    std::optional<std::string> code{};
    std::optional<std::string> preset{};
    // Why the options cannot be taken (an option without a value, or more than one of them): the
    // run applies nothing and says this.
    std::string problem{};
};

HeadlessRequest headless_request(const std::vector<std::string>& arguments);

// Start-up, one apply of the saved selection (or of the code or preset asked for, saved first as
// the current selection), and the exit status: 0 when the tables were written and the selection
// saved, 1 otherwise. Prints nothing, except for the reasons that stop it before it can start or
// apply: no mod folder, another run still applying in the folder after the wait (it says that
// it waits), a code or preset name that cannot be
// loaded (then nothing is written), or a selection (or game) that nothing can be applied from.
int run_headless(const HeadlessRequest& request = {});

// The whole program: the headless run or the window. Stops with a sentence and exit status 1
// when the mod folder cannot be had, or when memory runs out anywhere outside the window's
// actions (which report it on the status line).
int run_program(const std::vector<std::string>& arguments, const std::function<int()>& run_window);

}  // namespace vantrell
