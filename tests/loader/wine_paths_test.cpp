/*
 * Checks the translation between paths as Windows programs write them and paths of the host
 * system, in both directions. The parser is tested on text alone. The other tests, built only off
 * Windows, lay out a temporary prefix with drive symlinks, read it with read_wine_prefix and hand
 * the resulting drive list to local_path or windows_path. A last test chains the two and expects
 * the starting text back.
 */
#include "loader/wine_paths.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

TEST(ParseDrivePath, SplitsAFullPathAsWindowsReadsIt) {
    struct Case {
        const char* text;
        std::optional<DrivePath> expected;
    };
    const Case cases[] = {
        {R"(Z:\home\deck\Desktop\Reloaded-II - Granblue Fantasy Relink\Reloaded-II.exe)",
         DrivePath{'z', {"home", "deck", "Desktop", "Reloaded-II - Granblue Fantasy Relink", "Reloaded-II.exe"}}},
        {"c:/users/steamuser/AppData", DrivePath{'c', {"users", "steamuser", "AppData"}}},
        {R"(D:\Games\\x\.\y\..\z.exe\)", DrivePath{'d', {"Games", "x", "z.exe"}}},
        {R"(C:\..\..\x)", DrivePath{'c', {"x"}}},
        {R"(\\?\Z:\home)", DrivePath{'z', {"home"}}},
        {R"(C:\)", DrivePath{'c', {}}},
        {"E:\\Spiele\\Gr\xC3\xBCn", DrivePath{'e', {"Spiele", "Gr\xC3\xBCn"}}},
        {R"(relative\x.exe)", std::nullopt},
        {"C:", std::nullopt},
        {"C:x.exe", std::nullopt},
        {R"(\\server\share\x.exe)", std::nullopt},
        {"/home/deck/x.exe", std::nullopt},
        {"", std::nullopt},
        {R"(1:\x)", std::nullopt},
        {R"(ZZ:\x)", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_drive_path(c.text), c.expected) << c.text;
}

#ifndef _WIN32
// A Proton prefix as Steam makes it, in a pretend file system: drive_c, dosdevices links for C:
// (relative, as Wine writes it), Z: (the pretend root) and D: (an SD card), and a Linux home.
class WinePrefixTree : public ::testing::Test {
protected:
    // Must stay the first member: the initialisers below call make_dir on it, and members are
    // initialised in the order they are declared.
    test::TempDir dir;
    std::filesystem::path root = dir.make_dir("fs");
    // The card lies inside the pretend root, as does the prefix, so a file on it could be named
    // through D: or Z:. The tests for windows_path rely on this overlap.
    std::filesystem::path sd_card = dir.make_dir("fs/run/media/mmcblk0p1");
    std::filesystem::path pfx = dir.make_dir("fs/home/deck/.local/share/Steam/steamapps/compatdata/881020/pfx");

    WinePrefixTree() {
        dir.make_dir("fs/home/deck/.local/share/Steam/steamapps/compatdata/881020/pfx/drive_c/users/steamuser");
        dir.make_dir("fs/home/deck/.local/share/Steam/steamapps/compatdata/881020/pfx/dosdevices");
        // A relative link target is resolved from the folder holding the link, so this one leads
        // to pfx/drive_c.
        std::filesystem::create_directory_symlink("../drive_c", pfx / "dosdevices/c:");
        std::filesystem::create_directory_symlink(root, pfx / "dosdevices/z:");
        std::filesystem::create_directory_symlink(sd_card, pfx / "dosdevices/d:");
        // The device behind a drive, which is no drive itself.
        std::filesystem::create_symlink("/dev/mmcblk0p1", pfx / "dosdevices/d::");
        dir.write("fs/home/deck/Desktop/Reloaded-II - Granblue Fantasy Relink/Mods/gbfr.vantrell/ModConfig.json", "{}");
        dir.write(
            "fs/run/media/mmcblk0p1/SteamLibrary/steamapps/common/Granblue Fantasy Relink/"
            "granblue_fantasy_relink.exe",
            "MZ");
    }
};

TEST_F(WinePrefixTree, DrivesComeFromTheDosdevicesLinks) {
    const WinePrefix prefix = read_wine_prefix(pfx);
    EXPECT_EQ(prefix.folder, pfx);
    // Paths compare by their text, so the relative C: link must come back resolved as pfx/drive_c,
    // without a "dosdevices/.." in it. The vector also fixes the order by letter and leaves no
    // room for an entry from "d::".
    EXPECT_EQ(prefix.drives, (std::vector<WineDrive>{{'c', pfx / "drive_c"}, {'d', sd_card}, {'z', root}}));

    // A prefix Wine has not finished making: C: and Z: where Wine puts them.
    const std::filesystem::path bare = dir.make_dir("bare");
    EXPECT_EQ(read_wine_prefix(bare).drives,
              (std::vector<WineDrive>{{'c', bare / "drive_c"}, {'z', std::filesystem::path("/")}}));
}

TEST_F(WinePrefixTree, WindowsPathsLeadToTheFilesOfThisSystem) {
    struct Case {
        const char* windows;
        std::optional<std::filesystem::path> local;
    };
    const std::filesystem::path desktop = root / "home/deck/Desktop/Reloaded-II - Granblue Fantasy Relink";
    const std::filesystem::path game =
        sd_card / "SteamLibrary/steamapps/common/Granblue Fantasy Relink/granblue_fantasy_relink.exe";
    // On C: the tree ends at users/steamuser, so AppData and what follows it in the first row stay
    // as written. E: has no link, and a path without a drive cannot be placed at all.
    const Case cases[] = {
        {R"(C:\users\steamuser\AppData\Roaming\Reloaded-Mod-Loader-II\ReloadedII.json)",
         pfx / "drive_c/users/steamuser/AppData/Roaming/Reloaded-Mod-Loader-II/ReloadedII.json"},
        {R"(Z:\home\deck\Desktop\Reloaded-II - Granblue Fantasy Relink\Mods)", desktop / "Mods"},
        {R"(D:\SteamLibrary\steamapps\common\Granblue Fantasy Relink\granblue_fantasy_relink.exe)", game},
        // Spelled in another case than on disk: the disk's spelling.
        {R"(z:\HOME\Deck\desktop\reloaded-ii - granblue fantasy relink\MODS\GBFR.Vantrell\modconfig.JSON)",
         desktop / "Mods/gbfr.vantrell/ModConfig.json"},
        {R"(d:/steamlibrary/STEAMAPPS/Common/granblue fantasy relink/GRANBLUE_FANTASY_RELINK.EXE)", game},
        // What is not there stays as written from the first part missing.
        {R"(C:\Users\steamuser\NotThere\Sub)", pfx / "drive_c/users/steamuser/NotThere/Sub"},
        {R"(E:\Games\x.exe)", std::nullopt},
        {R"(Games\x.exe)", std::nullopt},
    };
    const WinePrefix prefix = read_wine_prefix(pfx);
    for (const auto& c : cases) EXPECT_EQ(local_path(prefix, c.windows), c.local) << c.windows;
}

TEST_F(WinePrefixTree, PathsOfThisSystemGetTheNameAProgramInThePrefixKnowsThemBy) {
    struct Case {
        std::filesystem::path local;
        std::optional<std::string> windows;
    };
    // The deepest drive folder wins: drive_c and the card are also under Z:, yet get C: and D:.
    // Dots are resolved in the text, and the files need not exist, as with the GBFR folder here. A
    // drive's own folder keeps its closing backslash.
    const Case cases[] = {
        {pfx / "drive_c/users/steamuser/x.txt", R"(C:\users\steamuser\x.txt)"},
        {pfx / "drive_c", R"(C:\)"},
        {sd_card / "SteamLibrary/steamapps/common/GBFR/granblue_fantasy_relink.exe",
         R"(D:\SteamLibrary\steamapps\common\GBFR\granblue_fantasy_relink.exe)"},
        {root / "home/deck/Desktop/R/Reloaded-II.exe", R"(Z:\home\deck\Desktop\R\Reloaded-II.exe)"},
        {root / "home/deck/./Desktop/../x", R"(Z:\home\deck\x)"},
        {dir / "outside the pretend root", std::nullopt},
        {"relative/x.exe", std::nullopt},
    };
    const WinePrefix prefix = read_wine_prefix(pfx);
    for (const auto& c : cases) EXPECT_EQ(windows_path(prefix, c.local), c.windows) << c.local;

    // Z: at the real root holds every absolute path.
    const WinePrefix plain = read_wine_prefix(dir.make_dir("plain"));
    EXPECT_EQ(windows_path(plain, "/home/deck/Games/x y.exe"), R"(Z:\home\deck\Games\x y.exe)");
    EXPECT_EQ(windows_path(plain, "/"), R"(Z:\)");
}

TEST_F(WinePrefixTree, APathSpelledAsOnDiskGoesThereAndBack) {
    // These use the disk's spelling and capital drive letters, since local_path answers in the
    // disk's case and windows_path writes the letter in upper case. Any other spelling would come
    // back changed.
    const char* paths[] = {
        R"(C:\users\steamuser)",
        R"(D:\SteamLibrary\steamapps\common\Granblue Fantasy Relink\granblue_fantasy_relink.exe)",
        R"(Z:\home\deck\Desktop\Reloaded-II - Granblue Fantasy Relink\Mods\gbfr.vantrell)",
    };
    const WinePrefix prefix = read_wine_prefix(pfx);
    for (const char* path : paths) {
        const auto local = local_path(prefix, path);
        ASSERT_TRUE(local) << path;
        // local_path also answers for files that are not there, so a result alone does not prove
        // that the path was found.
        EXPECT_TRUE(platform::entry_exists(*local)) << path;
        EXPECT_EQ(windows_path(prefix, *local), path);
    }
}
#endif

}  // namespace
}  // namespace vantrell
