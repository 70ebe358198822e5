#include "loader/launch.h"
#include "discovery_fixture.h"
#include "fixtures/recorded_args.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace vantrell {
namespace {

std::string utf8(const std::filesystem::path& path) { return platform::path_to_utf8(path); }

using nlohmann::json;

class Launch : public ::testing::Test {
protected:
    test::LoaderHome home;
    const test::TempDir& dir = home.dir;

    // Discovery without Reloaded-II's settings: nothing to hold the game path against.
    DiscoverySources no_settings() const { return home.sources_without_appdata(); }

    // Reloaded-II's settings with the game registered at `location` (as AppLocation).
    DiscoverySources registered(const json& location) const {
        home.write_loader_config(json{{"ApplicationConfigDirectory", home.applications()}});
        home.add_application("granblue_fantasy_relink.exe",
                             {{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", location}});
        return home.sources();
    }

    // A game executable whose path text is `relative` under the temporary folder.
    std::string make_game(std::string_view relative) const { return utf8(dir.write(relative, "MZ")); }

    // The path text of an existing folder with a backslash after it: a game path a user might
    // paste, which must still reach Reloaded-II as one argument ending in a backslash.
    std::string folder_with_trailing_backslash() const {
#ifdef _WIN32
        return utf8(dir.make_dir("Games/Granblue Fantasy Relink")) + "\\";
#else
        // On Linux a backslash is an ordinary file-name character.
        return make_game("Games/Granblue Fantasy Relink\\");
#endif
    }
};

TEST_F(Launch, TheGamePathArrivesAsExactlyOneArgumentAfterLaunch) {
    std::vector<std::string> games = {
        make_game("Games/Granblue Fantasy Relink/granblue_fantasy_relink.exe"),
        make_game("Games/no_spaces/granblue_fantasy_relink.exe"),
        make_game("Spiele/Gr\xC3\xBCn \xE6\x97\xA5\xE6\x9C\xAC/granblue_fantasy_relink.exe"),
        folder_with_trailing_backslash(),
    };
#ifndef _WIN32
    // Windows file names cannot hold quotes; elsewhere they can, and must survive too.
    games.push_back(make_game("Games/say \"relink\"/granblue_fantasy_relink.exe"));
#endif
    for (std::size_t i = 0; i < games.size(); ++i) {
        const auto reloaded = test::install_record_args(dir / ("Reloaded II " + std::to_string(i)), "Reloaded-II");
        const ModPaths paths{utf8(reloaded), games[i], dir.path()};
        EXPECT_EQ(start_reloaded(paths, no_settings()), LaunchResult{LaunchOutcome::StartedWithGame}) << games[i];
        EXPECT_EQ(test::wait_for_recorded_args(reloaded), (std::vector<std::string>{"--launch", games[i]})) << games[i];
    }
}

TEST_F(Launch, WithoutAnExistingGameReloadedIIOnlyOpens) {
    const std::string games[] = {"", utf8(dir / "Games/missing.exe"), "relative/missing.exe"};
    for (std::size_t i = 0; i < std::size(games); ++i) {
        const auto reloaded = test::install_record_args(dir / ("R\xC3\xA9loaded " + std::to_string(i)), "Reloaded-II");
        const ModPaths paths{utf8(reloaded), games[i], dir.path()};
        EXPECT_EQ(start_reloaded(paths, registered("C:\\Games\\granblue_fantasy_relink.exe")),
                  LaunchResult{LaunchOutcome::StartedAlone})
            << games[i];
        EXPECT_EQ(test::wait_for_recorded_args(reloaded), std::vector<std::string>{}) << games[i];
    }
}

TEST_F(Launch, NoUsableReloadedIIPathStartsNothing) {
    const std::string game = make_game("Games/granblue_fantasy_relink.exe");
    for (const std::string& reloaded : {std::string(), utf8(dir / "Reloaded-II/Reloaded-II.exe")}) {
        EXPECT_EQ(start_reloaded({reloaded, game, dir.path()}, no_settings()),
                  LaunchResult{LaunchOutcome::NoReloadedPath})
            << reloaded;
    }
}

TEST_F(Launch, AReloadedIIPathThatCannotBeStartedGivesTheOperatingSystemsMessage) {
    const std::string game = make_game("Games/granblue_fantasy_relink.exe");
    const std::string not_programs[] = {utf8(dir.make_dir("Reloaded-II")),
                                        utf8(dir.write("Reloaded-II/notes.exe", "just text"))};
    for (const auto& reloaded : not_programs) {
        const LaunchResult result = start_reloaded({reloaded, game, dir.path()}, no_settings());
        EXPECT_EQ(result.outcome, LaunchOutcome::StartFailed) << reloaded;
        EXPECT_TRUE(result.error) << reloaded;
        EXPECT_FALSE(platform::error_text(result.error).empty()) << reloaded;
    }
#ifndef _WIN32
    EXPECT_EQ(platform::error_text(start_reloaded({utf8(dir / "Reloaded-II"), game, dir.path()}, no_settings()).error),
              "Permission denied");
#endif
}

// Reloaded-II adds the game's own arguments only when the --launch path, made absolute, equals its
// AppLocation made absolute letter for letter; it must therefore get its own spelling.
TEST_F(Launch, ARegisteredGameIsLaunchedByReloadedIIsOwnSpellingOfItsPath) {
    const std::string game = make_game("Games/Granblue Fantasy Relink/granblue_fantasy_relink.exe");
    struct Case {
        const char* name;
        json location;         // AppLocation as Reloaded-II wrote it
        std::string expected;  // what Reloaded-II must receive, worked out by hand
    };
    dir.make_dir("Games/x");
    std::vector<Case> cases = {
        {"the same text", game, game},
        {"relative to the AppConfig.json folder",
         "../../../../Games/Granblue Fantasy Relink/granblue_fantasy_relink.exe",
         // Made absolute with the separators of the AppConfig.json folder, as this system writes it.
         utf8(dir / "Games" / "Granblue Fantasy Relink" / "granblue_fantasy_relink.exe")},
        {"with dot folders", utf8(dir.path()) + "/Games/./x/../Granblue Fantasy Relink/granblue_fantasy_relink.exe",
         utf8(dir.path()) + "/Games/./x/../Granblue Fantasy Relink/granblue_fantasy_relink.exe"},
    };
#ifdef _WIN32
    // Windows compares names without regard to case; Reloaded-II does not.
    std::string upper = game;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    cases.push_back({"in capitals", upper, upper});
#else
    // Another spelling of the same file: a link to its folder.
    std::filesystem::create_directory_symlink(dir / "Games/Granblue Fantasy Relink", dir / "Relink");
    cases.push_back({"through a link", utf8(dir / "Relink/granblue_fantasy_relink.exe"),
                     utf8(dir / "Relink/granblue_fantasy_relink.exe")});
#endif
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto reloaded = test::install_record_args(dir / ("Reloaded " + std::to_string(i)), "Reloaded-II");
        const DiscoverySources sources = registered(cases[i].location);
        EXPECT_EQ(start_reloaded({utf8(reloaded), game, dir.path()}, sources),
                  LaunchResult{LaunchOutcome::StartedWithGame})
            << cases[i].name;
        EXPECT_EQ(test::wait_for_recorded_args(reloaded), (std::vector<std::string>{"--launch", cases[i].expected}))
            << cases[i].name;
    }
}

// A game Reloaded-II does not know would start without mods: Reloaded-II only opens, and the
// status asks to add the game there.
TEST_F(Launch, AGameReloadedIIDoesNotKnowIsNotLaunched) {
    const std::string game = make_game("Games/Relink/granblue_fantasy_relink.exe");
    const std::string other = make_game("Other/Relink/granblue_fantasy_relink.exe");
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no application at all",
         [&] {
             home.write_loader_config(json{{"ApplicationConfigDirectory", home.applications()}});
         }},
        {"an application for another copy", [&] { (void)registered(other); }},
        {"an application whose program is gone",
         [&] { (void)registered(utf8(dir / "Gone/granblue_fantasy_relink.exe")); }},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        cases[i].arrange();
        const auto reloaded = test::install_record_args(dir / ("Unknown " + std::to_string(i)), "Reloaded-II");
        EXPECT_EQ(start_reloaded({utf8(reloaded), game, dir.path()}, home.sources()),
                  LaunchResult{LaunchOutcome::StartedUnregistered})
            << cases[i].name;
        EXPECT_EQ(test::wait_for_recorded_args(reloaded), std::vector<std::string>{}) << cases[i].name;
        std::filesystem::remove_all(dir / "Roaming");
    }
}

}  // namespace
}  // namespace vantrell
