/*
 * Checks how detect_paths picks a loader program and a game program from the settings file, the
 * registered applications and a list of fallback paths. A test writes files into a throwaway
 * roaming folder through LoaderHome, turns that folder into a DiscoverySources value and compares
 * the paths that come back. The files have to be in place before the call, because the search
 * reads the disk at that moment. The last two tests look at the sources themselves: where the
 * process environment puts the roaming folder and the fallbacks, and which settings path follows
 * from it.
 */
#include "discovery_fixture.h"
#include "loader/mod_paths.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

using nlohmann::json;

class Discovery : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each TEST_F, so files written by one test are not
    // seen by the next.
    test::LoaderHome home;

    // A null launcher leaves LauncherPath out of the settings instead of writing a JSON null. The
    // default names a file that need not exist, since the launcher path is taken without a look at
    // the disk.
    json config_with_apps(json launcher = "C:\\Nowhere\\Reloaded-II.exe") const {
        json config = {{"ApplicationConfigDirectory", home.applications()}};
        if (!launcher.is_null()) config["LauncherPath"] = launcher;
        return config;
    }
};

TEST_F(Discovery, WithoutAppdataOnlyTheFallbacksAreTriedInOrder) {
    struct Case {
        // Each letter is a drive whose fallback file gets created.
        const char* existing;
        char expected;  // 0 = none
    };
    // The sources list F, C, D in that order. "CD" creates C and D but not F, so C is the first
    // that exists and wins over D; "FD" gives F. With no letter nothing exists and the path stays
    // empty.
    const Case cases[] = {{"", 0}, {"D", 'D'}, {"CD", 'C'}, {"FCD", 'F'}, {"FD", 'F'}};
    for (const auto& c : cases) {
        // A new folder per case keeps the existing files to exactly the letters given. In a shared
        // one, "FD" would also run with the C file left by "CD".
        test::LoaderHome fresh;
        for (const char* drive = c.existing; *drive; ++drive) fresh.create_fallback(*drive);
        const auto found = detect_paths(fresh.sources_without_appdata());
        EXPECT_EQ(found.reloaded_path, c.expected ? fresh.fallback(c.expected) : "") << c.existing;
        EXPECT_EQ(found.game_path, "") << c.existing;
    }
}

TEST_F(Discovery, LauncherPathIsTakenAsWrittenAndStopsTheFallbacks) {
    // This fallback exists while the launcher below does not, so a check for the launcher's
    // existence would show up as F in the result.
    home.create_fallback('F');
    const std::string launcher = "E:\\Does Not\\Exist\\Reloaded-II.exe";
    // Two byte-order marks stand before the object, and the settings must still be read.
    home.write_loader_config_text("\xEF\xBB\xBF\xEF\xBB\xBF" + json{{"LauncherPath", launcher}}.dump());
    EXPECT_EQ(detect_paths(home.sources()).reloaded_path, launcher);
}

TEST_F(Discovery, AnUnusableLauncherPathFallsBackInOrder) {
    home.create_fallback('C');
    home.create_fallback('D');
    // Each text lacks a usable LauncherPath in its own way: absent, empty, a number, a key in the
    // wrong case, an object wrapped in an array, broken JSON, and a byte that is not UTF-8. F is
    // not created, so C is the first fallback found.
    const std::string configs[] = {
        json{{"ApplicationConfigDirectory", home.applications()}}.dump(),
        json{{"LauncherPath", ""}}.dump(),
        json{{"LauncherPath", 42}}.dump(),
        json{{"launcherpath", "C:\\wrong case.exe"}}.dump(),
        json::array({json{{"LauncherPath", "C:\\in an array.exe"}}}).dump(),
        "{ not json",
        "{\"LauncherPath\": \"Gr\xFCn.exe\"}",  // not UTF-8
    };
    for (const auto& config : configs) {
        home.write_loader_config_text(config);
        EXPECT_EQ(detect_paths(home.sources()).reloaded_path, home.fallback('C')) << config;
    }
}

TEST_F(Discovery, MissingLoaderConfigFallsBack) {
    home.create_fallback('D');
    // Unlike a search without appdata, the roaming folder is named here, but no settings file lies
    // under it.
    const auto found = detect_paths(home.sources());
    EXPECT_EQ(found.reloaded_path, home.fallback('D'));
    EXPECT_EQ(found.game_path, "");
}

TEST_F(Discovery, TheGameIsTheApplicationThatMentionsGranblueInAnyCase) {
    struct Case {
        const char* name;
        json app_config;
        std::string expected_game;
    };
    const std::string location =
        "D:\\SteamLibrary\\steamapps\\common\\Granblue Fantasy Relink\\granblue_fantasy_relink.exe";
    // Either the id or the location may hold the word, but the result is the location alone, so a
    // matching id with a missing or numeric location gives an empty path. "Granblu" lacks the last
    // letter and "gran blue" has a space inside, so neither matches. The Cyrillic folder must come
    // back byte for byte, with only the comparison ignoring case.
    const Case cases[] = {
        {"id in capitals",
         {{"AppId", "GRANBLUE_FANTASY_RELINK.EXE"}, {"AppLocation", "D:\\G\\game.exe"}},
         "D:\\G\\game.exe"},
        {"id as the game names it", {{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", location}}, location},
        {"location only", {{"AppId", "relink.exe"}, {"AppLocation", location}}, location},
        {"location in capitals", {{"AppId", "x"}, {"AppLocation", "E:\\GRANBLUE\\X.EXE"}}, "E:\\GRANBLUE\\X.EXE"},
        {"location under a non-ASCII folder",
         {{"AppId", "x"}, {"AppLocation", "E:\\\xD0\x98\xD0\x93\xD0\xA0\xD0\xAB\\GranBlue\\x.exe"}},
         "E:\\\xD0\x98\xD0\x93\xD0\xA0\xD0\xAB\\GranBlue\\x.exe"},
        {"matching id without a location", {{"AppId", "granblue_fantasy_relink.exe"}}, ""},
        {"location not a string", {{"AppId", "granblue"}, {"AppLocation", 7}}, ""},
        {"no match", {{"AppId", "p5r.exe"}, {"AppLocation", "C:\\Games\\Granblu\\p5r.exe"}}, ""},
        {"word split by a space", {{"AppId", "gran blue"}, {"AppLocation", "C:\\gran blue.exe"}}, ""},
    };
    for (const auto& c : cases) {
        test::LoaderHome fresh;
        fresh.write_loader_config(
            json{{"LauncherPath", "R.exe"}, {"ApplicationConfigDirectory", fresh.applications()}});
        fresh.add_application("app", c.app_config);
        const auto found = detect_paths(fresh.sources());
        EXPECT_EQ(found.game_path, c.expected_game) << c.name;
        EXPECT_EQ(found.reloaded_path, "R.exe") << c.name;
    }
}

TEST_F(Discovery, TheFirstMatchInEnumerationOrderWinsEvenWithoutALocation) {
    home.write_loader_config(config_with_apps());
    home.add_application("game", {{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", "C:\\game.exe"}});
    // The demo matches by id but has no location. If it is listed first the result is empty, and
    // the search must not go on to the other matches.
    home.add_application("demo", {{"AppId", "granblue_fantasy_relink_endless_ragnarok_demo.exe"}});
    home.add_application(
        "beta", {{"AppId", "granblue_fantasy_relink_endless_ragnarok_beta_test.exe"}, {"AppLocation", "C:\\beta.exe"}});
    home.add_application("other", {{"AppId", "p5r.exe"}, {"AppLocation", "C:\\p5r.exe"}});

    // The file system decides the order; whatever it lists first among the matches is the game.
    const auto listed = platform::list_directory(platform::path_from_utf8(home.applications()));
    // The list is dereferenced below, so the test has to stop here if the folder could not be
    // read.
    ASSERT_TRUE(listed);
    std::string expected;
    for (const auto& entry : *listed) {
        const auto name = platform::path_to_utf8(entry.filename());
        if (name == "other") continue;
        // For a listing of other, demo, game, the first entry is passed over, demo sets an empty
        // path and the loop ends before game is seen.
        expected = name == "game" ? "C:\\game.exe" : name == "beta" ? "C:\\beta.exe" : "";
        break;
    }
    EXPECT_EQ(detect_paths(home.sources()).game_path, expected);
}

TEST_F(Discovery, UnreadableApplicationEntriesAreSkipped) {
    home.write_loader_config(config_with_apps());
    // Three of the four bad entries contain the search word, so a match on raw text would show: a
    // file where a folder belongs, JSON without its closing brace, and an array instead of an
    // object. The fourth is a folder without AppConfig.json.
    home.dir.write("Roaming/Reloaded-Mod-Loader-II/Apps/a plain file", "granblue");
    home.dir.make_dir("Roaming/Reloaded-Mod-Loader-II/Apps/no config");
    home.dir.write("Roaming/Reloaded-Mod-Loader-II/Apps/broken/AppConfig.json", "{\"AppId\": \"granblue\"");
    home.dir.write("Roaming/Reloaded-Mod-Loader-II/Apps/array/AppConfig.json", "[\"granblue\"]");
    home.add_application("game", {{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", "C:\\game.exe"}});
    EXPECT_EQ(detect_paths(home.sources()).game_path, "C:\\game.exe");
}

TEST_F(Discovery, TheGameIsKeptWhenTheLoaderComesFromAFallback) {
    home.create_fallback('D');
    // Null leaves LauncherPath out, so the loader must come from D while the application folder in
    // the same file still gives the game.
    home.write_loader_config(config_with_apps(nullptr));
    home.add_application("game", {{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", "C:\\game.exe"}});
    const auto found = detect_paths(home.sources());
    EXPECT_EQ(found.reloaded_path, home.fallback('D'));
    EXPECT_EQ(found.game_path, "C:\\game.exe");
}

TEST_F(Discovery, AnApplicationFolderThatCannotBeListedGivesNoGame) {
    // This application lies in the usual folder. A search that fell back to that folder when the
    // setting is empty or absent would find it and fail the test.
    home.add_application("game", {{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", "C:\\game.exe"}});
    for (const json& folder : {json(home.applications() + "-missing"), json(""), json()}) {
        json config = {{"LauncherPath", "R.exe"}};
        // The null case stands for a setting that is absent altogether.
        if (!folder.is_null()) config["ApplicationConfigDirectory"] = folder;
        home.write_loader_config(config);
        const auto found = detect_paths(home.sources());
        EXPECT_EQ(found.game_path, "") << folder;
        EXPECT_EQ(found.reloaded_path, "R.exe") << folder;
        EXPECT_EQ(found.settings_problem, std::nullopt) << folder;
    }
    // A folder that is not a text makes the whole file unreadable to Reloaded-II.
    home.write_loader_config({{"LauncherPath", "R.exe"}, {"ApplicationConfigDirectory", 5}});
    const auto found = detect_paths(home.sources());
    // The LauncherPath in this file is a valid text, yet it is not used either. No fallback was
    // created, so the path stays empty.
    EXPECT_EQ(found.reloaded_path, "");
    ASSERT_TRUE(found.settings_problem);
    EXPECT_EQ(found.settings_problem->fault, JsonFileFault::WrongMember);
    EXPECT_EQ(found.settings_problem->member, "ApplicationConfigDirectory");
    EXPECT_EQ(found.settings_problem->file, platform::path_to_utf8(*loader_config_path(home.sources())));
}

TEST(DiscoverySources, TheSystemSourcesAreAppdataAndTheFixedInstallPlaces) {
    // An optional, so an APPDATA that was not set at all can be put back as unset at the end.
    const auto saved = platform::environment_variable("APPDATA");
#ifdef _WIN32
    const std::string appdata = "C:\\Users\\J\xC3\xBCrgen\\AppData\\Roaming";
#else
    const std::string appdata = "/home/j\xC3\xBCrgen/.wine/drive_c/users/j\xC3\xBCrgen/AppData/Roaming";
#endif
    ASSERT_TRUE(platform::set_environment_variable("APPDATA", appdata));
    const auto sources = system_discovery_sources();
    EXPECT_EQ(sources.appdata, appdata);
#ifdef _WIN32
    EXPECT_EQ(sources.reloaded_fallbacks,
              (std::vector<std::string>{"F:\\Reloaded-II\\Reloaded-II.exe", "C:\\Reloaded-II\\Reloaded-II.exe",
                                        "D:\\Reloaded-II\\Reloaded-II.exe"}));
    EXPECT_EQ(sources.windows_programs, WindowsProgramStart::Direct);
#else
    // Where Reloaded-II's Linux setup installs it; Windows drive paths mean nothing here.
    const auto saved_home = platform::environment_variable("HOME");
    // A fixed home folder makes the expected fallback independent of the account that runs the
    // test.
    ASSERT_TRUE(platform::set_environment_variable("HOME", "/home/deck"));
    EXPECT_EQ(system_discovery_sources().reloaded_fallbacks,
              std::vector<std::string>{"/home/deck/Desktop/Reloaded-II - Granblue Fantasy Relink/Reloaded-II.exe"});
    EXPECT_EQ(sources.windows_programs, WindowsProgramStart::Protontricks);
    platform::set_environment_variable("HOME", saved_home);
#endif
    // Unset, empty or relative: no folder (a relative one would be looked up from wherever the
    // program was started).
    for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>(""),
                                                    std::optional<std::string>("AppData\\Roaming")}) {
        ASSERT_TRUE(platform::set_environment_variable("APPDATA", value));
        EXPECT_EQ(system_discovery_sources().appdata, std::nullopt) << value.value_or("(unset)");
    }
    platform::set_environment_variable("APPDATA", saved);
}

TEST(LoaderConfigPath, LiesUnderAppdata) {
    EXPECT_EQ(loader_config_path({std::nullopt, {}}), std::nullopt);
    // Only the path is built: "Roaming" is relative and need not exist. The rule against relative
    // folders belongs to system_discovery_sources.
    const auto path = loader_config_path({"Roaming", {}});
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, std::filesystem::path("Roaming") / "Reloaded-Mod-Loader-II" / "ReloadedII.json");
}

}  // namespace
}  // namespace vantrell
