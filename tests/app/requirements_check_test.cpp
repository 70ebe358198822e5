// The requirements check off the frame, its findings in the run log, and that none of them
// stops an apply.

#include "app/apply.h"
#include "app/start_up.h"
#include "app/state.h"
#include "app/words.h"
#include "app_fixture.h"
#include "fixtures/pe_image.h"
#include "loader/steam_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace vantrell {
namespace {

using nlohmann::json;
using test::AppFolders;

using test::utf8;

// Everything a finding can complain of: game 1.3.2, loader 1.3.0, and an enabled mod that ships
// gem.tbl. The game's tables themselves can be read.
struct TroubledMachine {
    // The folders of one machine: mod folder, game and a root for everything else. The constructor
    // adds what the requirements check reads, and tests may still change the sources before they
    // call create.
    AppFolders f;
    DiscoverySources sources;

    TroubledMachine() {
        // The game version is read from the executable's version resource, so the file has to be a
        // real PE image and not just any bytes.
        const auto image = test::build_pe_image({.params = test::version_params(1, 3, 2)});
        // The length is passed along because the image contains zero bytes, at which a string made
        // from the pointer alone would end.
        f.root.write("game/granblue_fantasy_relink.exe",
                     std::string(reinterpret_cast<const char*>(image.data()), image.size()));
        // Where the search begins: from this file it learns the folders for applications and mods,
        // and everything below is found through them.
        f.root.write("appdata/Reloaded-Mod-Loader-II/ReloadedII.json",
                     json{{"LauncherPath", utf8(f.root / "R.exe")},
                          {"ApplicationConfigDirectory", utf8(f.root / "apps")},
                          {"ModConfigDirectory", utf8(f.root / "mods")}}
                         .dump());
        // The order of this list is the load order. "other.mod" stands after "gbfr.vantrell", so
        // its tables win; placed before it, the last finding would not arise.
        f.root.write("apps/game/AppConfig.json",
                     json{{"AppId", "granblue_fantasy_relink.exe"},
                          {"AppLocation", utf8(f.game_exe)},
                          {"EnabledMods", {"gbfrelink.utility.manager", "gbfr.vantrell", "other.mod"}}}
                         .dump());
        // Version 1.3.0 is below 2.0.1, the first that the findings accept for game 2.0.x.
        f.root.write("mods/gbfrelink.utility.manager/ModConfig.json",
                     json{{"ModId", "gbfrelink.utility.manager"}, {"ModVersion", "1.3.0"}}.dump());
        f.root.write("mods/other.mod/ModConfig.json", json{{"ModId", "other.mod"}, {"ModName", "Other"}}.dump());
        // The file's path is what makes the conflict; its content is not a table at all.
        f.root.write("mods/other.mod/GBFR/data/system/table/gem.tbl", "theirs");
        sources = DiscoverySources{utf8(f.root / "appdata"), {}};
    }

    // Reads the log as it is on disk and gives an empty text while there is none, so a test can
    // search it before the first write.
    std::string log() const { return test::file_content(f.mod / "Vantrell.log").value_or(""); }
};

// One line that reports success and three warnings. In the log each stands on a line of its own
// behind two blanks, which the tests add when they search.
const std::string FINDING_LINES[] = {
    "Requirements: Loader ready - gbfrelink.utility.manager and its dependencies are installed.",
    "Requirements: warning: Game 1.3.2 found, but this Vantrell is made for 2.0.x: update the game, or use a "
    "Vantrell release made for 1.3.2.",
    "Requirements: warning: Loader gbfrelink.utility.manager 1.3.0 is older than 2.0.1, the first that serves game "
    "2.0.x: update it in Reloaded-II.",
    "Requirements: warning: Other (other.mod) loads after Vantrell: its gem.tbl wins. To give the game your picks, "
    "untick it for the game in Reloaded-II, or drag Vantrell below it in the game's mod list.",
};

TEST(RequirementsCheck, HeadlessRunsLogTheFindingsAndApplyAllTheSame) {
    TroubledMachine m;
    AppState state = create(m.f.mod, m.sources, RunMode::Headless);
    // Without a window nobody would take a result in later, so create finishes the check before it
    // returns and its findings are in the log at once.
    EXPECT_FALSE(state.jobs->busy(JobKind::Check));
    EXPECT_EQ(state.paths.game_source, PathSource::ReloadedII);
    const std::string log = test::written_log(state);
    for (const std::string& line : FINDING_LINES) EXPECT_NE(log.find("  " + line + "\n"), std::string::npos) << line;

    // Three warnings are standing at this point and the apply still succeeds: the findings inform
    // the player and do not block anything.
    const ApplyOutcome outcome = run_apply(apply_request(state, ApplyCaller::Headless));
    EXPECT_TRUE(outcome.applied) << outcome.status;
    EXPECT_EQ(outcome.status, APPLIED_STATUS);
}

// Each link between the mod folder and the game, broken one at a time in a machine where all is
// well otherwise: the card's finding (text and tone) and the run log's line.
TEST(RequirementsCheck, EveryLinkToTheGameIsCheckedAndNamed) {
    struct Case {
        const char* name;
        // Runs after the healthy folders are laid out but before the game's AppConfig.json gets
        // its final text, so a case can either move folders about or edit the JSON object it is
        // given.
        std::function<void(test::TempDir&, json& app)> arrange;  // root folder, the game's AppConfig.json
        std::string expected;                                    // the one warning; empty when none
    };
    const std::string tick = "In Reloaded-II, select Granblue Fantasy: Relink and tick ";
    const Case cases[] = {
        {"all linked", [](test::TempDir&, json&) {}, ""},
        {"mod folder outside Mods",
         [](test::TempDir& root, json&) { std::filesystem::rename(root / "mods/Vantrell", root / "Downloads"); },
         "Reloaded-II does not see this folder (<Downloads>): move the whole folder into Reloaded-II's Mods "
         "folder <mods>, then start Vantrell from there."},
        {"Vantrell not in EnabledMods",
         [](test::TempDir&, json& app) { app["EnabledMods"] = {"gbfrelink.utility.manager"}; },
         "Vantrell is not enabled for the game. " + tick + "Vantrell in its mod list."},
        {"loader installed but not enabled", [](test::TempDir&, json& app) { app["EnabledMods"] = {"gbfr.vantrell"}; },
         "The loader gbfrelink.utility.manager is installed but not enabled for the game. " + tick +
             "GBFR Utility Manager in its mod list."},
        {"game not registered",
         [](test::TempDir& root, json&) {
             // With the registration gone, Reloaded-II can no longer say where the game is. The
             // saved path takes over that part, otherwise a warning about a missing game would
             // join the one this case is after.
             std::filesystem::remove_all(root / "apps/game");
             // The player set the game path themselves.
             root.write("mods/Vantrell/picker_settings.json",
                        json{{"game_path", utf8(root / "game/granblue_fantasy_relink.exe")}}.dump());
         },
         "Reloaded-II does not know the game yet: in Reloaded-II, add granblue_fantasy_relink.exe as an "
         "application, then tick Vantrell in its mod list."},
    };
    for (const Case& c : cases) {
        AppFolders f;
        // Version 2.0.3 fits the 2.0.x this Vantrell is made for, and loader 2.1.0 below is newer
        // than 2.0.1, so neither version adds a warning of its own.
        const auto image = test::build_pe_image({.params = test::version_params(2, 0, 3)});
        f.root.write("game/granblue_fantasy_relink.exe",
                     std::string(reinterpret_cast<const char*>(image.data()), image.size()));
        f.root.write(
            "appdata/Reloaded-Mod-Loader-II/ReloadedII.json",
            json{{"ApplicationConfigDirectory", utf8(f.root / "apps")}, {"ModConfigDirectory", utf8(f.root / "mods")}}
                .dump());
        // The loader in a folder not named after its id.
        f.root.write(
            "mods/GBFR Utility Manager 2.1/ModConfig.json",
            json{{"ModId", "gbfrelink.utility.manager"}, {"ModName", "GBFR Utility Manager"}, {"ModVersion", "2.1.0"}}
                .dump());
        f.root.write("mods/Vantrell/ModConfig.json", json{{"ModId", "gbfr.vantrell"}}.dump());
        json app = {{"AppId", "granblue_fantasy_relink.exe"},
                    {"AppLocation", utf8(f.game_exe)},
                    {"EnabledMods", {"gbfrelink.utility.manager", "gbfr.vantrell"}}};
        // Creates the folder apps/game so that a case can delete it. Whether it still exists after
        // arrange decides if the real configuration is written: writing it regardless would bring
        // the folder back and register the game again.
        f.root.write("apps/game/AppConfig.json", "{}");
        c.arrange(f.root, app);
        if (std::filesystem::exists(f.root / "apps/game")) f.root.write("apps/game/AppConfig.json", app.dump());
        // One case renames mods/Vantrell to Downloads, so the start is made from whichever of the
        // two exists.
        const std::filesystem::path mod_folder =
            std::filesystem::exists(f.root / "mods/Vantrell") ? f.root / "mods/Vantrell" : f.root / "Downloads";

        AppState state = create(mod_folder, DiscoverySources{utf8(f.root / "appdata"), {}}, RunMode::Headless);
        // Asserted because the next line reads the first entry. The loader counts as installed in
        // every case, although its folder has a name other than its id: it is recognised by the
        // ModId in its ModConfig.json.
        ASSERT_EQ(state.requirements.required_mods.size(), 1u) << c.name;
        EXPECT_TRUE(state.requirements.required_mods[0].installed) << c.name;
        EXPECT_EQ(state.requirements.loader_version, "2.1.0") << c.name;
        std::vector<std::string> warnings;
        // Collects the warnings only, since findings that report success are expected here too.
        // Comparing the whole list then proves that a broken link causes its own warning and no
        // other.
        for (const Finding& finding : requirement_findings(state.requirements)) {
            if (finding.tone == FindingTone::Warning) warnings.push_back(finding.text);
        }
        std::string expected = c.expected;
        // Folders as this system writes them.
        for (const char* name : {"Downloads", "mods"}) {
            std::string mark = "<";
            mark += name;
            mark += '>';
            // Replaces each mark with the full path, for example "<mods>" with the mods folder
            // under this test's root. The loop ends because the path put in does not contain the
            // mark itself.
            for (std::size_t at; (at = expected.find(mark)) != std::string::npos;)
                expected.replace(at, mark.size(), utf8(f.root / name));
        }
        // An empty expectation means no warning at all, not a warning with an empty text.
        EXPECT_EQ(warnings, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected})
            << c.name;
        const std::string log = test::written_log(state);
        if (!expected.empty()) {
            EXPECT_NE(log.find("  Requirements: warning: " + expected + "\n"), std::string::npos) << c.name << log;
        }
    }
}

TEST(RequirementsCheck, TheWindowTakesTheCheckInLaterAndKeepsItWithTheStartLines) {
    TroubledMachine m;
    AppState state = create(m.f.mod, m.sources);
    // In window mode create returns while the check is still to be taken in, so the window need
    // not wait for it. The result reaches the state only when the jobs are settled or taken in,
    // even if the check's thread has already ended.
    EXPECT_TRUE(state.requirements.required_mods.empty());  // not taken in yet
    EXPECT_EQ(m.log().find("Requirements: "), std::string::npos);
    state.jobs->settle(state);
    ASSERT_EQ(state.requirements.required_mods.size(), 1u);
    for (const std::string& line : FINDING_LINES) {
        EXPECT_NE(m.log().find("  " + line + "\n"), std::string::npos) << line;
    }
    // The findings arrive after the start but are counted among its lines: every line in the log
    // so far is a start line.
    EXPECT_EQ(state.log.start_lines, state.log.lines.size());
    // Only a re-check speaks on the status line: the start's sentence (it wrote the tables) stays.
    EXPECT_TRUE(state.status.starts_with("Vantrell wrote its default pick")) << state.status;
}

// The window's loop sleeps until something happens: a check that has ended calls the wake the
// window set, on the check's thread, with its result ready to be taken in. (The log's write that
// the action asked for wakes it too, in whichever order the two lanes end.)
TEST(RequirementsCheck, AnEndedCheckWakesTheLoopWithItsResultReady) {
    // Made before the state, so that they outlive its workers, which may call the wake until then.
    std::mutex mutex;
    std::condition_variable woken;
    int wakes = 0;
    TroubledMachine m;
    AppState state = create(m.f.mod, m.sources);
    // Takes in the start's own check before the wake is set, so that the wakes counted below
    // belong to the re-check.
    state.jobs->settle(state);
    // Called on a worker's thread, hence the lock. It counts instead of setting a flag, so that a
    // second wake cannot vanish behind the first.
    state.jobs->set_wake([&] {
        const std::lock_guard lock(mutex);
        ++wakes;
        woken.notify_all();
    });
    run_action(state, {UiAction::Kind::RecheckRequirements});
    // How many wakes the loop has dealt with. Because the wait compares this with the total, a
    // wake that came before the loop began to wait still counts and is not slept through.
    int seen = 0;
    while (state.status != RECHECKED_STATUS) {
        std::unique_lock lock(mutex);
        // The time limit turns a wake that never comes into a failed test instead of one that
        // hangs.
        ASSERT_TRUE(woken.wait_for(lock, std::chrono::seconds(60), [&] { return wakes > seen; })) << state.status;
        seen = wakes;
        // Released before the result is taken in, because a worker that ends meanwhile needs the
        // same mutex for its wake and would be held up.
        lock.unlock();
        // What woke the loop is ready to be taken in.
        EXPECT_TRUE(state.jobs->take_finished(state));
    }
    // Waits for the other lane as well, so the count is final when it is read.
    state.jobs->settle(state);
    const std::lock_guard lock(mutex);
    // One wake for the check and one for the log's write at most. More would mean that the window
    // is woken with nothing to do.
    EXPECT_LE(wakes, 2);
}

// A check that failed on its thread (out of memory, most likely) becomes a sentence on the status
// line and in the log; the window carries on with what the card showed.
TEST(RequirementsCheck, ACheckThatFailedOnItsThreadIsSaidAndEnds) {
    struct Case {
        const char* name;
        // Thrown again inside the job, so the failure happens on the check's thread as a real one
        // would.
        std::exception_ptr error;
        std::string status;
    };
    const Case cases[] = {
        {"out of memory", std::make_exception_ptr(std::bad_alloc()), std::string(OUT_OF_MEMORY_STATUS)},
        {"anything else", std::make_exception_ptr(std::runtime_error("bad things")),
         "The requirements check stopped (bad things). Press \"Re-check\" under \"Requirement details\" to try "
         "again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TroubledMachine m;
        AppState state = create(m.f.mod, m.sources);
        // The start's check has to be finished first: it provides the card's content that must
        // survive, and it leaves the lane free for the failing job.
        state.jobs->settle(state);
        const std::size_t shown = state.requirements.required_mods.size();
        // Set by hand, as if the player had asked for another check. The failure has to clear it,
        // or the state would go on saying that a request is open.
        state.recheck_asked = true;
        // Takes the place of a real check in the same lane, so its failure goes through the normal
        // handling. The assertion makes sure that the job was accepted.
        ASSERT_TRUE(state.jobs->submit(JobKind::Check, [&c]() -> JobFold { std::rethrow_exception(c.error); }));
        state.jobs->settle(state);

        EXPECT_FALSE(state.jobs->busy(JobKind::Check));
        EXPECT_FALSE(state.recheck_asked);
        EXPECT_EQ(state.status, c.status);
        // The failed check brings no result, and the earlier one is kept instead of being emptied.
        EXPECT_EQ(state.requirements.required_mods.size(), shown);
        EXPECT_NE(m.log().find("  " + c.status + "\n"), std::string::npos);
    }
}

TEST(RequirementsCheck, AskedAgainWhileRunningItEndsWithTheLatestPaths) {
    TroubledMachine m;
    AppState state = create(m.f.mod, m.sources);
    // Changed while the start's check has not been taken in, so that check was set up with the old
    // path and cannot give the answer expected below.
    state.paths.game_path = utf8(m.f.root / "elsewhere/granblue_fantasy_relink.exe");
    run_action(state, {UiAction::Kind::RecheckRequirements});
    EXPECT_EQ(state.status, RECHECKING_STATUS);
    // The request does not wait and is not refused: the status says that a check is under way, and
    // the lane stays busy.
    EXPECT_TRUE(state.jobs->busy(JobKind::Check));
    state.jobs->settle(state);
    // Settling goes on until the answer belongs to the latest path. Stopping after the first check
    // would show the old game as found.
    EXPECT_EQ(state.requirements.game.path, state.paths.game_path);
    EXPECT_FALSE(state.requirements.game.found);
    EXPECT_EQ(state.status, RECHECKED_STATUS);
    // Findings of a re-check are logged with "Re-check: " in front, which sets them apart from the
    // "Requirements: " lines of a start.
    EXPECT_NE(m.log().find("Re-check: warning: Game not found at "), std::string::npos);
}

TEST(RequirementsCheck, ASavedGamePathWinsOverReloadedIIAndSteam) {
    TroubledMachine m;
    test::SteamTree steam{m.f.root};
    steam.write_library_list("Steam", {steam.folder("Steam")});
    const std::string steam_game = steam.install_game("Steam", "Granblue Fantasy Relink");
    // Both sources now know a game, so what create picks shows which of them goes first.
    m.sources.steam_path = steam.folder("Steam");
    // Without a saved path Reloaded-II's game wins over Steam's; with Reloaded-II's gone, Steam's.
    EXPECT_EQ(create(m.f.mod, m.sources, RunMode::Headless).paths.game_path, utf8(m.f.game_exe));
    // Two bytes are enough, since choosing between the sources does not depend on the game's
    // version.
    const std::string saved_game = utf8(m.f.root.write("saved/granblue_fantasy_relink.exe", "MZ"));
    // The write returns an error code, which converts to false when all went well.
    ASSERT_FALSE(platform::write_file(m.f.mod / "picker_settings.json", json{{"game_path", saved_game}}.dump()));
    AppState saved = create(m.f.mod, m.sources, RunMode::Headless);
    EXPECT_EQ(saved.paths.game_path, saved_game);
    EXPECT_EQ(saved.paths.game_source, PathSource::Saved);
    EXPECT_NE(test::written_log(saved).find("  Game: " + saved_game + " (from picker_settings.json)\n"),
              std::string::npos);

    // Takes away the saved path and Reloaded-II's registrations, which leaves Steam as the only
    // source that knows a game.
    std::filesystem::remove(m.f.mod / "picker_settings.json");
    std::filesystem::remove_all(m.f.root / "apps");
    AppState from_steam = create(m.f.mod, m.sources, RunMode::Headless);
    // Compared as paths and not as text, so a difference in separators between the two spellings
    // does not matter.
    EXPECT_EQ(platform::path_from_utf8(from_steam.paths.game_path), platform::path_from_utf8(steam_game));
    EXPECT_EQ(from_steam.paths.game_source, PathSource::Steam);
    EXPECT_NE(test::written_log(from_steam).find("  Game: " + from_steam.paths.game_path + " (found through Steam)\n"),
              std::string::npos);
}

// The game moved to another Steam library after its path was saved.
TEST(RequirementsCheck, ASavedGamePathThatNoLongerExistsGivesWayToSteams) {
    AppFolders f;
    test::SteamTree steam{f.root};
    steam.write_library_list("Steam", {steam.folder("Steam")});
    const auto steam_game = platform::path_from_utf8(steam.install_game("Steam", "Granblue Fantasy Relink"));
    // A complete game folder is needed here, because the apply at the end reads the game's tables
    // from it.
    test::write_game_folder(steam_game.parent_path(), test::standard_game_archive());
    // Only the name of a file: nothing is created there, which is what makes the saved path
    // outdated.
    const std::string gone = utf8(f.root / "Old Library/granblue_fantasy_relink.exe");
    ASSERT_FALSE(platform::write_file(f.settings(), json{{"game_path", gone}}.dump()));
    DiscoverySources sources{std::nullopt, {}};
    sources.steam_path = steam.folder("Steam");

    AppState state = create(f.mod, sources, RunMode::Headless);
    EXPECT_EQ(platform::path_from_utf8(state.paths.game_path), steam_game);
    EXPECT_EQ(state.paths.game_source, PathSource::Steam);
    // The sentence names both facts, the source used and why the saved path was passed over, so
    // the player is not surprised by a path they did not choose.
    EXPECT_EQ(game_source_text(state.paths), "Game path: Found through Steam (the saved path no longer exists).");
    const std::string log = test::written_log(state);
    EXPECT_NE(log.find("  Game: " + state.paths.game_path + " (found through Steam; the saved path " + gone +
                       " no longer exists)\n"),
              std::string::npos)
        << log;

    // Run without a window, the apply is finished when this returns, so its outcome can be read
    // straight away.
    start_apply(state, ApplyCaller::Headless);
    ASSERT_TRUE(state.last_apply);
    EXPECT_TRUE(state.last_apply->applied) << state.status;
    EXPECT_TRUE(state.last_apply->saved);
    // The apply also saves the path that was found, so the next start has a valid one. It is
    // searched for in its JSON form, because backslashes are doubled in the settings file.
    EXPECT_NE(f.settings_file().value_or("").find(json(state.paths.game_path).dump()), std::string::npos);
}

TEST(RequirementsCheck, AnEmptyGamePathKeepsTheSearchNote) {
    AppFolders empty;
    // Starts from no sources and adds only a home folder with no Steam in it, so the search does
    // take place and has something to report.
    DiscoverySources steam_only = test::no_discovery();
    steam_only.home = utf8(empty.root / "home");
    AppState none = create(empty.mod, steam_only, RunMode::Headless);
    EXPECT_EQ(none.paths.game_source, PathSource::None);
    EXPECT_EQ(steam_problem_sentence(none.paths.game_search), "Steam was not found.");
    // The reason is held with the paths and also with the requirements, so either can explain why
    // no game is shown.
    EXPECT_EQ(steam_problem_sentence(none.requirements.game.search_problem), "Steam was not found.");
}

}  // namespace
}  // namespace vantrell
