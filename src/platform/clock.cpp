/*
 * Formats the current local time, falling back to a fixed placeholder when conversion or
 * formatting fails.
 */
#include "platform/clock.h"

#include <ctime>

namespace vantrell::platform {

namespace {

constexpr const char* UNKNOWN_TIME = "(time unknown)";

}  // namespace

std::string local_time_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &now) != 0) return UNKNOWN_TIME;
#else
    if (localtime_r(&now, &local) == nullptr) return UNKNOWN_TIME;
#endif
    char text[32];
    // strftime returns 0 when the buffer is too small; this format normally needs 20 bytes.
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) return UNKNOWN_TIME;
    return text;
}

}  // namespace vantrell::platform
