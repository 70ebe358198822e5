/*
 * Checks the one-line report of which Reloaded-II folders were used and why. A helper builds the
 * Apps and Mods entries, and reloaded_folders_text turns the pair into a sentence that is compared
 * whole. Nothing is looked up on disk by the tests themselves, so the paths can be invented.
 */
#include "app/words.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

// `configured` is the path that ReloadedII.json gives, and nullopt means it names none. It may
// differ from `path`, the folder really used.
ReloadedFolder folder(FolderChoice choice, const char* path, std::optional<std::string> configured = std::nullopt) {
    return {choice, path, std::filesystem::path(path), std::move(configured)};
}

TEST(ReloadedSentences, SayWhichFoldersWereReadAndWhy) {
    const char* apps = "/r2/Apps";
    const char* mods = "/r2/Mods";
    // Two folders chosen for the same reason can share one explanation; otherwise each gets its
    // own, parted by a semicolon. Default has two wordings: with a configured path that path no
    // longer exists, without one none was named. A nullopt in place of a folder means none could
    // be found.
    const struct {
        const char* name;
        ReloadedFolders folders;
        std::string text;
    } cases[] = {
        {"portable",
         {folder(FolderChoice::Portable, apps, "/old/Apps"), folder(FolderChoice::Portable, mods, "/old/Mods")},
         "Reloaded-II folders used: portable Reloaded-II: its own Apps and Mods folders, /r2/Apps and /r2/Mods."},
        {"as the settings name them",
         {folder(FolderChoice::Configured, apps, apps), folder(FolderChoice::Configured, mods, mods)},
         "Reloaded-II folders used: Apps folder /r2/Apps and Mods folder /r2/Mods, as ReloadedII.json names them."},
        {"the Mods folder moved away",
         {folder(FolderChoice::Configured, apps, apps), folder(FolderChoice::Default, mods, R"(E:\R2\Mods)")},
         "Reloaded-II folders used: Apps folder /r2/Apps (as ReloadedII.json names it); Mods folder /r2/Mods (beside "
         "Reloaded-II.exe: E:\\R2\\Mods, which ReloadedII.json names, no longer exists, and Reloaded-II uses this one "
         "in its place)."},
        {"no folders named",
         {folder(FolderChoice::Default, apps), folder(FolderChoice::Default, mods)},
         "Reloaded-II folders used: Apps folder /r2/Apps (beside Reloaded-II.exe: ReloadedII.json names none); Mods "
         "folder /r2/Mods (beside Reloaded-II.exe: ReloadedII.json names none)."},
        {"no launcher to look beside",
         {std::nullopt, folder(FolderChoice::AsWritten, "/gone/Mods", "/gone/Mods")},
         "Reloaded-II folders used: Apps folder: ReloadedII.json names none, and no Reloaded-II.exe to look beside; "
         "Mods folder /gone/Mods (as ReloadedII.json names it, but it does not exist: start Reloaded-II once, so "
         "that it sets up its folders again)."},
    };
    for (const auto& c : cases) EXPECT_EQ(reloaded_folders_text(c.folders), c.text) << c.name;
}

}  // namespace
}  // namespace vantrell
