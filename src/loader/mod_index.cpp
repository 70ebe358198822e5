/*
 * Walks a Mods folder once, in the constructor, and keeps the mods it can read apart from the
 * manifests it cannot. The recursion draws on one budget of examined folders for the whole tree.
 * Lookups answer from memory, except that find goes back to the disk after a look that was cut
 * short. That can add to either list, so call broken after find.
 */
#include "loader/mod_index.h"

#include "loader/reloaded_files.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

#include <algorithm>

namespace vantrell {
namespace {

// Accepts only text that stays a single folder name once joined to the Mods folder. A ".." would
// step out of it, and joining an absolute path would replace it.
bool is_plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

// A folder's manifest, spelled in any case; none when it has none that is a file.
std::optional<std::filesystem::path> manifest_in(const std::filesystem::path& folder) {
    auto manifest = platform::find_entry_ignoring_case(folder, MOD_CONFIG_FILE);
    if (!manifest || platform::folder_exists(*manifest)) return std::nullopt;
    return manifest;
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
    // Asks for one entry more than the budget has left, to notice an overrun. With 998 examined
    // the limit is 3: two entries use up the budget and a third sets cut_short_.
    const auto entries = platform::list_directory(folder, MAX_MOD_FOLDERS_EXAMINED - folders_examined_ + 1);
    if (!entries) return;
    for (const auto& entry : *entries) {
        if (folders_examined_ >= MAX_MOD_FOLDERS_EXAMINED) {
            cut_short_ = true;
            return;
        }
        ++folders_examined_;
        if (const auto manifest = manifest_in(entry)) {
            add(entry, *manifest);
        } else if (depth < MAX_MOD_FOLDER_DEPTH) {
            look_in(entry, depth + 1);  // a plain file does not list: nothing happens
        }
    }
}

void ModIndex::add(const std::filesystem::path& folder, const std::filesystem::path& manifest) {
    ModManifestRead read = read_mod_config(manifest);
    if (!read.manifest) {
        // A read that gives neither a manifest nor a fault is dropped without a record.
        if (read.problem.fault != JsonFileFault::None) {
            broken_.push_back({folder, std::move(read.problem), std::move(read.claimed_id)});
        }
        return;
    }
    // Reloaded-II keeps the first mod of an id it meets.
    const std::string& id = read.manifest->mod_id;
    // id refers into read.manifest, so this test must come before the moves below.
    if (std::any_of(mods_.begin(), mods_.end(), [&](const IndexedMod& other) { return other.mod_id == id; })) return;
    ModManifest& mod = *read.manifest;
    mods_.push_back(
        {std::move(mod.mod_id), folder, std::move(mod.name), std::move(mod.version), std::move(mod.dependencies)});
}

const IndexedMod* ModIndex::find(std::string_view mod_id) {
    const auto found =
        std::find_if(mods_.begin(), mods_.end(), [&](const IndexedMod& mod) { return mod.mod_id == mod_id; });
    if (found != mods_.end()) return &*found;
    if (!cut_short_ || !is_plain_name(mod_id) || mods_folder_.empty()) return nullptr;
    // The look was cut short: the folder named after the id, where Reloaded-II installs it.
    const std::filesystem::path folder = mods_folder_ / platform::path_from_utf8(mod_id);
    const bool known_broken = std::any_of(broken_.begin(), broken_.end(),
                                          [&](const BrokenManifest& broken) { return broken.folder == folder; });
    // Reading it again would only record the same manifest twice.
    if (known_broken) return nullptr;
    const auto manifest = manifest_in(folder);
    if (!manifest) return nullptr;
    const std::size_t before = mods_.size();
    add(folder, *manifest);
    // The folder's name proves nothing: a manifest with another id is taken out again, and the
    // result is null.
    if (mods_.size() > before && mods_.back().mod_id != mod_id) mods_.pop_back();
    return mods_.size() > before ? &mods_.back() : nullptr;
}

const BrokenManifest* ModIndex::broken(std::string_view mod_id) const {
    // A claimed id outranks a folder name, so all records are searched for it first.
    for (const BrokenManifest& manifest : broken_) {
        if (manifest.claimed_id == mod_id) return &manifest;
    }
    for (const BrokenManifest& manifest : broken_) {
        if (equal_ignoring_ascii_case(platform::path_to_utf8(manifest.folder.filename()), mod_id)) return &manifest;
    }
    return nullptr;
}

}  // namespace vantrell
