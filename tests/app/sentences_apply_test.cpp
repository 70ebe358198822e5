/*
 * Checks the sentences Vantrell shows or logs after an apply, a launch of Reloaded-II, or a table
 * swap that was cut off. The tests build result values by hand, pass them to the sentence
 * functions and compare the words, mostly as tables of cases run by one loop. One test instead
 * creates files in a temporary folder and passes what start_reloaded really returns to
 * launch_status. Whole sentences are compared where the wording is fixed, and fragments where the
 * operating system supplies part of it or the line is long. Each test builds its own values, so
 * they can run in any order.
 */
#include "app/words.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vantrell {
namespace {

// The and_run flag matters for the WriteTables cause here: with false the sentence ends in the
// question about a running game or read-only folder, with true it stops after the cause. The
// unreadable-tables sentence must be the same for both callers.
TEST(ApplyFailureStatus, TextsByCauseAndCaller) {
    struct Case {
        ApplyError error;
        bool and_run;
        const char* expected;
    };
    // The second member, the cause text, stays empty because the explanation comes from the nested
    // refusal: its GameDataError holds the failure and the folder that the sentence quotes.
    const ApplyError no_index{
        ApplyError::Kind::ReadTables,
        {},
        ApplyRefusal{
            ApplyRefusal::Kind::TablesUnreadable, {}, GameDataError{GameDataFailure::IndexMissing, "C:/Games/GBFR"}}};
    const ApplyError no_picks{ApplyError::Kind::Refused, {}, ApplyRefusal{ApplyRefusal::Kind::NoPicks}};
    const char* const no_index_status =
        "Could not read the game's tables: There is no data.i beside the game's executable in \"C:/Games/GBFR\" "
        "as set in the paths section: check the game path there.";
    // The SaveSettings row has to open with "Applied", because at that point the game already gets
    // the picks and only the saved selection is lost. Wording it as a failed apply would mislead
    // the player.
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
    // Of these rows only StartFailed carries an error code; its message goes between the colon and
    // the closing advice. The others are told apart by the outcome alone.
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
        // These rows have no name, so the outcome's number is printed to show which one failed.
        EXPECT_EQ(launch_status(result), expected) << static_cast<int>(result.outcome);
    }
}

// The operating system's own message sits inside the sentence, without a full stop of its own
// (Windows ends its messages with one).
TEST(LaunchStatus, AReloadedIIPathThatCannotBeStartedGivesTheOperatingSystemsMessage) {
    // The folder has to outlive the loop, since the game file and both launcher paths lie inside
    // it.
    test::TempDir dir;
    const std::string game = platform::path_to_utf8(dir.write("Games/granblue_fantasy_relink.exe", "MZ"));
    // Two ways for a path to exist without being a program: a folder, and a text file that merely
    // ends in .exe. The list is evaluated from left to right, so the folder is made before the
    // file is written into it.
    const std::string not_programs[] = {platform::path_to_utf8(dir.make_dir("Reloaded-II")),
                                        platform::path_to_utf8(dir.write("Reloaded-II/notes.exe", "just text"))};
    for (const auto& reloaded : not_programs) {
        const std::string text = launch_status(start_reloaded({reloaded, game, dir.path()}, {}));
        const std::string prefix = "Applied, but couldn't start Reloaded-II: ";
        const std::string suffix = ". Launch it yourself.";
        // The comparison is strict so that at least one character of the system's message stands
        // between the two fixed parts. They are 41 and 21 characters long, so the text needs 63 or
        // more. It also protects the unsigned subtractions below, which would wrap around on a
        // shorter text; being an ASSERT, it leaves the test before they run.
        ASSERT_GT(text.size(), prefix.size() + suffix.size()) << text;
        EXPECT_EQ(text.substr(0, prefix.size()), prefix) << text;
        EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix) << text;
        // Looks at the last character of the system's message, just before the suffix. With
        // "Permission denied" the text is 79 characters long, so the index is 79 - 21 - 1 = 57,
        // the final "d". A full stop there would give two in a row, as the suffix begins with one.
        EXPECT_NE(text[text.size() - suffix.size() - 1], '.') << text;
    }
}

// Several rows have more than one link missing, which fixes the order of the advice. A loader that
// is neither installed nor enabled is reported as not installed, and an unregistered game is
// reported before the two mods that are not enabled for it, because those steps are possible only
// after the earlier one.
TEST(ApplySentences, TheAppliedStatusNamesTheFirstMissingLink) {
    // Builds a status from the five facts the rows vary. The hooks mod is always installed, so it
    // can never be the missing link, and the registration members not named here keep their
    // defaults.
    const auto with = [](bool loader_installed, bool checked, RegistrationState state, bool vantrell, bool loader) {
        RequirementStatus status;
        status.required_mods = {{"gbfrelink.utility.manager", loader_installed}, {"reloaded.sharedlib.hooks", true}};
        status.registration = {
            .checked = checked, .state = state, .vantrell_enabled = vantrell, .loader_enabled = loader};
        return status;
    };
    using enum RegistrationState;
    // The first and last rows cover what is not known: a default status, and a NotRegistered state
    // with checked set to false. Neither may produce advice, since an unchecked registration says
    // nothing about the game.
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

// The text passed in must appear unchanged, with the punctuation around it supplied by the
// sentence: "Access is denied" has no full stop and gets one, and "vector::reserve" is put in
// parentheses.
TEST(ApplySentences, StatusLinesAndLogLines) {
    EXPECT_EQ(unsaved_selection_status("Access is denied"),
              "The selection could not be saved: Access is denied. Make sure the mod folder can be written to; until "
              "then Vantrell forgets these picks when it closes.");
    EXPECT_EQ(apply_stopped_status("vector::reserve"),
              "The apply stopped unexpectedly (vector::reserve). Apply again; if this keeps happening, show "
              "Vantrell.log from the mod folder to whoever helps you.");
    // Passing APPLIED_STATUS also ties that constant to the plain sentence applied_status gives
    // when every link is in place. The "x" in the next checks leaves just the caller's prefix to
    // compare.
    EXPECT_EQ(apply_log_line(ApplyCaller::ApplyButton, APPLIED_STATUS),
              "Apply Picks: Applied. Restart the game to use the new picks.");
    EXPECT_EQ(apply_log_line(ApplyCaller::ApplyAndRunButton, "x"), "Apply & Run Game: x");
    EXPECT_EQ(apply_log_line(ApplyCaller::Headless, "x"), "--apply: x");
    EXPECT_EQ(exit_status_line(1), "Exit status 1");
}

// What a start (or the next swap) found of an apply or a removal cut off: the run it was, what is
// in place, the record's fate and, where something is left undone, the folders and what to do.
TEST(SwapSentences, WhatARecoveryFoundSaysWhichRunItWasAndWhatIsLeftToDo) {
    using platform::CompanionState;
    using platform::Interruption;
    using platform::SetInPlace;
    using platform::SwapIntent;
    const std::error_code denied = std::make_error_code(std::errc::permission_denied);
    // Taken from the same platform function rather than written out, because the wording of a
    // system error differs between platforms.
    const std::string denied_text = platform::error_text(denied);
    // The defaults describe a recovery without a companion record or an error, so a row names
    // those only where they matter. The two folder paths are not set here; the stuck case adds
    // them itself.
    const auto found = [](Interruption interruption, SetInPlace set, SwapIntent intent,
                          CompanionState companion = CompanionState::None, std::error_code error = {}) {
        platform::SwapRecovery recovery;
        recovery.interruption = interruption;
        recovery.set = set;
        recovery.intent = intent;
        recovery.companion = companion;
        recovery.error = error;
        return recovery;
    };
    // The one case where the earlier tables are not back in place. It is kept outside the table
    // because its folders are needed three times: for the expected fragments, for the row itself,
    // and for the refused swap at the end.
    platform::SwapRecovery stuck =
        found(Interruption::PutBack, SetInPlace::AwaitingRecovery, SwapIntent::NewSet, CompanionState::Dropped, denied);
    stuck.unrestored = std::filesystem::path("mod") / "GBFR" / "data" / "system" / "table";
    stuck.waiting_in = std::filesystem::path("mod") / ".vantrell-swap" / "replaced";
    struct Case {
        const char* name;
        platform::SwapRecovery recovery;
        std::vector<std::string> said;  // each part of the line, in this order
        std::string not_said{};
    };
    // The interruption and the intent together choose the wording: AfterSwap with EmptySet is a
    // finished removal, BeforeSwap with EmptySet an undone one, and an Unknown intent has to name
    // both possibilities. The last row has no interruption but does have an error, and must still
    // give a line, unlike the default recovery in the first row.
    const Case cases[] = {
        {"nothing cut off", {}, {}},
        {"removal finished",
         found(Interruption::AfterSwap, SetInPlace::New, SwapIntent::EmptySet, CompanionState::InPlace),
         {"An earlier removal of Vantrell's tables", "the removal was finished, and the game uses its own tables."},
         "apply"},
        {"removal undone",
         found(Interruption::BeforeSwap, SetInPlace::Old, SwapIntent::EmptySet, CompanionState::Dropped),
         {"An earlier removal", "they are still in place, all eight unchanged", "remove them again"}},
        {"removal finished, its record waits",
         found(Interruption::AfterSwap, SetInPlace::New, SwapIntent::EmptySet, CompanionState::NotPlaced, denied),
         {"the removal was finished", denied_text, "does not put the tables back"}},
        {"apply finished, its record lost",
         found(Interruption::AfterSwap, SetInPlace::New, SwapIntent::NewSet, CompanionState::Lost, denied),
         {"An earlier apply", "they stay, whole.", "lost", "apply again."}},
        {"no journal",
         found(Interruption::BeforeSwap, SetInPlace::Old, SwapIntent::Unknown),
         {"An earlier apply or removal"}},
        {"old set not put back",
         stuck,
         {"An earlier apply", "could not be put back into \"" + platform::path_to_utf8(stuck.unrestored) + "\"",
          denied_text, "they wait in \"" + platform::path_to_utf8(stuck.waiting_in) + "\"",
          "make sure the mod folder can be written to"}},
        {"nothing decided",
         found(Interruption::None, SetInPlace::Old, SwapIntent::Unknown, CompanionState::None, denied),
         {".vantrell-swap could not be read or removed (" + denied_text + ")", "tries again"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = swap_recovery_line(c.recovery);
        // A row without expected parts demands an empty line, and any other row demands a line
        // with text in it.
        EXPECT_EQ(line.empty(), c.said.empty()) << line;
        std::size_t at = 0;
        for (const std::string& part : c.said) {
            // Each search starts where the previous part began, which enforces the order of the
            // parts while still allowing them to overlap.
            at = line.find(part, at);
            EXPECT_NE(at, std::string::npos) << "\"" << part << "\" in: " << line;
            // After a miss the position is npos, and every later search from there would fail as
            // well, so the loop stops at the first part that is really absent.
            if (at == std::string::npos) break;
        }
        // The guard is needed because searching for an empty string succeeds at position 0, which
        // would fail every row that forbids nothing.
        if (!c.not_said.empty()) {
            EXPECT_EQ(line.find(c.not_said), std::string::npos) << line;
        }
    }

    // An apply or a removal refused because that earlier swap is still stuck names the folders too.
    platform::SwapResult refused;
    refused.error = denied;
    refused.problem = platform::SwapProblem::Unrecovered;
    refused.set = SetInPlace::AwaitingRecovery;
    refused.earlier = stuck;
    // Both the apply and the removal wording get the same refused swap, since either action can be
    // blocked by the earlier one. The folders come from refused.earlier, not from the refused
    // swap's own members.
    for (const std::string& status :
         {table_swap_failure_status(refused, denied_text, false), removal_failure_status(refused, denied_text)}) {
        EXPECT_NE(status.find(platform::path_to_utf8(stuck.unrestored)), std::string::npos) << status;
        EXPECT_NE(status.find(platform::path_to_utf8(stuck.waiting_in)), std::string::npos) << status;
        // The first letter is left out so that the check accepts both "Make sure" at the start of
        // a sentence and "make sure" within one.
        EXPECT_NE(status.find("ake sure the mod folder can be written to"), std::string::npos) << status;
    }
}

}  // namespace
}  // namespace vantrell
