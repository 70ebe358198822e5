#pragma once
// What every reader of a JSON file of Reloaded-II's promises about its problem, checked by the
// fuzz targets over those readers.

#include "loader/json_file.h"

namespace vantrell::fuzz {

// A read gives its fields or a reason, never both; a parse fault has a place or a reason.
inline void check_problem(const JsonFileProblem& problem, bool read) {
    if (read != (problem.fault == JsonFileFault::None)) __builtin_trap();
    if (problem.fault == JsonFileFault::NotJson && problem.reason.empty()) __builtin_trap();
    if (problem.fault != JsonFileFault::NotJson && problem.line != 0) __builtin_trap();
    if (problem.fault == JsonFileFault::NotJson && problem.line == 0 && problem.column != 0) __builtin_trap();
}

}  // namespace vantrell::fuzz
