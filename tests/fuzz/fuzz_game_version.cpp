// libFuzzer target: the game version reader over any bytes taken as an executable.

#include "loader/game_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrell;
    const GameVersionRead read = read_game_version({data, size});
    // Either three byte-sized parts and no problem, or a problem and no version.
    if (read.version) {
        if (read.version->parts.size() != 3 || read.problem != GameVersionProblem::None) __builtin_trap();
        for (const std::uint32_t part : read.version->parts) {
            if (part > 255) __builtin_trap();
        }
    } else if (read.problem == GameVersionProblem::None) {
        __builtin_trap();
    }
    return 0;
}
