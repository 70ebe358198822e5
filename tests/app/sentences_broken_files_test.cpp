// What the player reads when a file of Reloaded-II's or Steam's exists but cannot be read as those
// programs read it: the file is named as broken, with why and what to do, and a run without the
// window says the cause first and a step that needs no window.

#include "app/words.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrell {
namespace broken_files_sentences {

// Sets just the fault and the file and leaves the other members at their defaults. That is enough
// for faults such as TooLarge or Unreadable; tests add a reason or a member name where the clause
// needs one.
JsonFileProblem problem_in(std::string file, JsonFileFault fault) {
    JsonFileProblem problem;
    problem.fault = fault;
    problem.file = std::move(file);
    return problem;
}

// Builds a syntax error at a given line, where 0 means the parser gave no place. The column is
// always 3 and no expected sentence contains it, so these tests also show that the player is told
// the line alone.
JsonFileProblem not_json(std::string file, std::size_t line, std::string reason) {
    JsonFileProblem problem = problem_in(std::move(file), JsonFileFault::NotJson);
    problem.line = line;
    problem.column = 3;
    problem.reason = std::move(reason);
    return problem;
}

// These paths are only text for the sentences; no test here opens the file, so Windows paths work
// on every platform.
const std::string SETTINGS_FILE = "C:\\Users\\Deck\\AppData\\Roaming\\Reloaded-Mod-Loader-II\\ReloadedII.json";
// A parser message used as the reason throughout. The sentences must pass it on word for word,
// including its own punctuation.
const std::string TRAILING_COMMA = "syntax error while parsing object key - unexpected '}'; expected string literal";

TEST(BrokenFileSentences, SayWhyAFileCannotBeRead) {
    JsonFileProblem not_text = problem_in("f", JsonFileFault::NotText);
    not_text.reason = "UTF-16 LE";
    JsonFileProblem wrong_version = problem_in("f", JsonFileFault::WrongMember);
    wrong_version.member = "ModVersion";
    wrong_version.expected = JsonMemberType::Text;
    // Copied from the previous problem, so the file and fault stay the same and only the member
    // and its expected type change. The clause must follow the expected type: "not a text" for
    // one, "not true or false" for the other.
    JsonFileProblem wrong_flag = wrong_version;
    wrong_flag.member = "IsUniversalMod";
    wrong_flag.expected = JsonMemberType::Flag;
    JsonFileProblem parser_without_place = not_json("f", 0, "excessive array size");
    const struct {
        const char* name;
        JsonFileProblem problem;
        std::string clause;
    } cases[] = {
        {"a comma before the end", not_json("f", 4, TRAILING_COMMA), "line 4: " + TRAILING_COMMA},
        {"no place given", parser_without_place, "excessive array size"},
        {"not text in its encoding", not_text, "it is not well-formed UTF-16 LE text"},
        {"a number for a text", wrong_version, "its member \"ModVersion\" is not a text"},
        {"null for a flag", wrong_flag, "its member \"IsUniversalMod\" is not true or false"},
        {"a list, not an object", problem_in("f", JsonFileFault::WrongMember), "it does not hold a JSON object"},
        {"too large", problem_in("f", JsonFileFault::TooLarge),
         "it is larger than 1 MB, far more than such a file holds"},
        {"refused", problem_in("f", JsonFileFault::Unreadable), "the system refused to read it, or it is not a file"},
    };
    for (const auto& c : cases) EXPECT_EQ(json_problem_clause(c.problem), c.clause) << c.name;
}

// Describes a folder chosen by default, with the same path as text and as a filesystem path. The
// configured text separates two cases: nullopt means no setting was obtained, while an empty
// string means the setting is there but names no folder.
ReloadedFolder beside_launcher_folder(const char* path, std::optional<std::string> configured = std::nullopt) {
    return {FolderChoice::Default, path, std::filesystem::path(path), std::move(configured)};
}

// Settings Reloaded-II cannot read: named, with the line, in the folders' line, on the card and
// in the log; an empty folder text is a folder named by none.
TEST(BrokenFileSentences, UnreadableSettingsAreNamedBesideTheFoldersUsed) {
    // Held in one variable because the same words are expected from the sentence function, from
    // the first finding and, after "Requirements: ", in the log.
    const std::string settings_sentence = "ReloadedII.json could not be read (line 4: " + TRAILING_COMMA +
                                          "); Reloaded-II uses the folders beside Reloaded-II.exe. To use folders of "
                                          "your own, fix or delete " +
                                          SETTINGS_FILE + ", then choose them again in Reloaded-II's settings.";
    const JsonFileProblem broken = not_json(SETTINGS_FILE, 4, TRAILING_COMMA);
    EXPECT_EQ(reloaded_settings_problem_sentence(broken), settings_sentence);

    // Both folder sets use the same paths and the same default choice, so only the reason in
    // parentheses may differ: the attached problem gives "could not be read", and an empty
    // configured text without a problem gives "names none".
    ReloadedFolders unread{beside_launcher_folder("/r2/Apps"), beside_launcher_folder("/r2/Mods"), broken,
                           LauncherOrigin::BesideModsFolder};
    EXPECT_EQ(reloaded_folders_text(unread),
              "Reloaded-II folders used: Apps folder /r2/Apps (beside Reloaded-II.exe: ReloadedII.json could not be "
              "read); Mods folder /r2/Mods (beside Reloaded-II.exe: ReloadedII.json could not be read).");
    const ReloadedFolders emptied{beside_launcher_folder("/r2/Apps"), beside_launcher_folder("/r2/Mods", "")};
    EXPECT_EQ(reloaded_folders_text(emptied),
              "Reloaded-II folders used: Apps folder /r2/Apps (beside Reloaded-II.exe: ReloadedII.json names none); "
              "Mods folder /r2/Mods (beside Reloaded-II.exe: ReloadedII.json names none).");

    // Everything else in this status is in order, so the settings problem has to be the first
    // finding. Its tone is Note rather than Warning because the folders beside Reloaded-II.exe are
    // still found and used.
    RequirementStatus found;
    found.required_mods = {{"gbfrelink.utility.manager", true}};
    found.mods_folder_found = true;
    found.all_installed = true;
    found.folders = unread;
    const std::vector<Finding> findings = requirement_findings(found);
    // Has to stop the test here, as calling front() on an empty vector is undefined.
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings.front().text, settings_sentence);
    EXPECT_EQ(findings.front().tone, FindingTone::Note);
    const std::vector<std::string> log = requirements_log_lines(found, false);
    // Compares whole log lines but accepts the sentence at any position, so other requirement
    // lines may come before or after it.
    EXPECT_NE(std::find(log.begin(), log.end(), "Requirements: " + settings_sentence), log.end());

    // Nothing to look beside: the summary names the file and what to do instead of "start Reloaded-II".
    RequirementStatus lost;
    // With neither folder nor launcher found, the loader's false flag proves nothing: it could not
    // be looked up. The summary therefore has the Warning tone and says the mod cannot be checked,
    // instead of Missing and advice to install it.
    lost.required_mods = {{"gbfrelink.utility.manager", false}};
    lost.folders = ReloadedFolders{std::nullopt, std::nullopt, broken, LauncherOrigin::None};
    const RequirementSummary summary = requirements_summary(lost);
    EXPECT_EQ(summary.tone, RequirementTone::Warning);
    EXPECT_EQ(summary.text, "ReloadedII.json could not be read (line 4: " + TRAILING_COMMA +
                                "), and no Reloaded-II.exe was found beside the Mods folder holding Vantrell, so the "
                                "loader mod cannot be checked: set Reloaded-II.exe under \"Reloaded-II / game paths\" "
                                "(or fix or delete " +
                                SETTINGS_FILE + "), then press \"Re-check\" under \"Requirement details\".");
    EXPECT_EQ(requirement_findings(lost).front().text.find("ReloadedII.json"), std::string::npos)
        << "said once, by the summary";
}

const std::string LOADER_MANIFEST = "C:\\R2\\Mods\\gbfrelink.utility.manager\\ModConfig.json";
const std::string GAME_APP_CONFIG = "C:\\R2\\Apps\\granblue_fantasy_relink.exe\\AppConfig.json";

// A status in which the game is registered and both mods are enabled, so that each test can break
// one thing and see only that reported. The registration is filled by position, so a change in the
// order of its members has to be followed here.
RequirementStatus with_mods(std::vector<RequiredMod> mods) {
    RequirementStatus s;
    s.required_mods = std::move(mods);
    s.mods_folder_found = true;
    s.registration = {true,
                      RegistrationState::Registered,
                      "C:\\R2\\Apps\\g\\AppConfig.json",
                      "D:\\g.exe",
                      /*vantrell*/ true,
                      /*loader*/ true};
    return s;
}

// A broken loader manifest or game registration: the file, why, and what makes Reloaded-II write
// it again; not "install it" or "add the game".
TEST(BrokenFileSentences, BrokenManifestsAndRegistrationsAreNamedAsBroken) {
    // Expected unchanged in two places, as the whole summary and after "but " in the applied
    // status, so both have to take the clause from the same wording.
    const std::string manifest_clause =
        "gbfrelink.utility.manager's ModConfig.json could not be read (line 3: " + TRAILING_COMMA +
        "), so Reloaded-II does not load it: reinstall gbfrelink.utility.manager in Reloaded-II, which writes the "
        "file again (" +
        LOADER_MANIFEST + ").";
    RequirementStatus broken_loader = with_mods({{"gbfrelink.utility.manager", false}});
    // The mod still counts as not installed; the attached problem is what turns "install it" into
    // "reinstall". The tone stays Missing, because a loader whose manifest cannot be read is not
    // loaded.
    broken_loader.required_mods[0].broken = not_json(LOADER_MANIFEST, 3, TRAILING_COMMA);
    EXPECT_EQ(requirements_summary(broken_loader).text, manifest_clause);
    EXPECT_EQ(requirements_summary(broken_loader).tone, RequirementTone::Missing);
    EXPECT_EQ(applied_status(broken_loader), "Applied. Restart the game to use the new picks, but " + manifest_clause);

    // Adds a mod that is simply absent beside the broken one. Only the absent mod may be listed
    // after "Missing:", and the broken one follows with its own clause, so the player is not told
    // to install something that is already there.
    RequirementStatus also_missing = broken_loader;
    also_missing.required_mods.push_back({"reloaded.sharedlib.hooks", false});
    EXPECT_EQ(requirements_summary(also_missing).text,
              "Missing: reloaded.sharedlib.hooks  -  install it or the mod won't load. " + manifest_clause);

    const std::string registration_clause =
        "Reloaded-II cannot read the game's AppConfig.json, " + GAME_APP_CONFIG + " (line 2: " + TRAILING_COMMA +
        "), so it does not list the game: fix that file, or delete it and add granblue_fantasy_relink.exe in "
        "Reloaded-II again, which writes it anew; then tick Vantrell in its mod list.";
    RequirementStatus broken_app = with_mods({{"gbfrelink.utility.manager", true}});
    // NotRegistered is also the state of a game Reloaded-II has never seen. The file problem in
    // the last position is what tells the two apart and replaces the advice to add the game.
    broken_app.registration = {
        true, RegistrationState::NotRegistered, "", "", false, false, not_json(GAME_APP_CONFIG, 2, TRAILING_COMMA)};
    const std::vector<Finding> findings = requirement_findings(broken_app);
    // Searches for the finding by its text, since its place in the list is not part of what is
    // checked. The ASSERT below has to come before the iterator is dereferenced.
    const auto registration = std::find_if(findings.begin(), findings.end(), [](const Finding& finding) {
        return finding.text.find("AppConfig.json") != std::string::npos;
    });
    ASSERT_NE(registration, findings.end());
    EXPECT_EQ(registration->text, registration_clause);
    EXPECT_EQ(registration->tone, FindingTone::Warning);
    // The general sentence about an unknown game must not appear beside the specific one, or the
    // player would get two conflicting instructions for one cause.
    for (const Finding& finding : findings) {
        EXPECT_EQ(finding.text.find("does not know the game"), std::string::npos) << finding.text;
    }
    EXPECT_EQ(applied_status(broken_app), "Applied. Restart the game to use the new picks, but " + registration_clause);
}

// Without the window, the cause comes first (Steam's file and its line), then a step that needs no
// window; the window keeps its own instruction.
TEST(BrokenFileSentences, HeadlessRefusalsSayTheCauseAndAStepWithoutTheWindow) {
    const std::string vdf = "/home/deck/.steam/steam/steamapps/libraryfolders.vdf";
    SteamFileError vdf_cut;
    vdf_cut.fault = SteamFileFault::NotKeyValues;
    vdf_cut.detail = "line 35: \"path\" has no value";
    const SteamProblem list_broken{SteamProblemKind::LibraryListUnreadable, vdf, vdf_cut};
    // Starts after the verb, so each row can put "Set", "set" or "or set" in front of it,
    // depending on where the step falls in the sentence.
    const std::string set_game_path =
        "\"game_path\" in picker_settings.json in Vantrell's folder to the full path of granblue_fantasy_relink.exe, "
        "then run Vantrell again.";
    // Wraps a game data failure in the refusal an apply returns for unreadable tables. The subject
    // is the path or file the sentence quotes, and stays empty for GamePathNotSet, which has none.
    const auto refused = [](GameDataFailure failure, std::string subject = {}) {
        ApplyRefusal refusal;
        refusal.kind = ApplyRefusal::Kind::TablesUnreadable;
        refusal.tables_error = GameDataError{failure, std::move(subject)};
        return refusal;
    };
    // The search result may add to the text only when the game path is not set. The rows for a
    // truncated archive and for no pick are also given the broken library list, yet their expected
    // texts do not mention it. A default SteamProblem adds no cause, and a default ApplyRefusal
    // stands for having no pick.
    const struct {
        const char* name;
        ApplyRefusal refusal;
        SteamProblem search;
        std::string text;
    } cases[] = {
        {"Steam's library list broken", refused(GameDataFailure::GamePathNotSet), list_broken,
         "Could not read the game's tables: The game was not found. Steam's library list " + vdf +
             " could not be read (line 35: \"path\" has no value). Start Steam once so that it writes that file "
             "again, or set " +
             set_game_path},
        {"the game's Steam manifest broken", refused(GameDataFailure::GamePathNotSet),
         SteamProblem{SteamProblemKind::ManifestUnreadable, "/s/steamapps/appmanifest_881020.acf",
                      SteamFileError{SteamFileFault::NoInstallFolder}},
         "Could not read the game's tables: The game was not found. Steam's manifest of the game "
         "/s/steamapps/appmanifest_881020.acf could not be read (it names no install folder). Set " +
             set_game_path},
        {"Steam not found", refused(GameDataFailure::GamePathNotSet), SteamProblem{SteamProblemKind::SteamNotFound},
         "Could not read the game's tables: The game was not found. Steam was not found. Set " + set_game_path},
        {"nothing known of the search", refused(GameDataFailure::GamePathNotSet), SteamProblem{},
         "Could not read the game's tables: The game was not found. Set " + set_game_path},
        {"a relative path", refused(GameDataFailure::GamePathRelative, "granblue.exe"), SteamProblem{},
         "Could not read the game's tables: The game path \"granblue.exe\" is not a full path: set " + set_game_path},
        {"a folder", refused(GameDataFailure::GamePathIsFolder, "D:\\GBFR"), SteamProblem{},
         "Could not read the game's tables: The game path \"D:\\GBFR\" is a folder, not the game's program: set " +
             set_game_path},
        {"the game's own files", refused(GameDataFailure::ArchiveTruncated, "data.0"), list_broken,
         "Could not read the game's tables: The game's archive file data.0 is truncated. Verify the game files in "
         "Steam."},
        {"no pick", ApplyRefusal{}, list_broken, "Nothing to apply: there is no pick. Add at least one sigil."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = headless_refusal_text(c.refusal, c.search);
        EXPECT_EQ(text, c.text);
        // Applies to every row, whatever its cause: a run without the window must not send the
        // player to a panel of that window.
        EXPECT_EQ(text.find("Reloaded-II / game paths"), std::string::npos);
    }
    // The counterpart for the window: the same refusal passed to refusal_text still has to point
    // to that panel, so the two wordings cannot be merged.
    EXPECT_NE(refusal_text(refused(GameDataFailure::GamePathNotSet)).find("open \"Reloaded-II / game paths\""),
              std::string::npos);
    // The line about a game start that could not be checked must use the Steam search result too,
    // giving the same first step as the headless refusal.
    EXPECT_NE(game_start_unchecked_line(GameDataError{GameDataFailure::GamePathNotSet, {}}, list_broken)
                  .find("Start Steam once so that it writes that file again"),
              std::string::npos);
}

}  // namespace broken_files_sentences
}  // namespace vantrell
