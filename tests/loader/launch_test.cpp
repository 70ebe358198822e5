#include "loader/launch.h"
#include "fixtures/recorded_args.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

std::string utf8(const std::filesystem::path& path) { return platform::path_to_utf8(path); }

class Launch : public ::testing::Test {
protected:
    test::TempDir dir;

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
        EXPECT_EQ(start_reloaded(paths, {}), LaunchResult{LaunchOutcome::StartedWithGame}) << games[i];
        EXPECT_EQ(test::wait_for_recorded_args(reloaded), (std::vector<std::string>{"--launch", games[i]})) << games[i];
    }
}

TEST_F(Launch, WithoutAnExistingGameReloadedIIOnlyOpens) {
    const std::string games[] = {"", utf8(dir / "Games/missing.exe"), "relative/missing.exe"};
    for (std::size_t i = 0; i < std::size(games); ++i) {
        const auto reloaded = test::install_record_args(dir / ("R\xC3\xA9loaded " + std::to_string(i)), "Reloaded-II");
        const ModPaths paths{utf8(reloaded), games[i], dir.path()};
        EXPECT_EQ(start_reloaded(paths, {}), LaunchResult{LaunchOutcome::StartedAlone}) << games[i];
        EXPECT_EQ(test::wait_for_recorded_args(reloaded), std::vector<std::string>{}) << games[i];
    }
}

TEST_F(Launch, NoUsableReloadedIIPathStartsNothing) {
    const std::string game = make_game("Games/granblue_fantasy_relink.exe");
    for (const std::string& reloaded : {std::string(), utf8(dir / "Reloaded-II/Reloaded-II.exe")}) {
        EXPECT_EQ(start_reloaded({reloaded, game, dir.path()}, {}), LaunchResult{LaunchOutcome::NoReloadedPath})
            << reloaded;
    }
}

TEST_F(Launch, AReloadedIIPathThatCannotBeStartedGivesTheOperatingSystemsMessage) {
    const std::string game = make_game("Games/granblue_fantasy_relink.exe");
    const std::string not_programs[] = {utf8(dir.make_dir("Reloaded-II")),
                                        utf8(dir.write("Reloaded-II/notes.exe", "just text"))};
    for (const auto& reloaded : not_programs) {
        const LaunchResult result = start_reloaded({reloaded, game, dir.path()}, {});
        EXPECT_EQ(result.outcome, LaunchOutcome::StartFailed) << reloaded;
        EXPECT_TRUE(result.error) << reloaded;
        EXPECT_FALSE(platform::error_text(result.error).empty()) << reloaded;
    }
#ifndef _WIN32
    EXPECT_EQ(platform::error_text(start_reloaded({utf8(dir / "Reloaded-II"), game, dir.path()}, {}).error),
              "Permission denied");
#endif
}

}  // namespace
}  // namespace vantrell
