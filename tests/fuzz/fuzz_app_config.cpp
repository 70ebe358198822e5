// libFuzzer target: an application's AppConfig.json as Reloaded-II reads it.

#include "fuzz_json_checks.h"
#include "loader/reloaded_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrell;
    const AppConfigRead read = parse_app_config({reinterpret_cast<const char*>(data), size});
    fuzz::check_problem(read.problem, read.config.has_value());
    return 0;
}
