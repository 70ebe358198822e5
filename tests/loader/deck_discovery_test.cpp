// Discovery on a Steam Deck or Linux desktop: Steam under the home folder, the game on an SD
// card library, Reloaded-II installed by its Linux setup into a Proton prefix, and the Windows
// paths it writes there.
#ifndef _WIN32

#include "fixtures/recorded_args.h"
#include "fixtures/temp_dir.h"
#include "loader/launch.h"
#include "loader/loader_config.h"
#include "loader/mod_paths.h"
#include "loader/reloaded_setup.h"
#include "loader/requirements.h"
#include "platform/platform.h"
#include "steam_fixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace vantrell {
namespace {

using nlohmann::json;

// How Wine names a path of this system through Z:, the whole file system.
std::string on_z(const std::filesystem::path& path) {
    // Expects an absolute path: /home/deck becomes Z:\home\deck.
    std::string text = "Z:" + path.string();
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    return text;
}

// Reloaded-II's Mods folder as read from its settings.
std::optional<std::filesystem::path> mods_folder_of(const LoaderConfig& config) {
    const std::optional<ReloadedSetup> setup = read_reloaded_setup(config);
    // No settings and settings without a Mods folder both come back as nullopt.
    if (!setup || !setup->folders.mods) return std::nullopt;
    return setup->folders.mods->path;
}

// Changes ASCII letters only and does not depend on the locale; other bytes, such as those of
// UTF-8 characters, are kept.
std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Where Steam is, where Reloaded-II's settings are, and how its paths are written.
enum class SteamKind { Native, Flatpak };
// Game is the prefix Steam makes for the game itself; Shortcut is that of a program added to Steam
// by hand.
enum class Prefix { Game, Shortcut };
enum class GameWritten { OnZ, OnD };

struct DeckCase {
    const char* name;
    SteamKind steam;
    Prefix prefix;
    GameWritten game;
    bool mods_in_other_case;  // ModConfigDirectory spelled in another case than on disk
};

// Lays out a whole Deck in a temporary directory. Tests call install_steam first, then prefix_for
// and write_loader for the settings. The members initialise each other from top to bottom, so
// `dir` has to stay first and `home` ahead of the paths built on it.
class DeckTree : public ::testing::Test {
protected:
    test::TempDir dir;
    test::SteamTree steam{dir};
    std::filesystem::path home = dir.make_dir("home/deck");
    std::filesystem::path sd_card = dir.make_dir("run/media/mmcblk0p1");
    // Only a path at this point: the folder and its files appear when install_steam runs.
    std::filesystem::path reloaded_folder = home / "Desktop/Reloaded-II - Granblue Fantasy Relink";
    std::filesystem::path mods = reloaded_folder / "Mods";
    std::filesystem::path own_mod = mods / "gbfr.vantrell";
    // Empty until install_steam has run; app_location for Z: paths depends on it.
    std::string game_exe;

    // Gives a path relative to the temporary directory, which is what dir.write and the Steam
    // helpers are given here; `home` and the paths built on it already include that directory.
    static std::string rel(std::string_view under_home) { return "home/deck/" + std::string(under_home); }

    std::string steam_root(SteamKind kind) const {
        return kind == SteamKind::Native ? rel(".local/share/Steam")
                                         : rel(".var/app/com.valvesoftware.Steam/.local/share/Steam");
    }

    // Sets just the home folder and the way Windows programs are started. The launch tests add the
    // search path and the Flatpak installations themselves.
    DiscoverySources sources() const {
        DiscoverySources s;
        s.home = platform::path_to_utf8(home);
        s.windows_programs = WindowsProgramStart::Protontricks;
        return s;
    }

    // Steam with its own library and the SD card's, the game on the SD card.
    void install_steam(SteamKind kind) {
        const std::string root = steam_root(kind);
        // Steam's own library lists the card as a second one. The game lies only there, so a
        // search that does not follow the list would miss it.
        steam.write_library_list(root, {steam.folder(root), steam.folder("run/media/mmcblk0p1")});
        // Another game in Steam's own library, so finding some installed game is not enough.
        steam.write_manifest(root, "1245620", "ELDEN RING");
        game_exe = steam.install_game("run/media/mmcblk0p1", "Granblue Fantasy Relink");
        dir.write(std::string(root) + "/steamapps/common/ELDEN RING/eldenring.exe", "MZ");
        dir.write(rel("Desktop/Reloaded-II - Granblue Fantasy Relink/Reloaded-II.exe"), "MZ");
        dir.write(rel("Desktop/Reloaded-II - Granblue Fantasy Relink/Mods/gbfr.vantrell/ModConfig.json"),
                  json{{"ModId", "gbfr.vantrell"}}.dump());
        dir.write(rel("Desktop/Reloaded-II - Granblue Fantasy Relink/Mods/gbfrelink.utility.manager/ModConfig.json"),
                  json{{"ModId", "gbfrelink.utility.manager"}}.dump());
        // The one mod here that ships a game table, through the gem.tbl written below, which makes
        // it the conflict the requirements check has to report.
        dir.write(rel("Desktop/Reloaded-II - Granblue Fantasy Relink/Mods/other.tables/ModConfig.json"),
                  json{{"ModId", "other.tables"}, {"ModName", "Other Tables"}}.dump());
        dir.write(rel("Desktop/Reloaded-II - Granblue Fantasy Relink/Mods/other.tables/GBFR/data/system/table/gem.tbl"),
                  "table");
    }

    // A Proton prefix with Wine's drive links: C: its drive_c, D: the SD card, Z: the root.
    std::filesystem::path make_prefix(const std::string& compat_folder) const {
        const std::filesystem::path pfx = dir.make_dir(compat_folder + "/pfx");
        dir.make_dir(compat_folder + "/pfx/drive_c/users/steamuser");
        dir.make_dir(compat_folder + "/pfx/dosdevices");
        // The target is relative to the folder the link is in, so it leads from dosdevices to
        // pfx/drive_c. Creating a link that already exists throws, so a prefix can be made only
        // once per tree.
        std::filesystem::create_directory_symlink("../drive_c", pfx / "dosdevices/c:");
        std::filesystem::create_directory_symlink(sd_card, pfx / "dosdevices/d:");
        // With z: on the real root, the paths made by on_z lead back to files in the temporary
        // directory.
        std::filesystem::create_directory_symlink("/", pfx / "dosdevices/z:");
        return pfx;
    }

    // Reloaded-II's settings and the game's application in a prefix, as its Linux setup writes them.
    void write_loader(const std::filesystem::path& pfx, const DeckCase& c) const {
        const std::filesystem::path roaming = pfx / "drive_c/users/steamuser/AppData/Roaming/Reloaded-Mod-Loader-II";
        // Upper-cases the whole path, temporary directory included. On a case-sensitive file
        // system no such path exists, so the reader has to match each folder name regardless of
        // case.
        const std::string mods_text = c.mods_in_other_case ? upper(on_z(mods)) : on_z(mods);
        // The Apps folder is given through C: in every case, so AppConfig.json can be found only
        // by mapping C: to this prefix's drive_c.
        write_json(
            roaming / "ReloadedII.json",
            {{"LauncherPath", on_z(reloaded_folder / "Reloaded-II.exe")},
             {"ModConfigDirectory", mods_text},
             {"ApplicationConfigDirectory", R"(C:\users\steamuser\AppData\Roaming\Reloaded-Mod-Loader-II\Apps)"}});
        // The mods are all enabled, the conflicting one included.
        write_json(roaming / "Apps/granblue_fantasy_relink.exe/AppConfig.json",
                   {{"AppId", "granblue_fantasy_relink.exe"},
                    {"AppLocation", app_location(c.game)},
                    {"EnabledMods", {"gbfrelink.utility.manager", "gbfr.vantrell", "other.tables"}}});
    }

    // Both spellings mean the same file: D: is the link to the SD card, and the rest of that path
    // is where install_steam put the game. Changing the game's folder name there means changing it
    // here too.
    std::string app_location(GameWritten written) const {
        if (written == GameWritten::OnZ) return on_z(platform::path_from_utf8(game_exe));
        return R"(D:\steamapps\common\Granblue Fantasy Relink\granblue_fantasy_relink.exe)";
    }

    static void write_json(const std::filesystem::path& file, const json& value) {
        // An output stream does not create missing folders, it just fails to open.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read at once.
        std::ofstream(file, std::ios::binary) << value.dump(2);
    }

    std::filesystem::path prefix_for(const DeckCase& c) const {
        // A game's prefix is in the library the game is in; a shortcut's in Steam's own.
        if (c.prefix == Prefix::Game) return make_prefix("run/media/mmcblk0p1/steamapps/compatdata/881020");
        // This id is above 2147483647 and does not fit a signed 32-bit integer, so code that
        // parsed it as an int would lose this prefix.
        return make_prefix(steam_root(c.steam) + "/steamapps/compatdata/3141592653");
    }
};

TEST_F(DeckTree, FindsTheGameReloadedIIAndItsModsThroughThePrefix) {
    const DeckCase cases[] = {
        {"native Steam, game's prefix, Z: paths", SteamKind::Native, Prefix::Game, GameWritten::OnZ, false},
        {"Flatpak Steam", SteamKind::Flatpak, Prefix::Game, GameWritten::OnZ, false},
        {"non-Steam shortcut's prefix", SteamKind::Native, Prefix::Shortcut, GameWritten::OnZ, false},
        {"game through the D: link", SteamKind::Native, Prefix::Game, GameWritten::OnD, false},
        {"Mods folder in another case", SteamKind::Flatpak, Prefix::Shortcut, GameWritten::OnD, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one temporary directory. Settings left by an earlier case could be found
        // in place of the current ones, and making the same prefix again would fail on its links.
        std::filesystem::remove_all(dir / "home");
        std::filesystem::remove_all(dir / "run");
        // The fixture made these two only once, when it was constructed, so they have to be put
        // back after the removal.
        dir.make_dir("home/deck");
        dir.make_dir("run/media/mmcblk0p1");
        // Comes before write_loader, which needs game_exe for the paths through Z:.
        install_steam(c.steam);
        const std::filesystem::path pfx = prefix_for(c);
        write_loader(pfx, c);

        const DetectedPaths found = detect_paths(sources(), own_mod);
        ASSERT_TRUE(found.loader_config);
        EXPECT_EQ(found.loader_config->place,
                  c.prefix == Prefix::Game ? LoaderConfigPlace::GamePrefix : LoaderConfigPlace::OtherPrefix);
        // The id is the name of the prefix's folder under compatdata, kept as text.
        EXPECT_EQ(found.loader_config->app_id, c.prefix == Prefix::Game ? "881020" : "3141592653");
        EXPECT_EQ(platform::path_from_utf8(found.reloaded_path), reloaded_folder / "Reloaded-II.exe");
        // Both sides are resolved first, since a path through a drive link can be spelled
        // differently and still be the same file.
        EXPECT_EQ(platform::resolved_path(platform::path_from_utf8(found.game_path)),
                  platform::resolved_path(platform::path_from_utf8(game_exe)));
        // Steam knows the game as well, so this shows that the location in Reloaded-II's settings
        // comes first.
        EXPECT_EQ(found.game_source, PathSource::ReloadedII);

        const ModPaths paths{found.reloaded_path, found.game_path, own_mod};
        const RequirementStatus status = check_requirements(sources(), paths);
        EXPECT_TRUE(status.mods_folder_found);
        EXPECT_TRUE(status.all_installed);
        EXPECT_EQ(status.registration.state, RegistrationState::Registered);  // AppLocation read through the prefix
        // Three mods are enabled, but only other.tables brings a table; the manager and this mod
        // must not be listed.
        ASSERT_EQ(status.conflicts.mods.size(), 1u);
        EXPECT_EQ(status.conflicts.mods[0].mod_id, "other.tables");
        EXPECT_EQ(status.conflicts.mods[0].tables, std::vector<std::string>{"gem.tbl"});
    }
}

TEST_F(DeckTree, OfSeveralSettingsTheOneWhoseModsFolderHoldsThisModWins) {
    install_steam(SteamKind::Native);
    // An old Reloaded-II in the game's prefix with its own Mods folder, and the one in use,
    // added to Steam as a non-Steam game; a Wine prefix in the home folder has a third.
    const std::filesystem::path old_prefix = make_prefix("run/media/mmcblk0p1/steamapps/compatdata/881020");
    const std::filesystem::path old_mods = old_prefix / "drive_c/Reloaded-II/Mods";
    // The old Mods folder exists but is empty, so these settings are valid and lose only because
    // this mod is not in it.
    std::filesystem::create_directories(old_mods);
    write_json(
        old_prefix / "drive_c/users/steamuser/AppData/Roaming/Reloaded-Mod-Loader-II/ReloadedII.json",
        {{"LauncherPath", R"(C:\Reloaded-II\Reloaded-II.exe)"}, {"ModConfigDirectory", R"(C:\Reloaded-II\Mods)"}});
    // The name is used only in messages of the case loop, so it stays empty here.
    const DeckCase in_use{"", SteamKind::Native, Prefix::Shortcut, GameWritten::OnZ, false};
    write_loader(prefix_for(in_use), in_use);
    // The user folder is deck here and steamuser in the Proton prefixes.
    write_json(home / ".wine/drive_c/users/deck/AppData/Roaming/Reloaded-Mod-Loader-II/ReloadedII.json",
               {{"ModConfigDirectory", R"(C:\Mods)"}});

    const auto all = find_loader_configs(sources(), find_steam_libraries(steam_folders(sources())),
                                         find_game_in_steam(steam_folders(sources())));
    // The count is asserted first, because the lines below index into the list. Its order is the
    // order of preference when nothing else decides.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].place, LoaderConfigPlace::GamePrefix);
    EXPECT_EQ(all[1].place, LoaderConfigPlace::OtherPrefix);
    EXPECT_EQ(all[2].place, LoaderConfigPlace::WineHome);

    // The empty last argument means the player has browsed to nothing. The game's prefix comes
    // first in the list, yet the other one is chosen, because its Mods folder holds own_mod.
    const auto chosen = find_loader_config(sources(), own_mod, {});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->place, LoaderConfigPlace::OtherPrefix);
    EXPECT_EQ(chosen->app_id, "3141592653");
    // Without this mod in any of them, the game's prefix is preferred.
    EXPECT_EQ(find_loader_config(sources(), dir / "elsewhere/gbfr.vantrell", {})->place, LoaderConfigPlace::GamePrefix);
    // A ReloadedII.json the player browsed to beats them all, and its prefix's paths apply.
    const auto browsed = find_loader_config(
        sources(), {},
        platform::path_to_utf8(old_prefix / "drive_c/users/steamuser/AppData/Roaming/Reloaded-Mod-Loader-II"));
    ASSERT_TRUE(browsed);
    EXPECT_EQ(browsed->place, LoaderConfigPlace::Chosen);
    // The place is now Chosen, but the id is still taken from the prefix the file lies in.
    EXPECT_EQ(browsed->app_id, "881020");
    // The settings say C:\Reloaded-II\Mods, which has to end up in the old prefix's own drive_c.
    EXPECT_EQ(mods_folder_of(*browsed), old_mods);
}

TEST_F(DeckTree, WhatThePlayerBrowsedToLeadsToTheSettings) {
    // A Reloaded-II installed inside a Wine prefix of the player's own, and a portable one.
    const std::filesystem::path own_prefix = make_prefix("home/deck/Games/modding");
    const std::filesystem::path in_prefix = own_prefix / "drive_c/Reloaded-II/Reloaded-II.exe";
    // The settings are under users/deck, while make_prefix creates users/steamuser, so looking in
    // one fixed user folder would not find them.
    const std::filesystem::path settings =
        own_prefix / "drive_c/users/deck/AppData/Roaming/Reloaded-Mod-Loader-II/ReloadedII.json";
    write_json(settings, {{"ModConfigDirectory", R"(C:\Reloaded-II\Mods)"}});
    dir.write("home/deck/Games/modding/pfx/drive_c/Reloaded-II/Reloaded-II.exe", "MZ");
    const std::filesystem::path portable = dir.write("home/deck/Portable/Reloaded-II.exe", "MZ");
    // A portable copy keeps its settings beside the program, here with a relative Mods folder.
    write_json(home / "Portable/ReloadedII.json", {{"ModConfigDirectory", "Mods"}});
    // There are two valid settings files elsewhere in the home folder; neither may be returned for
    // this program.
    const std::filesystem::path lone = dir.write("home/deck/Lone/Reloaded-II.exe", "MZ");

    struct Case {
        const char* name;
        std::filesystem::path given;
        // Empty when no settings are to be found.
        std::optional<std::filesystem::path> file;
    };
    const Case cases[] = {
        {"the file", settings, settings},
        {"its folder", settings.parent_path(), settings},
        {"the program in a prefix", in_prefix, settings},
        {"a portable program", portable, home / "Portable/ReloadedII.json"},
        {"a program with no settings near it", lone, std::nullopt},
        {"a file that is not there", settings.parent_path() / "reloadedii.json.bak", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto config = chosen_loader_config(platform::path_to_utf8(c.given));
        // Stops unless both sides agree on whether there is a file, so past the next line both can
        // be dereferenced.
        ASSERT_EQ(config.has_value(), c.file.has_value()) << c.name;
        if (!config) continue;
        EXPECT_EQ(config->file, *c.file) << c.name;
        EXPECT_EQ(config->place, LoaderConfigPlace::Chosen) << c.name;
    }
    // In a prefix its C: is that prefix's drive_c.
    EXPECT_EQ(mods_folder_of(*chosen_loader_config(platform::path_to_utf8(in_prefix))),
              own_prefix / "drive_c/Reloaded-II/Mods");
}

// Protontricks: a stand-in protontricks-launch or flatpak on the search path records what it is
// given.
class ProtontricksLaunch : public DeckTree {
protected:
    // GoogleTest runs this before each test of the class, on a newly built tree. The game is
    // written through D:, so its text in the settings differs from game_exe.
    void SetUp() override {
        install_steam(SteamKind::Native);
        const DeckCase c{"", SteamKind::Native, Prefix::Game, GameWritten::OnD, false};
        write_loader(prefix_for(c), c);
    }
    ModPaths paths() const { return {platform::path_to_utf8(reloaded_folder / "Reloaded-II.exe"), game_exe, own_mod}; }
};

TEST_F(ProtontricksLaunch, StartsReloadedIIInTheGamesPrefixWithItsOwnAppLocation) {
    const std::string reloaded = platform::path_to_utf8(reloaded_folder / "Reloaded-II.exe");
    const std::string location = app_location(GameWritten::OnD);
    struct Case {
        const char* name;
        bool native;
        bool flatpak;
        LaunchRoute route;
        std::vector<std::string> expected;
    };
    // Serves both as an argument to flatpak and as the folder name that marks Protontricks as
    // installed.
    const std::string flatpak_app = "com.github.Matoking.protontricks";
    const Case cases[] = {
        {"native", true, false, LaunchRoute::Protontricks, {"--appid", "881020", reloaded, "--launch", location}},
        {"native preferred to the Flatpak",
         true,
         true,
         LaunchRoute::Protontricks,
         {"--appid", "881020", reloaded, "--launch", location}},
        {"Flatpak",
         false,
         true,
         LaunchRoute::ProtontricksFlatpak,
         {"run", "--command=protontricks-launch", flatpak_app, "--appid", "881020", reloaded, "--launch", location}},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round has folders of its own, so a program or a record from an earlier round cannot
        // be picked up.
        const std::filesystem::path bin = dir / ("bin" + std::to_string(round));
        const std::filesystem::path flatpaks = dir / ("flatpak" + std::to_string(round++));
        std::filesystem::create_directories(bin);
        std::filesystem::path native;
        std::filesystem::path flatpak;
        if (c.native) native = test::install_record_args(bin / "native", "protontricks-launch");
        if (c.flatpak) {
            flatpak = test::install_record_args(bin / "flatpak", "flatpak");
            // An app folder with this name in one of the installations is what counts as having
            // the Flatpak; no files are needed in it.
            std::filesystem::create_directories(flatpaks / "app" / flatpak_app);
        }
        DiscoverySources s = sources();
        // The search path starts with a folder that does not exist and an empty entry, from the
        // double colon. Both have to be passed over on the way to the real ones.
        s.program_search_path = platform::path_to_utf8(dir / "no such folder") +
                                "::" + platform::path_to_utf8(bin / "native") + ":" +
                                platform::path_to_utf8(bin / "flatpak");
        // The first installation does not exist, so the search has to go on to the second.
        s.flatpak_installations = {platform::path_to_utf8(dir / "empty flatpak"), platform::path_to_utf8(flatpaks)};

        const LaunchResult result = start_reloaded(paths(), s);
        EXPECT_EQ(result, (LaunchResult{LaunchOutcome::StartedWithGame, {}, c.route}));
        // The started program is a separate process and may write its record after start_reloaded
        // has returned, hence the wait. With both installed, the record read is the native one's.
        EXPECT_EQ(test::wait_for_recorded_args(c.native ? native : flatpak), c.expected);
    }
}

TEST_F(ProtontricksLaunch, WithoutProtontricksNothingStarts) {
    const std::filesystem::path bin = dir.make_dir("bin");
    // flatpak alone, without Protontricks' Flatpak installed, does not do.
    const auto flatpak = test::install_record_args(bin, "flatpak");
    DiscoverySources s = sources();
    s.program_search_path = platform::path_to_utf8(bin);
    // This installation exists but has no app folder in it, unlike the one in the test above.
    s.flatpak_installations = {platform::path_to_utf8(dir.make_dir("flatpak"))};
    EXPECT_EQ(start_reloaded(paths(), s), LaunchResult{LaunchOutcome::NoProtontricks});
    // With no search path set at all the answer is the same as when nothing is found on it.
    s.program_search_path.reset();
    EXPECT_EQ(start_reloaded(paths(), s), LaunchResult{LaunchOutcome::NoProtontricks});
    EXPECT_FALSE(platform::entry_exists(bin / "recorded_args.json"));
}

}  // namespace
}  // namespace vantrell

#endif
