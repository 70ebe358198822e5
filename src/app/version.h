#pragma once
// This release's version, as the build names it: for the run log and the record of a write.

#include <string_view>

namespace vantrell {

std::string_view program_version();

}  // namespace vantrell
