#include "loader/table_conflicts.h"

#include "loader/json_file.h"
#include "loader/mod_folder.h"
#include "patch/table_file.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

#include <map>
#include <optional>

namespace vantrell {
namespace {

struct ModFolder {
    std::filesystem::path folder;
    std::string name;
};

// A folder's manifest, when it has one naming this mod id.
std::optional<ModFolder> manifest_of(const std::filesystem::path& folder, std::optional<std::string_view> wanted_id,
                                     std::string* id_out = nullptr) {
    const auto manifest = read_json_file(folder / "ModConfig.json");
    if (!manifest) return std::nullopt;
    const auto id = string_member(*manifest, "ModId");
    if (!id || (wanted_id && *id != *wanted_id)) return std::nullopt;
    if (id_out) *id_out = *id;
    return ModFolder{folder, string_member(*manifest, "ModName").value_or("")};
}

bool is_plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

// Mod folders by ModId, filled on first need by one bounded pass over the Mods folder.
class ModIndex {
public:
    explicit ModIndex(std::filesystem::path mods_folder) : mods_folder_(std::move(mods_folder)) {}

    std::optional<ModFolder> find(const std::string& mod_id) {
        // Most mods sit in a folder named after their id: one file read, no listing.
        if (is_plain_name(mod_id)) {
            if (auto direct = manifest_of(mods_folder_ / platform::path_from_utf8(mod_id), mod_id)) return direct;
        }
        if (!listed_) list();
        const auto found = by_id_.find(mod_id);
        if (found == by_id_.end()) return std::nullopt;
        return found->second;
    }

    bool cut_short() const { return cut_short_; }

private:
    std::filesystem::path mods_folder_;
    bool listed_ = false;
    bool cut_short_ = false;
    std::map<std::string, ModFolder> by_id_;

    void list() {
        listed_ = true;
        const auto entries = platform::list_directory(mods_folder_, MAX_MOD_FOLDERS_EXAMINED + 1);
        if (!entries) return;
        cut_short_ = entries->size() > MAX_MOD_FOLDERS_EXAMINED;
        const std::size_t count = std::min(entries->size(), MAX_MOD_FOLDERS_EXAMINED);
        for (std::size_t i = 0; i < count; ++i) {
            std::string id;
            if (auto mod = manifest_of((*entries)[i], std::nullopt, &id)) by_id_.emplace(id, std::move(*mod));
        }
    }
};

// The eight tables that this mod's folder ships, in the program's table order. File names are
// matched without regard to case, as Windows and the game's path hashing do.
std::vector<std::string> tables_shipped(const std::filesystem::path& mod_folder, bool& cut_short) {
    const std::filesystem::path folder = table_dir(mod_folder);
    const auto entries = platform::list_directory(folder, MAX_TABLE_FOLDER_ENTRIES + 1);
    if (!entries) return {};
    if (entries->size() > MAX_TABLE_FOLDER_ENTRIES) cut_short = true;
    std::vector<bool> present(TABLE_COUNT, false);
    const std::size_t count = std::min(entries->size(), MAX_TABLE_FOLDER_ENTRIES);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = to_lower_unicode(platform::path_to_utf8((*entries)[i].filename()));
        for (std::size_t t = 0; t < TABLE_COUNT; ++t) {
            if (name == table_file_name(static_cast<TableId>(t))) present[t] = true;
        }
    }
    std::vector<std::string> tables;
    for (std::size_t t = 0; t < TABLE_COUNT; ++t) {
        if (present[t]) tables.emplace_back(table_file_name(static_cast<TableId>(t)));
    }
    return tables;
}

}  // namespace

TableConflicts find_table_conflicts(const std::filesystem::path& app_config, const std::filesystem::path& mods_folder) {
    TableConflicts result;
    const auto config = read_json_file(app_config);
    if (!config || !config->is_object()) {
        result.not_checked = ConflictsNotChecked::SettingsUnreadable;
        result.app_config = platform::path_to_utf8(app_config);
        return result;
    }
    const auto enabled = config->find("EnabledMods");
    if (enabled == config->end() || !enabled->is_array()) return result;  // no mod enabled

    ModIndex index(mods_folder);
    std::size_t examined = 0;
    for (const auto& item : *enabled) {
        if (!item.is_string()) continue;
        const auto& mod_id = item.get_ref<const std::string&>();
        if (mod_id == OUR_MOD_ID) continue;
        if (++examined > MAX_ENABLED_MODS_EXAMINED) {
            result.cut_short = true;
            break;
        }
        const auto folder = index.find(mod_id);
        if (!folder) continue;
        std::vector<std::string> tables = tables_shipped(folder->folder, result.cut_short);
        if (!tables.empty()) result.mods.push_back({mod_id, folder->name, std::move(tables)});
    }
    result.cut_short = result.cut_short || index.cut_short();
    return result;
}

}  // namespace vantrell
