// libFuzzer target: vantrell_applied.json, the record of what was last written. A record taken
// from any text is written and read back unchanged.

#include "app/on_disk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrell;
    const auto record = parse_applied_record({reinterpret_cast<const char*>(data), size});
    if (!record) return 0;
    const std::string text = applied_record_text(*record);
    const auto again = parse_applied_record(text);
    if (!again || applied_record_text(*again) != text) __builtin_trap();
    return 0;
}
