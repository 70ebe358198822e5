/*
 * Gathers what links this mod folder to the game into one RequirementStatus. The game check needs
 * nothing from Reloaded-II and runs first. The rest is a chain: the loader config gives the setup,
 * the setup gives the Mods folder, and the Mods folder gives one ModIndex that the mod, folder and
 * conflict checks share. Where the chain ends early, the fields behind it keep their defaults, so
 * mods_folder_found and registration.checked tell whether those mean anything.
 */
#include "loader/requirements.h"

#include "loader/json_file.h"
#include "loader/mod_index.h"
#include "platform/platform.h"

#include <algorithm>

namespace vantrell {

namespace {

// Returns at the first step that leaves nothing more to ask: no path, no entry, or a folder. A
// folder therefore comes back with both found and folder true, and with no version read.
GameCheck check_game(const ModPaths& paths) {
    GameCheck game;
    game.path = paths.game_path;
    if (game.path.empty()) {
        game.search_problem = paths.game_search;
        return game;
    }
    const std::filesystem::path exe = platform::path_from_utf8(game.path);
    game.found = platform::entry_exists(exe);
    game.folder = game.found && platform::folder_exists(exe);
    if (!game.found || game.folder) return game;
    GameVersionRead read = read_game_version_file(exe);
    game.version = std::move(read.version);
    game.version_problem = read.problem;
    return game;
}

// A folder lies in the Mods folder when one of the folders above it is the Mods folder.
bool lies_in(const std::filesystem::path& folder, const std::filesystem::path& mods_folder) {
    std::filesystem::path above = folder.parent_path();
    // The bound ends the climb on a very deep path; a relative path ends when its parent becomes
    // empty. For Mods/group/ours the tries are Mods/group, then Mods, which matches.
    for (std::size_t depth = 0; depth < 64 && !above.empty(); ++depth) {
        if (platform::same_entry(above, mods_folder)) return true;
        std::filesystem::path next = above.parent_path();
        // The parent of a root is the root itself, so without this stop the loop would test it
        // again until the bound.
        if (next == above) break;
        above = std::move(next);
    }
    return false;
}

ModFolderCheck check_mod_folder(const std::filesystem::path& mod_folder, const std::filesystem::path& mods_folder,
                                ModIndex& index) {
    ModFolderCheck check;
    check.mod_folder = platform::path_to_utf8(mod_folder);
    check.mods_folder = platform::path_to_utf8(mods_folder);
    if (mod_folder.empty()) return check;
    const IndexedMod* loaded = index.find(OUR_MOD_ID);
    // Reloaded-II also follows a link in its Mods folder to a folder elsewhere.
    const bool linked = loaded && platform::same_entry(loaded->folder, mod_folder);
    if (linked || lies_in(mod_folder, mods_folder)) {
        check.sight = ModFolderSight::Seen;
        return check;
    }
    check.sight = ModFolderSight::NotSeen;
    if (loaded) check.loaded_copy = platform::path_to_utf8(loaded->folder);
    return check;
}

// EnabledMods that is not an array enables nothing here. Ids are compared exactly, so a difference
// in case counts as another mod.
bool enables(const AppRegistration& application, std::string_view mod_id) {
    if (!application.enabled_mods) return false;
    const auto& enabled = *application.enabled_mods;
    return std::find(enabled.begin(), enabled.end(), mod_id) != enabled.end();
}

RegistrationCheck check_registration(const GameRegistration& found, const ApplicationList& applications) {
    RegistrationCheck check;
    check.checked = true;
    check.state = found.state;
    if (!found.application) {
        if (const UnreadableApplication* unreadable = unreadable_game_application(applications)) {
            check.unreadable = unreadable->problem;
        }
        return check;
    }
    check.app_config = platform::path_to_utf8(found.application->config_file);
    check.location = platform::path_to_utf8(found.application->location);
    check.vantrell_enabled = enables(*found.application, OUR_MOD_ID);
    check.loader_enabled = enables(*found.application, LOADER_MOD_ID);
    return check;
}

}  // namespace

RequirementStatus check_requirements(const DiscoverySources& sources, const ModPaths& paths) {
    RequirementStatus status;
    status.game = check_game(paths);
    status.loader_config = find_loader_config(sources, paths.mod_folder, paths.reloaded_path);
    const std::optional<ReloadedSetup> setup =
        status.loader_config ? read_reloaded_setup(*status.loader_config, paths.mod_folder, paths.reloaded_path)
                             : std::nullopt;
    // Copied before the Mods folder is tested, so a settings problem is kept even when the early
    // return below is taken.
    if (setup) status.folders = setup->folders;
    status.mods_folder_found = setup && setup->folders.mods;
    if (!status.mods_folder_found) {
        status.required_mods.push_back({std::string(LOADER_MOD_ID), false});
        return status;
    }
    const std::filesystem::path& mods_folder = setup->folders.mods->path;
    ModIndex index(mods_folder);

    const auto required = [&index](std::string_view mod_id) {
        RequiredMod mod{std::string(mod_id), index.find(mod_id) != nullptr};
        if (!mod.installed) {
            if (const BrokenManifest* broken = index.broken(mod_id)) mod.broken = broken->problem;
        }
        return mod;
    };
    status.required_mods.push_back(required(LOADER_MOD_ID));
    if (const IndexedMod* loader = index.find(LOADER_MOD_ID)) {
        status.loader_version = loader->version;
        status.loader_name = loader->name;
        // Dependencies come from the loader's own manifest and are followed one level: a loader
        // with two of them gives three entries. When the loader is not found they are unknown, and
        // the list holds the loader alone.
        for (const std::string& dependency : loader->dependencies) status.required_mods.push_back(required(dependency));
    }
    status.all_installed = std::all_of(status.required_mods.begin(), status.required_mods.end(),
                                       [](const RequiredMod& mod) { return mod.installed; });

    status.mod_folder = check_mod_folder(paths.mod_folder, mods_folder, index);
    // Must outlive registration, whose application pointer refers to an element of
    // applications.readable.
    const ApplicationList applications = read_applications(*setup);
    const GameRegistration registration = find_game_registration(applications.readable, paths.game_path);
    status.registration = check_registration(registration, applications);
    if (registration.application && registration.application->enabled_mods) {
        status.conflicts = find_table_conflicts(*registration.application->enabled_mods, index);
    }
    return status;
}

}  // namespace vantrell
