/*
 * Checks what the player and the log are told about the game, the loader mod and Reloaded-II's
 * setup. Helpers build a RequirementStatus in which nothing is wrong, and the table rows change
 * the few fields they are about. That status then goes to requirement_findings for separate notes
 * and warnings, to requirements_summary for one overall line, or to requirements_log_lines, which
 * puts both together. The flags are set by hand and can contradict each other, so a row shows
 * which flag the wording follows.
 */
#include "app/words.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrell {
namespace {

// Short names keep the table below readable. Of the three tones, Warning is the one that must make
// has_warning true.
constexpr auto GOOD = FindingTone::Good;
constexpr auto NOTE = FindingTone::Note;
constexpr auto WARNING = FindingTone::Warning;

// Shared by the rows where Vantrell is not ticked. The rows for an unregistered game or a vanished
// program do not use it, because their own advice already includes ticking Vantrell.
const std::string TICK_VANTRELL =
    "Vantrell is not enabled for the game. In Reloaded-II, select Granblue Fantasy: Relink and tick Vantrell in its "
    "mod list.";

// A game that was found, with its version parsed from text. The path is the same one that
// registered() uses.
GameCheck game(std::string version) {
    return {.path = "D:\\Games\\granblue_fantasy_relink.exe", .found = true, .version = parse_version_number(version)};
}

// The default loader version 2.0.1 is the lowest that gives no warning. Pass std::nullopt for a
// loader that does not state its version.
RequirementStatus status(GameCheck game_check, std::optional<std::string> loader_version = "2.0.1",
                         TableConflicts conflicts = {}) {
    // Registration, mod folder and loader name stay at their defaults, which add no findings; that
    // is why the "all good" row expects just the game line.
    RequirementStatus s;
    // The loader comes first, so rows reach it as required_mods[0].
    s.required_mods = {{"gbfrelink.utility.manager", true}, {"reloaded.sharedlib.hooks", true}};
    s.mods_folder_found = true;
    // Set by hand, not worked out from the list: a row that later marks a mod as missing leaves
    // this flag true.
    s.all_installed = true;
    s.loader_version = std::move(loader_version);
    s.game = std::move(game_check);
    s.conflicts = std::move(conflicts);
    return s;
}

// A status with the game registered in Reloaded-II and both mods enabled, changed by `change`.
template <typename Change>
RequirementStatus registered(Change change) {
    RequirementStatus s = status(game("2.0.3"));
    // The display name, used when the player is told what to tick; version warnings use the mod's
    // id instead.
    s.loader_name = "GBFR Utility Manager";
    // In order: whether Reloaded-II sees the folder, the folder Vantrell runs from, the Mods
    // folder, and the path of another copy that is loaded, empty if there is none.
    s.mod_folder = {ModFolderSight::Seen, "C:\\R2\\Mods\\Vantrell", "C:\\R2\\Mods", ""};
    s.registration = {true,
                      RegistrationState::Registered,
                      "C:\\R2\\Apps\\g\\AppConfig.json",
                      "D:\\Games\\granblue_fantasy_relink.exe",
                      true,
                      true};
    // Runs last, so a row can overwrite anything set above.
    change(s);
    return s;
}

struct Case {
    const char* name;
    RequirementStatus status;
    // Findings in the order they must appear. An empty text means that just the tone is checked,
    // as in the row for loader 2.0.0.
    std::vector<std::pair<FindingTone, std::string>> expected;
};

TEST(RequirementFindings, TextsAndTones) {
    // Found, but without a version. That gives a note and not a warning, since Vantrell may still
    // be able to read the tables.
    GameCheck unknown = game("2.0.3");
    unknown.version.reset();
    unknown.version_problem = GameVersionProblem::NoVersionResource;
    // Version 1.0.0 would bring the "older than 2.0.1" warning if the loader counted as installed.
    // Marking it as missing must silence that, because the summary line already reports a missing
    // loader.
    RequirementStatus loader_missing = status(game("2.0.3"), "1.0.0");
    loader_missing.required_mods[0].installed = false;

    // Any 2.0.x game passes, so 2.0.6 is good. An older 1.3.2 is told to update or use another
    // release, while 2.1.0 is offered just the other release. A loader passes from 2.0.1 upward,
    // so 2.1.0 is fine and 2.0.0 is not. For a mod that changes the same tables the tone follows
    // the winner: a warning if it beats Vantrell, a note if Vantrell wins or is not loaded. A mod
    // without a display name is shown by its id alone.
    const Case cases[] = {
        {"all good", status(game("2.0.3")), {{GOOD, "Game 2.0.3 found."}}},
        {"a later 2.0 game and loader", status(game("2.0.6"), "2.1.0"), {{GOOD, "Game 2.0.6 found."}}},
        {"game 1.3.2",
         status(game("1.3.2")),
         {{WARNING,
           "Game 1.3.2 found, but this Vantrell is made for 2.0.x: update the game, or use a Vantrell release made "
           "for 1.3.2."}}},
        {"game 2.1.0",
         status(game("2.1.0")),
         {{WARNING, "Game 2.1.0 found, but this Vantrell is made for 2.0.x: use a Vantrell release made for 2.1.0."}}},
        {"version unknown",
         status(unknown),
         {{NOTE,
           "Game found, but its version cannot be read (it has no version resource). Vantrell can still use it if it "
           "can read the game's tables; if it cannot, it says so on this page."}}},
        {"a folder as the game path",
         status(GameCheck{.path = "D:\\Games\\GBFR", .found = true, .folder = true}),
         {{WARNING,
           "The game path D:\\Games\\GBFR is a folder: choose the game's .exe inside the folder "
           "(granblue_fantasy_relink.exe) under \"Reloaded-II / game paths\"."}}},
        {"no game path",
         status(GameCheck{.search_problem = {SteamProblemKind::SteamNotFound}}),
         {{WARNING, "Game not found: set the game's .exe under \"Reloaded-II / game paths\". Steam was not found."}}},
        {"game path names nothing",
         status(GameCheck{.path = "E:\\gone\\game.exe"}),
         {{WARNING,
           "Game not found at E:\\gone\\game.exe: check the game's .exe under \"Reloaded-II / game paths\"."}}},
        {"loader older",
         status(game("2.0.3"), "1.3.0"),
         {{GOOD, "Game 2.0.3 found."},
          {WARNING,
           "Loader gbfrelink.utility.manager 1.3.0 is older than 2.0.1, the first that serves game 2.0.x: update it "
           "in Reloaded-II."}}},
        {"loader 2.0.0 is still older", status(game("2.0.3"), "2.0.0"), {{GOOD, "Game 2.0.3 found."}, {WARNING, ""}}},
        {"loader without a version",
         status(game("2.0.3"), std::nullopt),
         {{GOOD, "Game 2.0.3 found."},
          {NOTE,
           "The installed loader mod does not say which version it is. Game 2.0.x needs version 2.0.1 or later of "
           "it: if Reloaded-II shows an older one, update it there."}}},
        {"loader version not a number",
         status(game("2.0.3"), "latest"),
         {{GOOD, "Game 2.0.3 found."},
          {NOTE,
           "The installed loader mod gives its version as \"latest\", which is not a version number. Game 2.0.x "
           "needs version 2.0.1 or later of it: if Reloaded-II shows an older one, update it there."}}},
        {"loader not installed: the summary says so", loader_missing, {{GOOD, "Game 2.0.3 found."}}},
        {"a mod after Vantrell and one before",
         status(game("2.0.3"), "2.0.1",
                {.mods = {{"other.mod.id", "Some Other Mod", {"gem.tbl", "gacha_lot.tbl"}, ConflictWinner::Us},
                          {"second.mod", "", {"gem.tbl"}, ConflictWinner::Them}}}),
         {{GOOD, "Game 2.0.3 found."},
          {NOTE,
           "Some Other Mod (other.mod.id) also changes gem.tbl, gacha_lot.tbl, but loads before Vantrell: "
           "Vantrell's gem.tbl, gacha_lot.tbl win."},
          {WARNING,
           "second.mod loads after Vantrell: its gem.tbl wins. To give the game your picks, untick it for the game "
           "in Reloaded-II, or drag Vantrell below it in the game's mod list."}}},
        {"a conflicting mod while Vantrell is not loaded",
         status(game("2.0.3"), "2.0.1", {.mods = {{"x.mod", "X", {"gacha.tbl"}, ConflictWinner::NotLoaded}}}),
         {{GOOD, "Game 2.0.3 found."},
          {NOTE,
           "X (x.mod) changes gacha.tbl: while Vantrell is not enabled for the game, its copy is the one the game "
           "gets."}}},
        {"mods looked through in part",
         status(game("2.0.3"), "2.0.1", {.cut_short = true}),
         {{GOOD, "Game 2.0.3 found."},
          {NOTE,
           "The Mods folder or the list of enabled mods is very large: only part of it was looked through for other "
           "mods that change the same tables."}}},
        {"registered and enabled", registered([](RequirementStatus&) {}), {{GOOD, "Game 2.0.3 found."}}},
        {"mod folder outside the Mods folder",
         registered([](RequirementStatus& s) {
             // The empty last field says that no other copy is loaded, so the only advice is to
             // move the folder.
             s.mod_folder = {ModFolderSight::NotSeen, "C:\\Users\\p\\Downloads\\Vantrell", "C:\\R2\\Mods", ""};
         }),
         {{GOOD, "Game 2.0.3 found."},
          {WARNING,
           "Reloaded-II does not see this folder (C:\\Users\\p\\Downloads\\Vantrell): move the whole folder into "
           "Reloaded-II's Mods folder C:\\R2\\Mods, then start Vantrell from there."}}},
        {"mod folder outside, another copy loaded",
         registered([](RequirementStatus& s) {
             // With another copy loaded, moving is no longer the only way out: the text names that
             // copy and offers to start Vantrell from there.
             s.mod_folder = {ModFolderSight::NotSeen, "C:\\Users\\p\\Downloads\\Vantrell", "C:\\R2\\Mods",
                             "C:\\R2\\Mods\\Vantrell"};
         }),
         {{GOOD, "Game 2.0.3 found."},
          {WARNING,
           "Reloaded-II does not see this folder (C:\\Users\\p\\Downloads\\Vantrell) but loads another copy of "
           "Vantrell from C:\\R2\\Mods\\Vantrell: start Vantrell from there, or move this folder into Reloaded-II's "
           "Mods folder C:\\R2\\Mods in place of that copy."}}},
        {"Vantrell not enabled",
         registered([](RequirementStatus& s) { s.registration.vantrell_enabled = false; }),
         {{GOOD, "Game 2.0.3 found."}, {WARNING, TICK_VANTRELL}}},
        {"loader installed but not enabled",
         registered([](RequirementStatus& s) { s.registration.loader_enabled = false; }),
         {{GOOD, "Game 2.0.3 found."},
          {WARNING,
           "The loader gbfrelink.utility.manager is installed but not enabled for the game. In Reloaded-II, select "
           "Granblue Fantasy: Relink and tick GBFR Utility Manager in its mod list."}}},
        {"loader missing and not enabled: the summary says it",
         registered([](RequirementStatus& s) {
             // Both loader problems are set at once, yet no loader finding is expected: telling
             // the player to tick a mod that is not installed would not help, and the summary
             // names it as missing.
             s.required_mods[0].installed = false;
             s.registration.loader_enabled = false;
         }),
         {{GOOD, "Game 2.0.3 found."}}},
        {"game not registered",
         registered([](RequirementStatus& s) {
             // Both enabled flags are false too, but one warning is enough, since a game that is
             // not registered has no mod list to tick anything in yet.
             s.registration = {true, RegistrationState::NotRegistered, "", "", false, false};
         }),
         {{GOOD, "Game 2.0.3 found."},
          {WARNING,
           "Reloaded-II does not know the game yet: in Reloaded-II, add granblue_fantasy_relink.exe as an "
           "application, then tick Vantrell in its mod list."}}},
        {"registered at a program that is gone",
         registered([](RequirementStatus& s) {
             // The enabled flags stay true here, so the single warning comes from the registration
             // state alone.
             s.registration.state = RegistrationState::ElsewhereMissing;
             s.registration.location = "E:\\Old\\granblue_fantasy_relink.exe";
         }),
         {{GOOD, "Game 2.0.3 found."},
          {WARNING,
           "Reloaded-II's application for the game names E:\\Old\\granblue_fantasy_relink.exe, which does not "
           "exist: in Reloaded-II, add the game's granblue_fantasy_relink.exe again and tick Vantrell in its mod "
           "list."}}},
        {"registered at another copy, Vantrell not enabled there",
         registered([](RequirementStatus& s) {
             // Unlike the vanished program, this registration names another copy of the game, so
             // the text gives both paths and lets the player choose which one to use.
             s.registration.state = RegistrationState::Elsewhere;
             s.registration.location = "E:\\Copy\\granblue_fantasy_relink.exe";
             // A wrong location does not hide the missing tick: both warnings are expected, the
             // location first.
             s.registration.vantrell_enabled = false;
         }),
         {{GOOD, "Game 2.0.3 found."},
          {WARNING,
           "Reloaded-II knows the game at E:\\Copy\\granblue_fantasy_relink.exe, not at "
           "D:\\Games\\granblue_fantasy_relink.exe: set the game's .exe under \"Reloaded-II / game paths\" to that "
           "path, or add this copy of the game in Reloaded-II."},
          {WARNING, TICK_VANTRELL}}},
    };
    for (const auto& c : cases) {
        const std::vector<Finding> findings = requirement_findings(c.status);
        // An assertion that ends the test, because the loop below uses one index for both lists
        // and would run past the end of the shorter one.
        ASSERT_EQ(findings.size(), c.expected.size()) << c.name;
        // Worked out from the expected tones, so has_warning is checked in each row without a
        // column of its own.
        bool warning = false;
        for (std::size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].tone, c.expected[i].first) << c.name << " #" << i;
            // Skips the text comparison where the row leaves the text empty; the tone above has
            // been checked already.
            if (!c.expected[i].second.empty()) {
                EXPECT_EQ(findings[i].text, c.expected[i].second) << c.name << " #" << i;
            }
            warning = warning || c.expected[i].first == WARNING;
        }
        EXPECT_EQ(has_warning(findings), warning) << c.name;
    }
}

TEST(RequirementsSummary, TextsAndTones) {
    // Unlike status(), this works out all_installed from the list, so the flag and the mods agree
    // in the rows built with it.
    const auto installed = [](std::vector<RequiredMod> mods) {
        RequirementStatus s;
        s.required_mods = std::move(mods);
        s.mods_folder_found = true;
        // Reads s.required_mods and not the parameter, whose contents have just been moved away.
        s.all_installed = std::all_of(s.required_mods.begin(), s.required_mods.end(),
                                      [](const RequiredMod& mod) { return mod.installed; });
        return s;
    };
    // The loader is marked as missing as well, but without a Mods folder that cannot be known, so
    // the expected tone is Warning and not Missing.
    RequirementStatus no_folder = installed({{"gbfrelink.utility.manager", false}});
    no_folder.mods_folder_found = false;
    // A false found flag wins over everything else.
    RequirementStatus odd{{{"gbfrelink.utility.manager", true}}, false, true};
    // The missing list keeps the order of required_mods, so b.second comes before a.first, and it
    // does not merge repeats: x.dep listed twice is named twice. Installed mods are left out of
    // it.
    const struct {
        const char* name;
        RequirementStatus status;
        RequirementTone tone;
        std::string text;
    } cases[] = {
        {"no Mods folder", no_folder, RequirementTone::Warning,
         "Reloaded-II's Mods folder was not found, so the loader mod cannot be checked: start Reloaded-II once (or set "
         "Reloaded-II.exe under \"Reloaded-II / game paths\"), then press \"Re-check\" under \"Requirement details\"."},
        {"odd flags", odd, RequirementTone::Warning,
         "Reloaded-II's Mods folder was not found, so the loader mod cannot be checked: start Reloaded-II once (or set "
         "Reloaded-II.exe under \"Reloaded-II / game paths\"), then press \"Re-check\" under \"Requirement details\"."},
        {"loader missing", installed({{"gbfrelink.utility.manager", false}}), RequirementTone::Missing,
         "Missing: gbfrelink.utility.manager  -  install it or the mod won't load."},
        {"one dependency missing",
         installed({{"gbfrelink.utility.manager", true},
                    {"reloaded.sharedlib.hooks", true},
                    {"gbfrelink.utility.manager.core", false}}),
         RequirementTone::Missing, "Missing: gbfrelink.utility.manager.core  -  install it or the mod won't load."},
        {"two missing, in manifest order",
         installed({{"gbfrelink.utility.manager", true}, {"b.second", false}, {"a.first", false}}),
         RequirementTone::Missing, "Missing: b.second, a.first  -  install it or the mod won't load."},
        {"duplicates are named twice",
         installed({{"gbfrelink.utility.manager", true},
                    {"x.dep", false},
                    {"gbfrelink.utility.manager", true},
                    {"x.dep", false}}),
         RequirementTone::Missing, "Missing: x.dep, x.dep  -  install it or the mod won't load."},
        {"everything installed", installed({{"gbfrelink.utility.manager", true}, {"dep.one", true}}),
         RequirementTone::Ready, "Loader ready - gbfrelink.utility.manager and its dependencies are installed."},
    };
    for (const auto& c : cases) {
        const RequirementSummary summary = requirements_summary(c.status);
        // Tone and text are checked separately, since two tones lead to different texts but a
        // wrong tone could still come with the right words.
        EXPECT_EQ(summary.tone, c.tone) << c.name;
        EXPECT_EQ(summary.text, c.text) << c.name;
    }
}

TEST(RequirementSentences, WhyTheGameVersionIsUnknown) {
    using P = GameVersionProblem;
    // These words go in brackets after "its version cannot be read", so they have no capital and
    // no full stop. None gives an empty string because there is nothing to explain.
    const std::pair<P, std::string_view> cases[] = {
        {P::None, ""},
        {P::CannotOpen, "the file cannot be opened"},
        {P::NotWindowsProgram, "it is not a Windows program"},
        {P::HeadersCut, "the file ends inside its headers"},
        {P::HeadersDamaged, "its headers are damaged"},
        {P::NoResources, "it holds no resources"},
        {P::SectionsCut, "the file is cut short: it ends before its sections do"},
        {P::ResourcesOutside, "its resource table points outside the file"},
        {P::ResourcesDamaged, "its resource table is damaged"},
        {P::NoVersionResource, "it has no version resource"},
        {P::VersionResourceShort, "its version resource is too short"},
    };
    for (const auto& [problem, words] : cases) {
        EXPECT_EQ(version_problem_words(problem), words) << static_cast<int>(problem);
    }
}

TEST(RequirementSentences, StatusLinesAndLogLines) {
    EXPECT_EQ(RECHECKING_STATUS, "Re-checking requirements...");
    EXPECT_EQ(RECHECKED_STATUS, "Re-checked requirements.");
    // The reason is placed in the brackets unchanged, so it should read as a phrase and not as a
    // full sentence.
    EXPECT_EQ(check_stopped_status("bad things"),
              "The requirements check stopped (bad things). Press \"Re-check\" under \"Requirement details\" to try "
              "again.");

    // Chosen to give one warning, the old game, and one note, the loader without a version, so
    // that the log shows both forms.
    RequirementStatus s = status(game("1.3.2"), std::nullopt);
    // The summary comes first, then the findings in their usual order. A warning gets "warning: "
    // after the prefix, while a note has no mark of its own.
    const std::vector<std::string> start = {
        "Requirements: Loader ready - gbfrelink.utility.manager and its dependencies are installed.",
        "Requirements: warning: Game 1.3.2 found, but this Vantrell is made for 2.0.x: update the game, or use a "
        "Vantrell release made for 1.3.2.",
        "Requirements: The installed loader mod does not say which version it is. Game 2.0.x needs version 2.0.1 or "
        "later of it: if Reloaded-II shows an older one, update it there.",
    };
    EXPECT_EQ(requirements_log_lines(s, false), start);
    // The second argument says whether this is a repeated check; it changes the prefix and nothing
    // else.
    const std::vector<std::string> again = requirements_log_lines(s, true);
    // Stops the test on a different count, since the loop reads start with an index taken from
    // again.
    ASSERT_EQ(again.size(), start.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        // Cuts off the 14 characters of "Requirements: " and puts the other prefix in front, so
        // the warning is expected as "Re-check: warning: Game 1.3.2 found" and so on.
        EXPECT_EQ(again[i], "Re-check: " + start[i].substr(std::string_view("Requirements: ").size()));
    }
}

}  // namespace
}  // namespace vantrell
