#include "app/words.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <system_error>

namespace vantrell {
namespace {

TEST(ApplyFailureStatus, TextsByCauseAndCaller) {
    struct Case {
        ApplyError error;
        bool and_run;
        const char* expected;
    };
    const ApplyError no_index{
        ApplyError::Kind::ReadTables,
        {},
        ApplyRefusal{
            ApplyRefusal::Kind::TablesUnreadable, {}, GameDataError{GameDataFailure::IndexMissing, "C:/Games/GBFR"}}};
    const ApplyError no_picks{ApplyError::Kind::Refused, {}, ApplyRefusal{ApplyRefusal::Kind::NoPicks}};
    const char* const no_index_status =
        "Could not read the game's tables: There is no data.i beside the game's executable in \"C:/Games/GBFR\". "
        "Check the game path in the paths section.";
    const Case cases[] = {
        {{ApplyError::Kind::WriteTables, "Access is denied"},
         false,
         "Could not write tables: Access is denied. Is the game running / folder read-only?"},
        {{ApplyError::Kind::WriteTables, "Access is denied"}, true, "Could not write tables: Access is denied"},
        {no_index, false, no_index_status},
        {no_index, true, no_index_status},
        {no_picks, false, "Nothing to apply: there is no pick. Add at least one sigil."},
        {{ApplyError::Kind::SaveSettings, "No space left on device"},
         false,
         "Applied, but the selection could not be saved: No space left on device. The game gets these picks, but "
         "Vantrell will start without them: make sure the mod folder can be written to, then apply again."},
    };
    for (const Case& c : cases) EXPECT_EQ(apply_failure_status(c.error, c.and_run), c.expected);
}

TEST(LaunchStatus, TextsByOutcome) {
    const std::pair<LaunchResult, std::string_view> cases[] = {
        {{LaunchOutcome::NoReloadedPath},
         "Picks applied & saved. Reloaded-II.exe not found - set its path below (Browse), or launch the game through "
         "Reloaded-II yourself."},
        {{LaunchOutcome::StartedWithGame}, "Applied & launching the game through Reloaded-II..."},
        {{LaunchOutcome::StartedAlone}, "Applied. Opened Reloaded-II - press Launch there."},
        {{LaunchOutcome::StartedUnregistered},
         "Applied. Opened Reloaded-II without starting the game, as Reloaded-II does not know it yet: add the game "
         "there first, then press Launch."},
        {{LaunchOutcome::StartFailed, std::make_error_code(std::errc::permission_denied)},
         "Applied, but couldn't start Reloaded-II: Permission denied. Launch it yourself."},
        {{LaunchOutcome::NoProtontricks},
         "Picks applied & saved. Protontricks is not installed, so start the game from Reloaded-II's desktop entry (on "
         "the Desktop or in the applications menu) and press Launch there."},
    };
    for (const auto& [result, expected] : cases) {
        EXPECT_EQ(launch_status(result), expected) << static_cast<int>(result.outcome);
    }
}

// The operating system's own message sits inside the sentence, without a full stop of its own
// (Windows ends its messages with one).
TEST(LaunchStatus, AReloadedIIPathThatCannotBeStartedGivesTheOperatingSystemsMessage) {
    test::TempDir dir;
    const std::string game = platform::path_to_utf8(dir.write("Games/granblue_fantasy_relink.exe", "MZ"));
    const std::string not_programs[] = {platform::path_to_utf8(dir.make_dir("Reloaded-II")),
                                        platform::path_to_utf8(dir.write("Reloaded-II/notes.exe", "just text"))};
    for (const auto& reloaded : not_programs) {
        const std::string text = launch_status(start_reloaded({reloaded, game, dir.path()}, {}));
        const std::string prefix = "Applied, but couldn't start Reloaded-II: ";
        const std::string suffix = ". Launch it yourself.";
        ASSERT_GT(text.size(), prefix.size() + suffix.size()) << text;
        EXPECT_EQ(text.substr(0, prefix.size()), prefix) << text;
        EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix) << text;
        EXPECT_NE(text[text.size() - suffix.size() - 1], '.') << text;
    }
}

TEST(ApplySentences, TheAppliedStatusNamesTheFirstMissingLink) {
    const auto with = [](bool loader_installed, bool checked, RegistrationState state, bool vantrell, bool loader) {
        RequirementStatus status;
        status.required_mods = {{"gbfrelink.utility.manager", loader_installed}, {"reloaded.sharedlib.hooks", true}};
        status.registration = {
            .checked = checked, .state = state, .vantrell_enabled = vantrell, .loader_enabled = loader};
        return status;
    };
    using enum RegistrationState;
    const struct {
        const char* name;
        RequirementStatus status;
        std::string sentence;
    } cases[] = {
        {"nothing checked yet", RequirementStatus{}, "Applied. Restart the game to use the new picks."},
        {"every link in place", with(true, true, Registered, true, true),
         "Applied. Restart the game to use the new picks."},
        {"loader not installed", with(false, true, Registered, true, false),
         "Applied. Restart the game to use the new picks, but the loader mod gbfrelink.utility.manager is not "
         "installed in Reloaded-II: install it there."},
        {"game unknown to Reloaded-II", with(true, true, NotRegistered, false, false),
         "Applied. Restart the game to use the new picks, but Reloaded-II does not know the game yet: add the "
         "game's .exe there, then tick Vantrell and the loader mod in its mod list."},
        {"loader not enabled", with(true, true, Registered, true, false),
         "Applied. Restart the game to use the new picks, but the loader mod is not enabled for the game in "
         "Reloaded-II: tick it in the game's mod list there."},
        {"Vantrell not enabled", with(true, true, Registered, false, true),
         "Applied. Restart the game to use the new picks, but Vantrell is not enabled for the game in Reloaded-II: "
         "tick it in the game's mod list there."},
        {"settings of Reloaded-II not read", with(true, false, NotRegistered, false, false),
         "Applied. Restart the game to use the new picks."},
    };
    for (const auto& c : cases) EXPECT_EQ(applied_status(c.status), c.sentence) << c.name;
}

TEST(ApplySentences, StatusLinesAndLogLines) {
    EXPECT_EQ(unsaved_selection_status("Access is denied"),
              "The selection could not be saved: Access is denied. Make sure the mod folder can be written to; until "
              "then Vantrell forgets these picks when it closes.");
    EXPECT_EQ(apply_stopped_status("vector::reserve"),
              "The apply stopped unexpectedly (vector::reserve). Apply again; if this keeps happening, show "
              "Vantrell.log from the mod folder to whoever helps you.");
    EXPECT_EQ(apply_log_line(ApplyCaller::ApplyButton, APPLIED_STATUS),
              "Apply Picks: Applied. Restart the game to use the new picks.");
    EXPECT_EQ(apply_log_line(ApplyCaller::ApplyAndRunButton, "x"), "Apply & Run Game: x");
    EXPECT_EQ(apply_log_line(ApplyCaller::Headless, "x"), "--apply: x");
    EXPECT_EQ(exit_status_line(1), "Exit status 1");
}

}  // namespace
}  // namespace vantrell
