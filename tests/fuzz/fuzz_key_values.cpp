// libFuzzer target: Steam's KeyValues reader over any bytes, and the two readers of Steam's files
// built on it (libraryfolders.vdf, appmanifest_*.acf).

#include "loader/key_values.h"
#include "loader/steam_library.h"

#include <string_view>

namespace {

using namespace vantrell;

// A refused text keeps only entries read whole: within the limits, and a cut block only on the
// path to the fault (the last entry of its level).
void check_entries(const std::vector<KeyValue>& entries, bool refused, std::size_t depth) {
    if (!entries.empty() && depth >= KEY_VALUES_MAX_DEPTH) __builtin_trap();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const KeyValue& entry = entries[i];
        if (entry.key.size() > KEY_VALUES_MAX_TEXT || entry.value.size() > KEY_VALUES_MAX_TEXT) __builtin_trap();
        if (!entry.block && (!entry.children.empty() || entry.cut)) __builtin_trap();
        if (entry.cut && (!refused || i + 1 != entries.size())) __builtin_trap();
        check_entries(entry.children, refused, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KeyValuesDocument document = parse_key_values(text);
    check_entries(document.entries, !document.ok(), 0);

    const SteamLibraries libraries = parse_library_folders(text);
    for (const std::string& folder : libraries.folders) {
        if (folder.empty()) __builtin_trap();
    }
    const SteamInstallDir install = parse_app_manifest(text);
    // A folder is given exactly when there is no error, and never one that leaves steamapps/common.
    if (install.folder.empty() == (install.error.fault == SteamFileFault::None)) __builtin_trap();
    if (install.folder == "." || install.folder == ".." || install.folder.find_first_of("/\\:") != std::string::npos) {
        __builtin_trap();
    }
    return 0;
}
