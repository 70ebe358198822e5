// Reloaded-II's files as an installation holds them, on this system and in a Proton prefix: saved
// in other encodings they are read; broken, each is named as broken with its place, and Reloaded-II's
// own fallback (the folders beside Reloaded-II.exe) is followed.

#include "loader/mod_paths.h"
#include "loader/reloaded_setup.h"
#include "loader/requirements.h"
#include "reloaded_tree.h"
#include "text_encodings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrell {
namespace {

using test::ReloadedTree;
using test::TreeKind;
using test::TreeLayout;

using test::resolved;

const char* layout_name(TreeLayout layout) { return layout == TreeLayout::Native ? "this system" : "Proton prefix"; }

std::string read_text(const std::filesystem::path& file) { return platform::read_file(file, 1 << 20).bytes; }

void write_text(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    ASSERT_FALSE(platform::write_file(file, text));
}

// A tree whose folders are where Reloaded-II puts them by default, with the game installed.
struct Installation {
    test::TempDir dir;
    ReloadedTree tree;

    explicit Installation(TreeLayout layout) : tree(dir, layout, TreeKind::RelativeAppLocation) {
        write_text(tree.game_exe(), "MZ");
    }

    std::filesystem::path game_app_config() const {
        return tree.applications() / "granblue_fantasy_relink.exe" / "AppConfig.json";
    }
    std::filesystem::path loader_manifest() const { return tree.mods() / "gbfrelink.utility.manager/ModConfig.json"; }

    ModPaths paths(const std::filesystem::path& own_mod) const {
        return {platform::path_to_utf8(tree.reloaded_exe()), platform::path_to_utf8(tree.game_exe()), own_mod};
    }
    RequirementStatus check() const { return check_requirements(tree.sources(), paths(tree.own_mod())); }
};

// The line of the first character the parser cannot take, counted apart from the reader: the
// marker "@" stands for where the fault is, and is removed.
struct Broken {
    std::string text;
    std::size_t line;
};
Broken broken_at(std::string_view marked) {
    const std::size_t at = marked.find('@');
    std::string text(marked);
    text.erase(at, 1);
    return {text, 1 + static_cast<std::size_t>(std::count(marked.begin(), marked.begin() + at, '\n'))};
}

// Every one of Reloaded-II's three files, saved by an editor in another encoding, is read as
// Reloaded-II reads it: the same folders, loader and registration as in UTF-8.
TEST(ReloadedEncodings, EveryFileInEveryEncodingIsRead) {
    for (const TreeLayout layout : test::tree_layouts()) {
        for (const test::Saved saved : test::ALL_SAVED) {
            SCOPED_TRACE(std::string(layout_name(layout)) + ", " + test::saved_name(saved));
            const Installation installation(layout);
            for (const auto& file : {installation.tree.loader_config_file(), installation.game_app_config(),
                                     installation.loader_manifest()}) {
                write_text(file, test::saved_as(read_text(file), saved));
            }
            const RequirementStatus status = installation.check();
            ASSERT_TRUE(status.folders && status.folders->mods);
            EXPECT_EQ(status.folders->settings_problem, std::nullopt);
            EXPECT_EQ(status.folders->mods->choice, FolderChoice::Configured);
            EXPECT_TRUE(status.all_installed);
            EXPECT_EQ(status.loader_version, std::string(test::LOADER_VERSION_IN_TREE));
            EXPECT_EQ(status.registration.state, RegistrationState::Registered);
            EXPECT_TRUE(status.registration.vantrell_enabled);
        }
    }
}

// Settings Reloaded-II cannot read: it starts with the folders beside Reloaded-II.exe, which lies
// beside the Mods folder that holds this mod. Discovery and the check use those folders and name
// the file, with the line of the fault.
TEST(UnreadableSettings, TheFoldersBesideTheLauncherAreUsedAndTheFileNamed) {
    const Broken forms[] = {
        broken_at("{\n  \"LauncherPath\": \"C:\\\\R2\\\\Reloaded-II.exe\",\n  \"ModConfigDirectory\": \"x\",\n@}"),
        broken_at("{\n  @// the launcher\n  \"LauncherPath\": \"C:\\\\R2\\\\Reloaded-II.exe\"\n}"),
        broken_at("{\n  \"LauncherPath\": \"C:\\\\R2\\\\Rel@"),
    };
    for (const TreeLayout layout : test::tree_layouts()) {
        for (const Broken& form : forms) {
            for (const test::Saved saved : {test::Saved::Utf8, test::Saved::Utf16LeMarked}) {
                SCOPED_TRACE(std::string(layout_name(layout)) + ", " + test::saved_name(saved) + ": " + form.text);
                const Installation installation(layout);
                const ReloadedTree& tree = installation.tree;
                write_text(tree.loader_config_file(), test::saved_as(form.text, saved));

                const DetectedPaths found = detect_paths(tree.sources(), tree.own_mod());
                ASSERT_TRUE(found.settings_problem);
                EXPECT_EQ(found.settings_problem->fault, JsonFileFault::NotJson);
                EXPECT_EQ(found.settings_problem->line, form.line);
                EXPECT_EQ(platform::path_from_utf8(found.settings_problem->file), tree.loader_config_file());
                EXPECT_EQ(resolved(platform::path_from_utf8(found.reloaded_path)), resolved(tree.reloaded_exe()));
                EXPECT_EQ(found.reloaded_source, PathSource::InstallPlace);
                EXPECT_EQ(resolved(platform::path_from_utf8(found.game_path)), resolved(tree.game_exe()));
                EXPECT_EQ(found.game_source, PathSource::ReloadedII);

                const RequirementStatus status = installation.check();
                ASSERT_TRUE(status.folders && status.folders->applications && status.folders->mods);
                EXPECT_EQ(status.folders->settings_problem, found.settings_problem);
                EXPECT_EQ(status.folders->launcher_origin, LauncherOrigin::BesideModsFolder);
                EXPECT_EQ(status.folders->mods->choice, FolderChoice::Default);
                EXPECT_EQ(status.folders->applications->choice, FolderChoice::Default);
                EXPECT_EQ(resolved(status.folders->mods->path), resolved(tree.mods()));
                EXPECT_EQ(resolved(status.folders->applications->path), resolved(tree.applications()));
                EXPECT_TRUE(status.all_installed);
                EXPECT_EQ(status.mod_folder.sight, ModFolderSight::Seen);
                EXPECT_EQ(status.registration.state, RegistrationState::Registered);
            }
        }
    }
}

// Where this mod is not in a Mods folder beside Reloaded-II.exe, broken settings leave no folder,
// but still say why; the Reloaded-II.exe the player set is the next place to look.
TEST(UnreadableSettings, WithoutALauncherBesideTheModsFolderTheFileIsStillNamed) {
    const Installation installation(TreeLayout::Native);
    const ReloadedTree& tree = installation.tree;
    write_text(tree.loader_config_file(), "{\"LauncherPath\": ");
    const std::filesystem::path elsewhere = installation.dir / "Downloads/gbfr.vantrell";
    std::filesystem::create_directories(elsewhere);

    ModPaths paths = installation.paths(elsewhere);
    paths.reloaded_path.clear();
    RequirementStatus status = check_requirements(tree.sources(), paths);
    EXPECT_FALSE(status.mods_folder_found);
    ASSERT_TRUE(status.folders);
    EXPECT_EQ(status.folders->mods, std::nullopt);
    ASSERT_TRUE(status.folders->settings_problem);
    EXPECT_EQ(status.folders->settings_problem->line, 1u);
    EXPECT_EQ(status.folders->launcher_origin, LauncherOrigin::None);

    status = check_requirements(tree.sources(), installation.paths(elsewhere));
    ASSERT_TRUE(status.folders && status.folders->mods);
    EXPECT_EQ(status.folders->launcher_origin, LauncherOrigin::PlayerPath);
    EXPECT_EQ(resolved(status.folders->mods->path), resolved(tree.mods()));
    EXPECT_EQ(status.mod_folder.sight, ModFolderSight::NotSeen);
}

// Settings that name neither Reloaded-II.exe nor the Mods folder (as some Linux front ends write
// them), or name them by empty texts: the Mods folder holding this mod, with Reloaded-II.exe beside
// it, is Reloaded-II's.
TEST(SettingsWithoutFolders, TheModsFolderHoldingThisModIsUsed) {
    const nlohmann::json settings[] = {
        nlohmann::json::object(),
        {{"LoaderPath64", "C:\\R2\\Loader\\x64\\Reloaded.Mod.Loader.dll"}},
        {{"LauncherPath", ""}, {"ApplicationConfigDirectory", ""}, {"ModConfigDirectory", ""}},
    };
    for (const TreeLayout layout : test::tree_layouts()) {
        for (const nlohmann::json& written : settings) {
            SCOPED_TRACE(std::string(layout_name(layout)) + ": " + written.dump());
            const Installation installation(layout);
            write_text(installation.tree.loader_config_file(), written.dump());
            const RequirementStatus status = installation.check();
            ASSERT_TRUE(status.folders && status.folders->mods);
            EXPECT_EQ(status.folders->settings_problem, std::nullopt);
            EXPECT_EQ(status.folders->launcher_origin, LauncherOrigin::BesideModsFolder);
            EXPECT_EQ(status.folders->mods->choice, FolderChoice::Default);
            EXPECT_EQ(status.folders->mods->configured, std::nullopt);
            EXPECT_EQ(resolved(status.folders->mods->path), resolved(installation.tree.mods()));
            EXPECT_TRUE(status.all_installed);
            EXPECT_EQ(status.registration.state, RegistrationState::Registered);
        }
    }
}

// The game's AppConfig.json broken: not "not registered" but that file, broken, with its line. An
// unreadable file of another application says nothing about the game.
TEST(UnreadableRegistration, TheGamesBrokenAppConfigIsNamed) {
    const Broken forms[] = {
        broken_at("{\n  \"AppId\": \"granblue_fantasy_relink.exe\",\n  @// added by hand\n  \"EnabledMods\": []\n}"),
        broken_at("{\n  \"AppId\": \"granblue_fantasy_relink.exe\",\n  \"EnabledMods\": [\"gbfr.vantrell\",@]\n}"),
        broken_at("{\n  \"AppId\": \"granblue_fantasy_relink.exe\",\n  \"AppLoc@"),
    };
    for (const TreeLayout layout : test::tree_layouts()) {
        for (const Broken& form : forms) {
            SCOPED_TRACE(std::string(layout_name(layout)) + ": " + form.text);
            const Installation installation(layout);
            write_text(installation.game_app_config(), test::saved_as(form.text, test::Saved::Utf16BeMarked));
            write_text(installation.tree.applications() / "other.exe/AppConfig.json", "{\"AppId\": \"other.exe\",}");
            const RequirementStatus status = installation.check();
            EXPECT_EQ(status.registration.state, RegistrationState::NotRegistered);
            ASSERT_TRUE(status.registration.unreadable);
            EXPECT_EQ(platform::path_from_utf8(status.registration.unreadable->file), installation.game_app_config());
            EXPECT_EQ(status.registration.unreadable->fault, JsonFileFault::NotJson);
            EXPECT_EQ(status.registration.unreadable->line, form.line);
        }
    }
    const Installation installation(TreeLayout::Native);
    std::filesystem::remove_all(installation.game_app_config().parent_path());
    write_text(installation.tree.applications() / "other.exe/AppConfig.json", "{\"AppId\": \"other.exe\",}");
    const RequirementStatus status = installation.check();
    EXPECT_EQ(status.registration.state, RegistrationState::NotRegistered);
    EXPECT_EQ(status.registration.unreadable, std::nullopt);
}

// The loader's ModConfig.json broken: not "missing" but that file, broken. It is the loader's when
// its folder is named after the loader or its text names the loader's ModId; a broken manifest
// that only depends on the loader is not.
TEST(UnreadableManifest, TheLoadersBrokenManifestIsNamed) {
    const std::string loader_id(LOADER_MOD_ID);
    const struct {
        const char* name;
        std::string folder;
        Broken form;
        bool loaders;
    } cases[] = {
        {"a comment", loader_id, broken_at("{\n  @// 2.0.1\n  \"ModId\": \"x\"\n}"), true},
        {"a trailing comma", loader_id, broken_at("{\n  \"ModVersion\": \"2.0.1\",\n@}"), true},
        {"cut short", "GBFR Mod Manager", broken_at("{\n  \"ModId\": \"" + loader_id + "\",\n  \"ModVer@"), true},
        {"a dependent mod", "another.mod",
         broken_at("{\n  \"ModId\": \"another.mod\",\n  \"ModDependencies\": [\"" + loader_id + "\",@]\n}"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Installation installation(TreeLayout::Native);
        std::filesystem::remove_all(installation.loader_manifest().parent_path());
        const std::filesystem::path manifest = installation.tree.mods() / c.folder / "ModConfig.json";
        write_text(manifest, c.form.text);
        const RequirementStatus status = installation.check();
        ASSERT_FALSE(status.required_mods.empty());
        EXPECT_EQ(status.required_mods[0].mod_id, LOADER_MOD_ID);
        EXPECT_FALSE(status.required_mods[0].installed);
        ASSERT_EQ(status.required_mods[0].broken.has_value(), c.loaders);
        if (!c.loaders) continue;
        EXPECT_EQ(platform::path_from_utf8(status.required_mods[0].broken->file), manifest);
        EXPECT_EQ(status.required_mods[0].broken->fault, JsonFileFault::NotJson);
        EXPECT_EQ(status.required_mods[0].broken->line, c.form.line);
    }
}

// On Windows and in a Proton prefix names are not case-sensitive, so Reloaded-II finds a manifest
// however its name is spelled; so does the check, on any system.
TEST(ManifestName, AnySpellingOfModConfigIsFound) {
    for (const char* name : {"modconfig.json", "MODCONFIG.JSON", "Modconfig.Json"}) {
        SCOPED_TRACE(name);
        const Installation installation(TreeLayout::Native);
        const std::string text = read_text(installation.loader_manifest());
        std::filesystem::remove(installation.loader_manifest());
        write_text(installation.loader_manifest().parent_path() / name, text);
        const RequirementStatus status = installation.check();
        EXPECT_TRUE(status.all_installed);
        EXPECT_EQ(status.loader_version, std::string(test::LOADER_VERSION_IN_TREE));
    }
}

}  // namespace
}  // namespace vantrell
