// libFuzzer target: presets.json. Whatever the text, the presets taken from it are within the
// limits, and written and read back they come out unchanged, with nothing left out.

#include "app/player_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrell;
    const PresetsParse parse = parse_presets_text({reinterpret_cast<const char*>(data), size});
    if (parse.presets.size() > PRESETS_MAX_COUNT) __builtin_trap();
    if (parse.damage != PresetsDamage::None && !parse.presets.empty()) __builtin_trap();
    for (const Preset& preset : parse.presets) {
        if (check_preset_name(preset.name).problem != PresetNameProblem::None) __builtin_trap();
    }
    const PresetsParse again = parse_presets_text(presets_text(parse.presets));
    if (again.damage != PresetsDamage::None || !again.notes.empty() || again.presets != parse.presets) {
        __builtin_trap();
    }
    return 0;
}
