// Reloaded-II's folders found as Reloaded-II finds them, and the game among its applications:
// the settings' directory keys give way to portable.txt and to missing folders, AppLocation may
// be relative, and a game registered twice has a second application.

#include "loader/mod_paths.h"
#include "loader/reloaded_setup.h"
#include "loader/requirements.h"
#include "reloaded_tree.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrell {
namespace {

using test::ReloadedTree;
using test::TreeKind;
using test::TreeLayout;

using test::resolved;

TEST(BesideLauncher, NamesTheFolderBesideReloadedIIInItsOwnKindOfPath) {
    struct Case {
        std::string_view launcher;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {R"(Z:\home\deck\Desktop\Reloaded-II\Reloaded-II.exe)", R"(Z:\home\deck\Desktop\Reloaded-II\Mods)"},
        {R"(C:\Reloaded-II.exe)", R"(C:\Mods)"},
        {R"(\\nas\games\R2\Reloaded-II.exe)", R"(\\nas\games\R2\Mods)"},
        {"/opt/Reloaded-II/Reloaded-II.exe", "/opt/Reloaded-II/Mods"},
        {"/Reloaded-II.exe", "/Mods"},
        {"Reloaded-II.exe", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(beside_launcher(c.launcher, "Mods"), c.expected) << c.launcher;
}

struct TreeCase {
    const char* name;
    TreeKind kind;
    FolderChoice applications;
    FolderChoice mods;
};

const TreeCase TREE_CASES[] = {
    {"portable, settings naming an old installation's folders", TreeKind::PortableStaleKeys, FolderChoice::Portable,
     FolderChoice::Portable},
    {"the configured Mods folder no longer exists", TreeKind::ModsFolderGone, FolderChoice::Configured,
     FolderChoice::Default},
    {"a relative AppLocation", TreeKind::RelativeAppLocation, FolderChoice::Configured, FolderChoice::Configured},
    {"the game registered twice, the first gone", TreeKind::DupFirstMissing, FolderChoice::Configured,
     FolderChoice::Configured},
};

// Each tree, on this system and in a Proton prefix: discovery finds the game and Reloaded-II, and
// the check reads the Mods and Apps folders Reloaded-II uses: the loader with its version, this
// folder seen, the game's application with what it enables, and the mod whose tables win.
TEST(ReloadedFolders, EveryCheckReadsTheFoldersReloadedIIUses) {
    for (const TreeLayout layout : test::tree_layouts()) {
        for (const TreeCase& c : TREE_CASES) {
            SCOPED_TRACE(std::string(c.name) + (layout == TreeLayout::Proton ? " (Proton)" : ""));
            test::TempDir dir;
            const ReloadedTree tree(dir, layout, c.kind);
            dir.write(platform::path_to_utf8(std::filesystem::relative(tree.game_exe(), dir.path())), "MZ");

            const DetectedPaths found = detect_paths(tree.sources(), tree.own_mod());
            ASSERT_TRUE(found.loader_config);
            EXPECT_EQ(resolved(platform::path_from_utf8(found.reloaded_path)), resolved(tree.reloaded_exe()));
            EXPECT_EQ(found.game_source, PathSource::ReloadedII);
            EXPECT_EQ(resolved(platform::path_from_utf8(found.game_path)), resolved(tree.game_exe()));

            const ModPaths paths{found.reloaded_path, found.game_path, tree.own_mod()};
            const RequirementStatus status = check_requirements(tree.sources(), paths);
            ASSERT_TRUE(status.folders);
            ASSERT_TRUE(status.folders->applications);
            ASSERT_TRUE(status.folders->mods);
            EXPECT_EQ(status.folders->applications->choice, c.applications);
            EXPECT_EQ(status.folders->mods->choice, c.mods);
            EXPECT_EQ(resolved(status.folders->applications->path), resolved(tree.applications()));
            EXPECT_EQ(resolved(status.folders->mods->path), resolved(tree.mods()));

            EXPECT_TRUE(status.mods_folder_found);
            EXPECT_TRUE(status.all_installed);
            EXPECT_EQ(status.required_mods.size(), 2u);
            EXPECT_EQ(status.loader_version, std::string(test::LOADER_VERSION_IN_TREE));
            EXPECT_EQ(status.mod_folder.sight, ModFolderSight::Seen);
            EXPECT_EQ(status.registration.state, RegistrationState::Registered);
            EXPECT_EQ(resolved(platform::path_from_utf8(status.registration.location)), resolved(tree.game_exe()));
            EXPECT_TRUE(status.registration.vantrell_enabled);
            EXPECT_TRUE(status.registration.loader_enabled);
            ASSERT_EQ(status.conflicts.mods.size(), 1u);
            EXPECT_EQ(status.conflicts.mods[0].mod_id, "other.tables");
            EXPECT_EQ(status.conflicts.mods[0].winner, ConflictWinner::Them);
        }
    }
}

// What Reloaded-II is told to start is the location of the application that matched, in
// Reloaded-II's own words: the second registration's, or the relative one made absolute.
TEST(ReloadedFolders, TheGameIsLaunchedAsItsApplicationNamesIt) {
    const struct {
        TreeKind kind;
        const char* app_folder;
    } cases[] = {{TreeKind::RelativeAppLocation, "granblue_fantasy_relink.exe"},
                 {TreeKind::DupFirstMissing, "granblue_fantasy_relink.exe_dup"}};
    for (const auto& c : cases) {
        test::TempDir dir;
        const ReloadedTree tree(dir, TreeLayout::Native, c.kind);
        dir.write(platform::path_to_utf8(std::filesystem::relative(tree.game_exe(), dir.path())), "MZ");
        const auto setup = read_reloaded_setup(*find_loader_config(tree.sources(), tree.own_mod(), {}));
        ASSERT_TRUE(setup);
        const std::vector<AppRegistration> applications = read_applications(*setup).readable;
        const GameRegistration registration =
            find_game_registration(applications, platform::path_to_utf8(tree.game_exe()));
        ASSERT_EQ(registration.state, RegistrationState::Registered);
        EXPECT_EQ(registration.application->config_file, tree.applications() / c.app_folder / "AppConfig.json");
        // Joined to the Apps folder as ReloadedII.json names it, so the same text as the game path.
        EXPECT_EQ(registration.application->location_absolute, tree.written(tree.game_exe()));
        EXPECT_EQ(registration.application, game_application(applications));
    }
}

// Where the launcher is not known, a folder that does not exist is all there is; without either,
// nothing.
TEST(ReloadedFolders, WithoutALauncherTheNamedFolderStands) {
    test::TempDir dir;
    const std::string gone = platform::path_to_utf8(dir / "gone/Mods");
    const struct {
        const char* name;
        nlohmann::json settings;
        std::optional<FolderChoice> mods;
    } cases[] = {
        {"a missing folder", {{"ModConfigDirectory", gone}}, FolderChoice::AsWritten},
        {"no folder", nlohmann::json::object(), std::nullopt},
        {"a launcher without a folder", {{"LauncherPath", "Reloaded-II.exe"}}, std::nullopt},
        {"no folder, a launcher",
         {{"LauncherPath", platform::path_to_utf8(dir / "R2/Reloaded-II.exe")}},
         FolderChoice::Default},
    };
    for (const auto& c : cases) {
        const auto file = dir.write("ReloadedII.json", c.settings.dump());
        const auto setup = read_reloaded_setup(LoaderConfig{file});
        ASSERT_TRUE(setup) << c.name;
        ASSERT_EQ(setup->folders.mods.has_value(), c.mods.has_value()) << c.name;
        if (c.mods) {
            EXPECT_EQ(setup->folders.mods->choice, *c.mods) << c.name;
        }
    }
}

}  // namespace
}  // namespace vantrell
