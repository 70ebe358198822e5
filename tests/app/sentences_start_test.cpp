/*
 * Pins the exact wording of the sentences and log lines that tell a player how start-up went: what
 * the Steam search ran into, where the two paths came from, how the settings file loaded and which
 * prefix held the loader's settings. Each test fills a plain result object by hand, passes it to
 * the text function and compares the whole string, so a changed comma fails. The tests share no
 * state. Some of them change one object step by step, though, and there a later expectation
 * depends on what earlier steps left in it.
 */
#include "app/words.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

// A default-built problem means nothing went wrong and gives an empty sentence. For the two
// unreadable kinds the sentence is built from the file's path and the fault, with the fault's
// reason in brackets.
TEST(StartSentences, WhySteamGaveNoGame) {
    const std::string list = "C:\\Steam\\steamapps\\libraryfolders.vdf";
    const std::string manifest = "D:\\Lib\\steamapps\\appmanifest_881020.acf";
    // Fills in the kind and the path, so that a row states only the fault and its optional detail
    // text.
    const auto list_unreadable = [&list](SteamFileError reason) {
        return SteamProblem{SteamProblemKind::LibraryListUnreadable, list, std::move(reason)};
    };
    const auto manifest_unreadable = [&manifest](SteamFileError reason) {
        return SteamProblem{SteamProblemKind::ManifestUnreadable, manifest, std::move(reason)};
    };
    // Both beginnings stop at the open bracket, and each row adds the reason and the closing part.
    // NoLibraryBlock, for example, ends in "could not be read (it has no "libraryfolders" block)."
    const std::string list_start = "Steam's library list " + list + " could not be read (";
    const std::string manifest_start = "Steam's manifest of the game " + manifest + " could not be read (";
    // The detail text is used in two ways: NotKeyValues puts it between the brackets unchanged,
    // while InstallFolderNotPlain quotes it inside a longer clause. The other faults have a fixed
    // clause and carry no detail here.
    const std::pair<SteamProblem, std::string> cases[] = {
        {{}, ""},
        {{SteamProblemKind::SteamNotFound}, "Steam was not found."},
        {{SteamProblemKind::GameNotInLibraries}, "None of Steam's libraries holds Granblue Fantasy: Relink."},
        {list_unreadable({SteamFileFault::NotKeyValues, "line 7: a block is not closed"}),
         list_start + "line 7: a block is not closed)."},
        {list_unreadable({SteamFileFault::NoLibraryBlock}), list_start + "it has no \"libraryfolders\" block)."},
        {list_unreadable({SteamFileFault::TooLarge}), list_start + "the file is larger than the limit)."},
        {list_unreadable({SteamFileFault::CannotOpen}), list_start + "the file cannot be opened)."},
        {list_unreadable({SteamFileFault::CannotRead}), list_start + "the file cannot be read)."},
        {manifest_unreadable({SteamFileFault::NoInstallFolder}), manifest_start + "it names no install folder)."},
        {manifest_unreadable({SteamFileFault::NoAppStateBlock}), manifest_start + "it has no \"AppState\" block)."},
        {manifest_unreadable({SteamFileFault::InstallFolderNotPlain, "..\\..\\Windows"}),
         manifest_start + "its install folder \"..\\..\\Windows\" is not a plain folder name)."},
        {manifest_unreadable({SteamFileFault::NotKeyValues, "line 1: a block is not closed"}),
         manifest_start + "line 1: a block is not closed)."},
        {{SteamProblemKind::ExecutableMissing, "D:\\Lib\\steamapps\\common\\Relink"},
         "Steam lists the game in D:\\Lib\\steamapps\\common\\Relink, but granblue_fantasy_relink.exe is not there."},
    };
    for (const auto& [problem, sentence] : cases) {
        // The kind is printed as a number on failure. Several rows share a kind, so the two
        // compared strings are what tells them apart.
        EXPECT_EQ(steam_problem_sentence(problem), sentence) << static_cast<int>(problem.kind);
    }
}

// One source is worded three ways: as a short phrase, as the game's line and as the loader's line.
// Only the two lines mention a saved path that is gone.
TEST(StartSentences, WhereEachPathCameFrom) {
    const struct {
        PathSource source;
        bool saved_gone;
        std::string_view words;
        // Empty here or in reloaded means that the row doesn't check that line, not that the line
        // should be empty. InstallPlace is checked for the loader only, and Steam for the game
        // only.
        std::string_view game;
        std::string_view reloaded;
    } cases[] = {
        {PathSource::None, false, "not found", "Game path: Not found through Reloaded-II or Steam.",
         "Reloaded-II path: Not found through Reloaded-II's settings or its usual places."},
        {PathSource::ReloadedII, false, "through Reloaded-II", "Game path: Found through Reloaded-II.",
         "Reloaded-II path: Found through Reloaded-II."},
        {PathSource::Steam, false, "through Steam", "Game path: Found through Steam.", ""},
        {PathSource::Steam, true, "through Steam", "Game path: Found through Steam (the saved path no longer exists).",
         ""},
        {PathSource::ReloadedII, true, "through Reloaded-II",
         "Game path: Found through Reloaded-II (the saved path no longer exists).",
         "Reloaded-II path: Found through Reloaded-II (the saved path no longer exists)."},
        {PathSource::InstallPlace, true, "at a usual install place", "",
         "Reloaded-II path: Found at a usual install place (the saved path no longer exists)."},
        {PathSource::Saved, false, "saved", "Game path: Saved in picker_settings.json.",
         "Reloaded-II path: Saved in picker_settings.json."},
        {PathSource::Typed, false, "typed or chosen by you", "Game path: Typed or chosen in this window.",
         "Reloaded-II path: Typed or chosen in this window."},
    };
    for (const auto& c : cases) {
        ModPaths paths;
        // Both paths get the same source, so one row can check both lines.
        paths.game_source = paths.reloaded_source = c.source;
        // The path itself doesn't appear in either line; that it is not empty is enough to add
        // "(the saved path no longer exists)". The run log's game line does name it.
        if (c.saved_gone) paths.game_saved_gone = paths.reloaded_saved_gone = "E:\\gone.exe";
        EXPECT_EQ(game_source_words(c.source), c.words);
        if (!c.game.empty()) {
            EXPECT_EQ(game_source_text(paths), c.game);
        }
        if (!c.reloaded.empty()) {
            EXPECT_EQ(reloaded_source_text(paths), c.reloaded);
        }
    }
}

// The clause that explains the failure is checked alone and then inside the full status, which
// also says what became of the player's file.
TEST(StartSentences, AnUnreadableSettingsFile) {
    SettingsLoad load;
    load.outcome = SettingsLoad::Outcome::Unreadable;
    // A name here means that the file was kept, and the status repeats that name.
    load.kept_as = "picker_settings.unreadable.json";
    const struct {
        SettingsLoad::Problem problem;
        std::string clause;
    } cases[] = {
        {SettingsLoad::Problem::NotJson, "line 3, column 1: syntax error"},
        {SettingsLoad::Problem::TooLarge, "it is larger than 1 MB, far more than any selection needs"},
        {SettingsLoad::Problem::ReadFailed, "the system refused to read the file, or reading it failed"},
    };
    // Set for all the rows though only NotJson shows it, so the other two also prove that a
    // leftover parser reason isn't used.
    load.parser_reason = "line 3, column 1: syntax error";
    for (const auto& c : cases) {
        load.problem = c.problem;
        EXPECT_EQ(settings_problem_clause(load), c.clause);
        EXPECT_EQ(unreadable_settings_status(load),
                  "Your picker_settings.json could not be read (" + c.clause +
                      "), so Vantrell started from the defaults; your file is kept as "
                      "picker_settings.unreadable.json in the mod folder.");
    }
    // The object still holds ReadFailed from the last row, which is why the sentence below has
    // that clause; reordering the table would break it. With kept_as empty, the status says that
    // the file could not be kept and gives keep_error as the reason.
    load.kept_as.clear();
    load.keep_error = "Access is denied";
    EXPECT_EQ(unreadable_settings_status(load),
              "Your picker_settings.json could not be read (the system refused to read the file, or reading it "
              "failed) and could not be kept as picker_settings.unreadable.json (Access is denied); Vantrell started "
              "from the defaults.");
}

// A single ModPaths is carried through the path checks, so the order of the assignments matters.
TEST(StartSentences, RunLogLines) {
    ModPaths paths;
    EXPECT_EQ(reloaded_path_line(paths), "Reloaded-II: not found");
    paths.reloaded_path = "C:\\R2\\Reloaded-II.exe";
    paths.reloaded_source = PathSource::ReloadedII;
    EXPECT_EQ(reloaded_path_line(paths), "Reloaded-II: C:\\R2\\Reloaded-II.exe (found through Reloaded-II)");
    // Saved is worded "from picker_settings.json", without the "found" that a detected source
    // gets.
    paths.reloaded_source = PathSource::Saved;
    EXPECT_EQ(reloaded_path_line(paths), "Reloaded-II: C:\\R2\\Reloaded-II.exe (from picker_settings.json)");

    // The loader's path is set by now, and the game's line still says "not found": each line looks
    // at its own path.
    EXPECT_EQ(game_path_line(paths), "Game: not found");
    // While there is no game path, the line ends with the Steam search's own sentence.
    paths.game_search = {SteamProblemKind::SteamNotFound};
    EXPECT_EQ(game_path_line(paths), "Game: not found. Steam was not found.");
    // game_search still holds SteamNotFound from above, so the next check also shows that the
    // search problem is dropped once there is a path.
    paths.game_path = "D:\\GBFR\\granblue_fantasy_relink.exe";
    paths.game_source = PathSource::Steam;
    EXPECT_EQ(game_path_line(paths), "Game: D:\\GBFR\\granblue_fantasy_relink.exe (found through Steam)");
    // A gone path joins the source in the same brackets after a semicolon, this time written out
    // in full.
    paths.game_saved_gone = "E:\\Old\\granblue_fantasy_relink.exe";
    EXPECT_EQ(game_path_line(paths),
              "Game: D:\\GBFR\\granblue_fantasy_relink.exe (found through Steam; the saved path "
              "E:\\Old\\granblue_fantasy_relink.exe no longer exists)");
    // Without this the gone path would still be set when the Saved source is checked.
    paths.game_saved_gone.clear();
    paths.game_source = PathSource::Saved;
    EXPECT_EQ(game_path_line(paths), "Game: D:\\GBFR\\granblue_fantasy_relink.exe (from picker_settings.json)");

    // An empty path reads "not set" here, and not "not found": this line reports a change and no
    // search.
    EXPECT_EQ(game_changed_line(""), "Game: not set");
    EXPECT_EQ(game_changed_line("D:\\g.exe"), "Game: D:\\g.exe");
    EXPECT_EQ(found_game_line(PathSource::ReloadedII, "D:\\g.exe"),
              "The game path was empty; found the game through Reloaded-II at D:\\g.exe");

    // The outcome is left at its default, which stands for a settings file that doesn't exist yet.
    SettingsLoad load;
    EXPECT_EQ(settings_line(load), "No picker_settings.json yet: starting from the defaults.");
    load.outcome = SettingsLoad::Outcome::Read;
    EXPECT_EQ(settings_line(load), "Settings read from picker_settings.json.");

    // Freshly built tables hold no error, and that alone makes the line report success.
    const auto readable = std::make_shared<LoadedGameTables>();
    EXPECT_EQ(game_tables_line(readable), "The game's tables were read.");
    const auto unreadable = std::make_shared<LoadedGameTables>();
    // The failure picks the sentence and the second value fills in the file name.
    unreadable->result.error = GameDataError{GameDataFailure::ArchiveMissing, "data.3"};
    EXPECT_EQ(game_tables_line(unreadable),
              "The game's tables could not be read: The game's archive file data.3 is missing. Verify the game files "
              "in Steam.");
    // The expected folder is built with the same path operations as the argument, so the check
    // holds with either platform's separator.
    EXPECT_EQ(run_start_line("1.0.0", "--apply", std::filesystem::path("mods") / "gbfr.vantrell"),
              "Vantrell 1.0.0 --apply in " + (std::filesystem::path("mods") / "gbfr.vantrell").string());
    // With no argument its space goes too, leaving one space between the number and "in".
    EXPECT_EQ(run_start_line("1.0.0", "", "mod"), "Vantrell 1.0.0 in mod");
}

// Where the settings were found decides the sentence; a place that needs no explanation gives an
// empty string.
TEST(StartSentences, WhichPrefixReloadedIIsSettingsCameFrom) {
    // Builds a found config wrapped in an optional, so that it can stand in the table beside
    // nullopt. The config file's path is the same in each row and shows up only in the Chosen
    // sentence.
    const auto in = [](LoaderConfigPlace place, std::string prefix, std::string app_id) {
        LoaderConfig config{"/x/ReloadedII.json", place};
        // An empty prefix argument leaves the config without a prefix, as for Chosen and AppData.
        if (!prefix.empty()) config.prefix = WinePrefix{prefix, {}};
        config.app_id = std::move(app_id);
        return std::optional<LoaderConfig>(std::move(config));
    };
    const std::string game_pfx = "/run/media/mmcblk0p1/steamapps/compatdata/881020/pfx";
    const std::string shortcut_pfx = "/home/deck/.local/share/Steam/steamapps/compatdata/3141592653/pfx";
    struct Case {
        std::optional<LoaderConfig> config;
        // With no config this decides between silence and advice: false gives "", true gives the
        // sentence that says where the search looked and what to do next.
        bool prefixes_searched;
        std::string expected;
    };
    // The game's own prefix is named without its app id, while another prefix is named with it, so
    // that the player can tell which shortcut or game it belongs to.
    const Case cases[] = {
        {in(LoaderConfigPlace::GamePrefix, game_pfx, "881020"), true,
         "Reloaded-II's settings: in the game's Proton prefix, " + game_pfx + "."},
        {in(LoaderConfigPlace::OtherPrefix, shortcut_pfx, "3141592653"), true,
         "Reloaded-II's settings: in the Proton prefix of Steam shortcut or game 3141592653, " + shortcut_pfx + "."},
        {in(LoaderConfigPlace::WineHome, "/home/deck/.wine", ""), true,
         "Reloaded-II's settings: in the Wine prefix /home/deck/.wine."},
        {in(LoaderConfigPlace::Chosen, "", ""), true,
         "Reloaded-II's settings: the ReloadedII.json you chose, /x/ReloadedII.json."},
        {in(LoaderConfigPlace::AppData, "", ""), false, ""},
        {std::nullopt, false, ""},
        {std::nullopt, true,
         "Reloaded-II's settings (ReloadedII.json) were not found in the game's Proton prefix, another prefix or "
         "~/.wine: in the paths section, Browse to Reloaded-II.exe or type the folder holding ReloadedII.json."},
    };
    for (const auto& c : cases) EXPECT_EQ(loader_config_text(c.config, c.prefixes_searched), c.expected);
}

}  // namespace
}  // namespace vantrell
