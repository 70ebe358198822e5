// libFuzzer target: a mod's ModConfig.json as Reloaded-II reads it, and the test of whether this
// mod's own manifest is damaged (which decides whether it is written again).

#include "fuzz_json_checks.h"
#include "loader/mod_folder.h"
#include "loader/reloaded_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrell;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ModManifestRead read = parse_mod_config(text);
    // A manifest without a ModId is read but gives no mod.
    fuzz::check_problem(read.problem, read.problem.fault == JsonFileFault::None);
    if (read.manifest && read.problem.fault != JsonFileFault::None) __builtin_trap();
    if (read.manifest && !read.claimed_id.empty()) __builtin_trap();
    // A manifest Reloaded-II reads is never taken for a damaged one of ours.
    if (read.problem.fault == JsonFileFault::None && is_damaged_manifest(text)) __builtin_trap();
    return 0;
}
