#include "loader/requirements.h"

#include "loader/json_file.h"
#include "platform/platform.h"

#include <algorithm>

namespace vantrell {

std::optional<std::filesystem::path> find_mods_folder(const LoaderConfig& config) {
    const auto settings = read_json_file(config.file);
    if (!settings) return std::nullopt;
    const auto folder = string_member(*settings, "ModConfigDirectory");
    if (!folder) return std::nullopt;
    return platform::path_from_utf8(system_path(config, *folder));
}

std::optional<std::filesystem::path> find_mods_folder(const DiscoverySources& sources) {
    const auto config = find_loader_config(sources, {}, {});
    return config ? find_mods_folder(*config) : std::nullopt;
}

bool is_mod_installed(const std::filesystem::path& mods_folder, std::string_view mod_id) {
    return platform::entry_exists(mods_folder / platform::path_from_utf8(mod_id) / "ModConfig.json");
}

namespace {

GameCheck check_game(const ModPaths& paths) {
    GameCheck game;
    game.path = paths.game_path;
    if (game.path.empty()) {
        game.search_problem = paths.game_search;
        return game;
    }
    const std::filesystem::path exe = platform::path_from_utf8(game.path);
    game.found = platform::entry_exists(exe);
    if (!game.found) return game;
    GameVersionRead read = read_game_version_file(exe);
    game.version = std::move(read.version);
    game.version_problem = read.problem;
    return game;
}

TableConflicts check_conflicts(const LoaderConfig& config, const std::optional<std::filesystem::path>& mods) {
    if (!mods) return {};  // the summary already says the Mods folder is missing
    const auto application = find_game_application(config);
    if (!application) return {.not_checked = ConflictsNotChecked::NoGameApplication};
    return find_table_conflicts(application->config_file, *mods);
}

}  // namespace

RequirementStatus check_requirements(const DiscoverySources& sources, const ModPaths& paths) {
    RequirementStatus status;
    status.loader_config = find_loader_config(sources, paths.mod_folder, paths.reloaded_path);
    const auto mods_folder = status.loader_config ? find_mods_folder(*status.loader_config) : std::nullopt;
    status.required_mods.push_back(
        {std::string(LOADER_MOD_ID), mods_folder && is_mod_installed(*mods_folder, LOADER_MOD_ID)});
    if (mods_folder) {
        const auto manifest = read_json_file(*mods_folder / platform::path_from_utf8(LOADER_MOD_ID) / "ModConfig.json");
        if (manifest) status.loader_version = string_member(*manifest, "ModVersion");
        if (manifest && manifest->is_object()) {
            const auto dependencies = manifest->find("ModDependencies");
            if (dependencies != manifest->end() && dependencies->is_array()) {
                for (const auto& dependency : *dependencies) {
                    if (!dependency.is_string()) continue;
                    const auto& mod_id = dependency.get_ref<const std::string&>();
                    status.required_mods.push_back({mod_id, is_mod_installed(*mods_folder, mod_id)});
                }
            }
        }
    }
    status.mods_folder_found = mods_folder.has_value();
    status.all_installed =
        status.mods_folder_found && std::all_of(status.required_mods.begin(), status.required_mods.end(),
                                                [](const RequiredMod& mod) { return mod.installed; });
    status.game = check_game(paths);
    if (status.loader_config) status.conflicts = check_conflicts(*status.loader_config, mods_folder);
    return status;
}

}  // namespace vantrell
