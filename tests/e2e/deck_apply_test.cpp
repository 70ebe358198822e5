// The real program on a Steam Deck layout: started from its folder in the Mods folder of a
// Reloaded-II that its Linux setup put on the Desktop, with its settings in the game's Proton
// prefix (Windows paths on Z:), Steam under the home folder and the game on the SD card.
#ifndef _WIN32

#include "app/app_fixture.h"
#include "app/player_files.h"
#include "child_process.h"
#include "loader/steam_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vantrell {
namespace {

using test::utf8;

// Turns an absolute path into the form Wine shows for it, with Z: as the root: /run/media/x
// becomes Z:\run\media\x.
std::string on_z(const std::filesystem::path& path) {
    std::string text = "Z:" + utf8(path);
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    return text;
}

// Builds the whole layout in a temporary folder, runs a copy of the program with nothing but
// --apply, and then checks the tables and the paths it saved. No path is passed to it, so the game
// and Reloaded-II have to be discovered.
TEST(DeckApply, FindsEverythingThroughTheGamesPrefixAndWritesTheExactTables) {
    test::TempDir dir;
    const test::SteamTree steam(dir);
    const std::filesystem::path home = dir.make_dir("home/deck");
    const std::string steam_root = "home/deck/.local/share/Steam";
    const std::string sd_card = "run/media/mmcblk0p1";
    // Both libraries are listed under the home folder's Steam, but the game's manifest and files
    // are only on the card.
    steam.write_library_list(steam_root, {steam.folder(steam_root), steam.folder(sd_card)});
    steam.write_manifest(sd_card, "881020", "Granblue Fantasy Relink");
    const std::filesystem::path game_exe = test::write_game_folder(
        dir / sd_card / "steamapps/common/Granblue Fantasy Relink", test::standard_game_archive());

    const std::filesystem::path reloaded = home / "Desktop/Reloaded-II - Granblue Fantasy Relink";
    const std::filesystem::path mod = reloaded / "Mods/gbfr.vantrell";
    std::filesystem::create_directories(mod);
    // Only has to exist where the settings below point; the test never runs it.
    dir.write("home/deck/Desktop/Reloaded-II - Granblue Fantasy Relink/Reloaded-II.exe", "MZ");
    const std::string roaming = sd_card +
                                "/steamapps/compatdata/881020/pfx/drive_c/users/steamuser/AppData/Roaming/"
                                "Reloaded-Mod-Loader-II";
    std::filesystem::create_directories(dir / sd_card / "steamapps/compatdata/881020/pfx/dosdevices");
    // Links z: to the real root, so the Z: paths in the settings lead back into the temporary
    // folder.
    std::filesystem::create_directory_symlink("/", dir / sd_card / "steamapps/compatdata/881020/pfx/dosdevices/z:");
    // The launcher and mod folders are given on Z: and the Apps folder on C:, so both drive
    // letters occur in one settings file.
    dir.write(roaming + "/ReloadedII.json",
              nlohmann::json{
                  {"LauncherPath", on_z(reloaded / "Reloaded-II.exe")},
                  {"ModConfigDirectory", on_z(reloaded / "Mods")},
                  {"ApplicationConfigDirectory", R"(C:\users\steamuser\AppData\Roaming\Reloaded-Mod-Loader-II\Apps)"}}
                  .dump());
    std::filesystem::create_directories(dir / sd_card / "steamapps/compatdata/881020/pfx/drive_c");
    // The relative target is resolved from dosdevices, so c: leads to pfx/drive_c beside it.
    std::filesystem::create_directory_symlink("../drive_c",
                                              dir / sd_card / "steamapps/compatdata/881020/pfx/dosdevices/c:");
    dir.write(roaming + "/Apps/granblue_fantasy_relink.exe/AppConfig.json",
              nlohmann::json{{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", on_z(game_exe)}}.dump());
    const std::filesystem::path exe = mod / std::filesystem::path(VANTRELL_EXE_PATH).filename();
    // The program is copied into the mod folder and started there, the folder whose tables and
    // settings are checked afterwards.
    std::filesystem::copy_file(VANTRELL_EXE_PATH, exe);

    // No APPDATA on Linux: everything is found from the home folder.
    const test::ChildRun run = test::run_child(
        exe, {"--apply"}, {{"HOME", utf8(home)}, {"APPDATA", ""}, {"XDG_DATA_HOME", ""}, {"PATH", "/usr/bin:/bin"}});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // The test wrote no picker_settings.json and passes no picks, so these tables come from the
    // program's own default selection.
    EXPECT_EQ(test::read_table_set(table_dir(mod)),
              test::expected_tables({.placed = {{test::WAR_ELEMENTAL_PLUS, 15}}}));
    // value() throws when the settings file was not written, which fails the test here.
    const nlohmann::json saved = nlohmann::json::parse(test::file_content(mod / "picker_settings.json").value());
    // The saved path may be spelled differently, for instance through the z: link; resolving links
    // on both sides compares the files meant and not the spelling.
    EXPECT_EQ(std::filesystem::weakly_canonical(platform::path_from_utf8(saved.at("game_path").get<std::string>())),
              std::filesystem::weakly_canonical(game_exe));
    EXPECT_EQ(std::filesystem::weakly_canonical(platform::path_from_utf8(saved.at("reloaded_path").get<std::string>())),
              std::filesystem::weakly_canonical(reloaded / "Reloaded-II.exe"));
}

}  // namespace
}  // namespace vantrell

#endif
