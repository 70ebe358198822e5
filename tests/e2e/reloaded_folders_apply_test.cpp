// The real program, in the Mods folder of a Reloaded-II whose settings do not name the folders it
// uses (portable, moved Mods folder) or that registered the game in an unusual way (relative
// AppLocation, registered twice): it finds the game, checks the loader, the enabled mods and the
// conflicts in the folders Reloaded-II uses, and writes the exact tables.

#include "app/app_fixture.h"
#include "app/player_files.h"
#include "child_process.h"
#include "e2e/built_program.h"
#include "loader/reloaded_tree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace vantrell {
namespace {

using test::ReloadedTree;
using test::TreeKind;
using test::TreeLayout;

using test::built_executable;

using test::utf8;

std::filesystem::path on_disk(const std::filesystem::path& path) { return std::filesystem::weakly_canonical(path); }

test::Environment environment(const ReloadedTree& tree, TreeLayout layout) {
    if (layout == TreeLayout::Native) return {{"APPDATA", utf8(tree.appdata())}, {"HOME", utf8(tree.home())}};
    // No APPDATA on Linux: the settings are found in the game's prefix from the home folder.
    return {{"HOME", utf8(tree.home())}, {"APPDATA", ""}, {"XDG_DATA_HOME", ""}, {"PATH", "/usr/bin:/bin"}};
}

// This system's layout, and a Proton prefix where there is one.
std::vector<TreeLayout> layouts_here() {
    std::vector<TreeLayout> layouts{TreeLayout::Native};
#ifndef _WIN32
    layouts.push_back(TreeLayout::Proton);
#endif
    return layouts;
}

// The game installed and the program copied into the tree's mod folder, then run with --apply.
test::ChildRun apply_in(const ReloadedTree& tree, TreeLayout layout) {
    EXPECT_EQ(test::write_game_folder(tree.game_folder(), test::standard_game_archive()), tree.game_exe());
    const std::filesystem::path exe = tree.own_mod() / built_executable().filename();
    std::filesystem::copy_file(built_executable(), exe);
    return test::run_child(exe, {"--apply"}, environment(tree, layout));
}

TEST(ReloadedFoldersApply, FindsEverythingInTheFoldersReloadedIIUsesAndWritesTheExactTables) {
    const std::vector<TreeLayout> layouts = layouts_here();
    const struct {
        const char* name;
        TreeKind kind;
        std::string folders_said;  // the start of the run log's line on the folders
    } cases[] = {
        {"portable", TreeKind::PortableStaleKeys,
         "Requirements: Reloaded-II folders used: portable Reloaded-II: its own Apps and Mods folders, "},
        {"Mods folder gone", TreeKind::ModsFolderGone, "Requirements: Reloaded-II folders used: Apps folder "},
        {"relative AppLocation", TreeKind::RelativeAppLocation, "Requirements: Reloaded-II folders used: Apps folder "},
        {"registered twice", TreeKind::DupFirstMissing, "Requirements: Reloaded-II folders used: Apps folder "},
    };
    for (const TreeLayout layout : layouts) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (layout == TreeLayout::Proton ? " (Proton)" : ""));
            test::TempDir dir;
            const ReloadedTree tree(dir, layout, c.kind);
            const test::ChildRun run = apply_in(tree, layout);
            ASSERT_TRUE(run.started);
            EXPECT_EQ(run.exit_code, 0) << run.output;
            EXPECT_EQ(test::read_table_set(table_dir(tree.own_mod())),
                      test::expected_tables({.placed = {{test::WAR_ELEMENTAL_PLUS, 15}}}));
            const nlohmann::json saved =
                nlohmann::json::parse(test::file_content(tree.own_mod() / "picker_settings.json").value());
            EXPECT_EQ(on_disk(platform::path_from_utf8(saved.at("game_path").get<std::string>())),
                      on_disk(tree.game_exe()));
            EXPECT_EQ(on_disk(platform::path_from_utf8(saved.at("reloaded_path").get<std::string>())),
                      on_disk(tree.reloaded_exe()));

            const std::string log = test::file_content(tree.own_mod() / "Vantrell.log").value_or("");
            for (const std::string& said : {
                     c.folders_said,
                     std::string("Requirements: Loader ready - gbfrelink.utility.manager and its dependencies are "
                                 "installed."),
                     std::string("Requirements: warning: Other Tables (other.tables) loads after Vantrell: its "
                                 "gem.tbl wins."),
                 }) {
                EXPECT_NE(log.find(said), std::string::npos) << said << "\n" << log;
            }
            // The game's application was found and enables both; this folder is in the Mods folder read.
            for (const char* unsaid : {"Reloaded-II does not know the game", "which does not exist", "not enabled",
                                       "does not see this folder", "Loader version", "is older than"}) {
                EXPECT_EQ(log.find(unsaid), std::string::npos) << unsaid << "\n" << log;
            }
        }
    }
}

// Settings Reloaded-II cannot parse: it starts with the folders beside Reloaded-II.exe, and so
// does the apply, on this system and in a Proton prefix; the run log names the file and the line.
TEST(ReloadedFoldersApply, UnparseableSettingsLeaveTheFoldersBesideTheLauncherAndAreNamed) {
    for (const TreeLayout layout : layouts_here()) {
        SCOPED_TRACE(layout == TreeLayout::Proton ? "Proton" : "this system");
        test::TempDir dir;
        const ReloadedTree tree(dir, layout, TreeKind::RelativeAppLocation);
        ASSERT_FALSE(platform::write_file(tree.loader_config_file(),
                                          "{\n  \"ModConfigDirectory\": \"D:\\\\Elsewhere\\\\Mods\",\n}"));
        const test::ChildRun run = apply_in(tree, layout);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(test::read_table_set(table_dir(tree.own_mod())),
                  test::expected_tables({.placed = {{test::WAR_ELEMENTAL_PLUS, 15}}}));

        const std::string log = test::file_content(tree.own_mod() / "Vantrell.log").value_or("");
        const std::string named = "ReloadedII.json could not be read (line 3: ";
        EXPECT_NE(log.find(named), std::string::npos) << log;
        // The file named is the one written (its folder may be spelled with either separator).
        const std::size_t from = log.find("fix or delete ");
        const std::size_t to = log.find(", then choose them again", from);
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << log;
        const std::string named_file = log.substr(from + 14, to - from - 14);
        std::error_code error;
        EXPECT_TRUE(std::filesystem::equivalent(platform::path_from_utf8(named_file), tree.loader_config_file(), error))
            << named_file;
        EXPECT_NE(log.find("Requirements: " + named), std::string::npos) << "on the card too\n" << log;
        EXPECT_NE(log.find("(beside Reloaded-II.exe: ReloadedII.json could not be read)"), std::string::npos) << log;
        EXPECT_NE(log.find("Requirements: Loader ready"), std::string::npos) << log;
        EXPECT_EQ(log.find("Mods folder was not found"), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace vantrell
