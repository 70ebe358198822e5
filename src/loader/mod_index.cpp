#include "loader/mod_index.h"

#include "loader/json_file.h"
#include "platform/platform.h"

#include <algorithm>

namespace vantrell {
namespace {

bool is_plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

// The mod a ModConfig.json describes; none when Reloaded-II would not take it (not a JSON
// object, no ModId).
std::optional<IndexedMod> read_mod(const std::filesystem::path& folder) {
    const auto manifest = read_json_file(folder / "ModConfig.json");
    if (!manifest || !manifest->is_object()) return std::nullopt;
    auto id = string_member(*manifest, "ModId");
    if (!id) return std::nullopt;
    IndexedMod mod{std::move(*id),
                   folder,
                   string_member(*manifest, "ModName").value_or(""),
                   string_member(*manifest, "ModVersion"),
                   {}};
    const auto dependencies = manifest->find("ModDependencies");
    if (dependencies != manifest->end() && dependencies->is_array()) {
        for (const auto& dependency : *dependencies) {
            if (dependency.is_string()) mod.dependencies.push_back(dependency.get<std::string>());
        }
    }
    return mod;
}

}  // namespace

ModIndex::ModIndex(std::filesystem::path mods_folder) : mods_folder_(std::move(mods_folder)) {
    look_in(mods_folder_, 1);
}

void ModIndex::look_in(const std::filesystem::path& folder, std::size_t depth) {
    if (folders_examined_ >= MAX_MOD_FOLDERS_EXAMINED) {
        cut_short_ = true;
        return;
    }
    const auto entries = platform::list_directory(folder, MAX_MOD_FOLDERS_EXAMINED - folders_examined_ + 1);
    if (!entries) return;
    for (const auto& entry : *entries) {
        if (folders_examined_ >= MAX_MOD_FOLDERS_EXAMINED) {
            cut_short_ = true;
            return;
        }
        ++folders_examined_;
        if (platform::entry_exists(entry / "ModConfig.json")) {
            add(entry);
        } else if (depth < MAX_MOD_FOLDER_DEPTH) {
            look_in(entry, depth + 1);  // a plain file does not list: nothing happens
        }
    }
}

void ModIndex::add(const std::filesystem::path& folder) {
    auto mod = read_mod(folder);
    if (!mod) return;
    // Reloaded-II keeps the first mod of an id it meets.
    const bool known =
        std::any_of(mods_.begin(), mods_.end(), [&](const IndexedMod& other) { return other.mod_id == mod->mod_id; });
    if (!known) mods_.push_back(std::move(*mod));
}

const IndexedMod* ModIndex::find(std::string_view mod_id) {
    const auto found =
        std::find_if(mods_.begin(), mods_.end(), [&](const IndexedMod& mod) { return mod.mod_id == mod_id; });
    if (found != mods_.end()) return &*found;
    if (!cut_short_ || !is_plain_name(mod_id) || mods_folder_.empty()) return nullptr;
    auto direct = read_mod(mods_folder_ / platform::path_from_utf8(mod_id));
    if (!direct || direct->mod_id != mod_id) return nullptr;
    mods_.push_back(std::move(*direct));
    return &mods_.back();
}

}  // namespace vantrell
