#pragma once
// The local wall-clock time, for lines a player may show to someone helping them.

#include <string>

namespace vantrell::platform {

// "2026-12-15 19:35:09" in the machine's time zone.
std::string local_time_text();

}  // namespace vantrell::platform
