#pragma once
// Which of the two run modes a command line asks for, and the headless one itself.

#include <string>
#include <vector>

namespace vantrell {

// True when any argument, the program path included, is exactly "--apply".
bool headless_requested(const std::vector<std::string>& arguments);

// Start-up, one apply of the saved selection, and the exit status: 0 on success, 1 on failure.
// Prints nothing.
int run_headless();

}  // namespace vantrell
