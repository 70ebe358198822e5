// libFuzzer target: picker_settings.json, the player's selection and paths. Whatever the text,
// what was taken from it is written and read back unchanged.

#include "app/player_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrell;
    Selection selection;
    ModPaths paths;
    const SettingsLoad load =
        apply_settings_text(std::string(reinterpret_cast<const char*>(data), size), selection, paths);
    if ((load.outcome == SettingsLoad::Outcome::Read) != load.parser_reason.empty()) __builtin_trap();
    if (selection.picks.empty()) __builtin_trap();
    const std::string text = settings_text(selection, paths);
    Selection again;
    ModPaths again_paths;
    if (apply_settings_text(text, again, again_paths).outcome != SettingsLoad::Outcome::Read) __builtin_trap();
    if (settings_text(again, again_paths) != text) __builtin_trap();
    return 0;
}
