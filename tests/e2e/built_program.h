#pragma once
// The program this build made, for tests that run it (their target defines VANTRELL_EXE_PATH).

#include "platform/platform.h"

#include <filesystem>
#include <string>

namespace vantrell::test {

inline std::filesystem::path built_executable() {
    std::string path = VANTRELL_EXE_PATH;
#ifdef _WIN32
    // CMake gives a Unix path when the Windows build runs under Wine; Wine's Z: drive is the root.
    if (!path.empty() && path.front() == '/') path = "Z:" + path;
#endif
    return platform::path_from_utf8(path);
}

}  // namespace vantrell::test
