// libFuzzer target: ReloadedII.json as Reloaded-II reads it, any encoding its mark names.

#include "fuzz_json_checks.h"
#include "loader/reloaded_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrell;
    const ReloadedSettingsRead read = parse_reloaded_settings({reinterpret_cast<const char*>(data), size});
    fuzz::check_problem(read.problem, read.problem.fault == JsonFileFault::None);
    // An empty text names nothing; settings that cannot be read name nothing at all.
    for (const auto* member : {&read.settings.launcher, &read.settings.applications, &read.settings.mods}) {
        if (*member && ((*member)->empty() || read.problem.fault != JsonFileFault::None)) __builtin_trap();
    }
    return 0;
}
