#pragma once
// Which of the two run modes a command line asks for, and the headless one itself.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// True when any argument, the program path included, is exactly "--apply".
bool headless_requested(const std::vector<std::string>& arguments);

// Start-up, one apply of the saved selection, and the exit status: 0 when the tables were written
// and the selection saved, 1 otherwise. Prints nothing, except for the reasons that stop it
// before it can start or apply: no mod folder, another run applying in the folder, or a
// selection (or game) that nothing can be applied from.
int run_headless();

// The whole program: the headless run or the window. Stops with a sentence and exit status 1
// when the mod folder cannot be had, or when memory runs out anywhere outside the window's
// actions (which report it on the status line).
int run_program(const std::vector<std::string>& arguments, const std::function<int()>& run_window);

}  // namespace vantrell
