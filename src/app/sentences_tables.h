#pragma once
// The sentences about the table set as a whole: what a failed apply left in place, what a start
// found of an apply that was cut off, and what a headless run says while it waits for the folder.

#include "platform/folder_swap.h"

#include <chrono>
#include <string>
#include <string_view>

namespace vantrell {

// The status line of an apply whose tables could not be swapped in: the failure (the system's
// error in words: error_text) and which set is in place. and_run: "Apply & Run Game" was pressed.
std::string table_swap_failure_status(const platform::SwapResult& swap, std::string_view error_text, bool and_run);

// The run log's line about an apply that a kill or a power cut had cut off, found at start-up;
// empty when nothing had been cut off and nothing was left over.
std::string swap_recovery_line(const platform::SwapRecovery& recovery);

// What a headless run says on standard error when another run holds the folder and it waits.
std::string waiting_for_folder_line(std::chrono::milliseconds wait);

}  // namespace vantrell
