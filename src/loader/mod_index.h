#pragma once
// The mods of Reloaded-II's Mods folder by their ModId, found the way Reloaded-II finds them: a
// ModConfig.json in any folder below the Mods folder, not looked for below a folder that has one,
// the folder's name meaning nothing, the first mod of an id the only one, and the manifest's name
// in any case (as on Windows and in a Proton prefix). Built once per
// check and shared by the requirements check, the conflict scan and the test of where this mod
// lies.

#include "loader/json_file.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// Bounds on the work, so a huge Mods folder cannot take unbounded time: folders looked at in all,
// and how deep below the Mods folder.
inline constexpr std::size_t MAX_MOD_FOLDERS_EXAMINED = 1000;
inline constexpr std::size_t MAX_MOD_FOLDER_DEPTH = 4;

struct IndexedMod {
    std::string mod_id;
    std::filesystem::path folder;           // the folder that holds its ModConfig.json
    std::string name;                       // ModName; empty when absent
    std::optional<std::string> version;     // ModVersion, as written
    std::vector<std::string> dependencies;  // ModDependencies' strings, in order
};

// A ModConfig.json that Reloaded-II cannot read: its mod is missing from Reloaded-II's list.
struct BrokenManifest {
    std::filesystem::path folder;  // the folder that holds it
    JsonFileProblem problem;
    std::string claimed_id;  // the ModId its text still shows; empty when none
};

class ModIndex {
public:
    ModIndex() = default;
    // Looks through the Mods folder within the bounds.
    explicit ModIndex(std::filesystem::path mods_folder);

    // The mod of that id. When the bounds cut the look short, a folder named after the id is
    // tried as well.
    const IndexedMod* find(std::string_view mod_id);

    // A manifest Reloaded-II cannot read that is this mod's: its text names the id, or its folder
    // is named after it (as Reloaded-II names the folders it installs into, ASCII case aside). Null
    // when none; look only when find() gave nothing.
    const BrokenManifest* broken(std::string_view mod_id) const;

    const std::deque<IndexedMod>& mods() const { return mods_; }
    bool cut_short() const { return cut_short_; }

private:
    void look_in(const std::filesystem::path& folder, std::size_t depth);
    void add(const std::filesystem::path& folder, const std::filesystem::path& manifest);

    std::filesystem::path mods_folder_;
    std::deque<IndexedMod> mods_;  // a deque: what find() gave stays where it is
    std::deque<BrokenManifest> broken_;
    std::size_t folders_examined_ = 0;
    bool cut_short_ = false;
};

}  // namespace vantrell
