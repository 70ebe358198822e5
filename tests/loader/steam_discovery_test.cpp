/*
 * Builds pretend Steam folders on disk and checks which game path the discovery code reports, from
 * which source, and with which problem. The fixture tests hand detect_paths a set of sources whose
 * Steam folder lies in a temporary home; the later tests call steam_folders and find_game_in_steam
 * directly or fill the sources themselves. SteamTree writes library lists, manifests and a stub
 * executable, and its return value is the path the test then expects. Several tests call
 * detect_paths again after changing the same tree, so the order of writes and removals within them
 * matters.
 */
#include "discovery_fixture.h"
#include "loader/key_values.h"
#include "loader/mod_paths.h"
#include "loader/steam_library.h"
#include "steam_fixture.h"
#include "text_encodings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrell {
namespace {

using nlohmann::json;

// Found paths are mostly compared as paths, not as text, so a different spelling of the separators
// does not fail a test. Where a test compares the strings themselves, the exact text is part of
// what it checks.
std::filesystem::path as_path(const std::string& utf8) { return platform::path_from_utf8(utf8); }

// GoogleTest makes a new fixture object for each test, so the tests share no files. The Steam
// folder is only named here; a test that needs it on disk has to write something into it first.
class SteamDiscovery : public ::testing::Test {
protected:
    // Must stay declared before steam: SteamTree keeps a reference to home.dir, and members are
    // constructed in declaration order and destroyed in reverse.
    test::LoaderHome home;
    test::SteamTree steam{home.dir};

    // Reloaded-II knows nothing of the game; Steam is in the fixture's "Steam" folder.
    DiscoverySources sources() const {
        // Built anew at each call from the home's own sources with only steam_path replaced, so a
        // test can change files between two calls of detect_paths without keeping a stale copy.
        DiscoverySources s = home.sources();
        s.steam_path = steam.folder("Steam");
        return s;
    }
};

TEST_F(SteamDiscovery, FindsTheGameInALibraryOtherThanTheFirst) {
    steam.write_library_list("Steam", {steam.folder("Steam"), steam.folder("Lib B"), steam.folder("Lib C")});
    // The first two libraries hold manifests of other app ids, so the search has to pass over
    // libraries that are in use but lack the game, and go on to the third.
    steam.write_manifest("Steam", "1245620", "ELDEN RING");
    steam.write_manifest("Lib B", "228980", "Steamworks Shared");
    const std::string exe = steam.install_game("Lib C", "Granblue Fantasy Relink");

    const DetectedPaths found = detect_paths(sources());
    EXPECT_EQ(as_path(found.game_path), as_path(exe));
    EXPECT_EQ(found.game_source, PathSource::Steam);
    // A default SteamProblem means that nothing went wrong; a successful search must not leave a
    // complaint about the libraries it passed over.
    EXPECT_EQ(found.steam_problem, SteamProblem{});
}

TEST_F(SteamDiscovery, InstallFolderWithSpacesAndNonAsciiLetters) {
    // The escapes are two-byte UTF-8 sequences. The library folder and the install folder both
    // carry such letters, so the text from the library list and the text from the manifest are
    // each put to the test.
    const std::string installdir =
        "Gr\xC3\xA4nblue Fantasy Relink \xD0\xA0\xD0\xB0\xD0\xB3\xD0\xBD\xD0\xB0\xD1\x80\xD1\x91\xD0\xBA";
    const std::string library = "Libr\xC3\xA1ry";
    steam.write_library_list("Steam", {steam.folder("Steam"), steam.folder(library)});
    const std::string exe = steam.install_game(library, installdir);

    const DetectedPaths found = detect_paths(sources());
    EXPECT_EQ(as_path(found.game_path), as_path(exe));
    // Equal paths alone could both be wrong in the same way. This shows that the returned UTF-8
    // text, turned back into a path, reaches the file on disk.
    EXPECT_TRUE(platform::entry_exists(as_path(found.game_path)));
}

TEST_F(SteamDiscovery, DamagedLibraryListFindsNothingAndSaysWhy) {
    struct Case {
        const char* name;
        std::string text;
        SteamFileError reason;
    };
    // A complete, correctly escaped library path. The case with a bad byte uses it to show that
    // such a file is refused as a whole, even though the library in it is listed in full before
    // the bad byte.
    const std::string listed = test::vdf_quoted(steam.folder("Lib"));
    constexpr auto NOT_KEY_VALUES = SteamFileFault::NotKeyValues;
    // The first text breaks off inside the only path, so no library is listed whole and the fault
    // is told. The binary text needs its length of 19 spelled out (1 + 1 + 14 + 1 + 2 bytes),
    // because a string built from the bare literal would end at the first zero byte. The oversized
    // text is one byte past the reader's bound. The last two reasons carry no detail text.
    const Case cases[] = {
        {"quote not closed",
         "\"libraryfolders\" { \"1\" { \"path\" \"" + steam.folder("Lib"),
         {NOT_KEY_VALUES, "line 1: a quoted text is not closed"}},
        {"not UTF-8",
         "\"libraryfolders\" { \"1\" { \"path\" " + listed + " \"label\" \"\xFF\" } }",
         {NOT_KEY_VALUES, "the file is not UTF-8 text"}},
        {"binary bytes",
         std::string("\x02\x00libraryfolders\x00\x08\x08", 19),
         {NOT_KEY_VALUES, "the file holds a zero byte"}},
        {"no library block", "\"LibraryStuff\" { }", {SteamFileFault::NoLibraryBlock}},
        {"too large", std::string(KEY_VALUES_MAX_BYTES + 1, '/'), {SteamFileFault::TooLarge}},
    };
    // The game really is in the library, so an empty result below comes from the unreadable list
    // and not from a missing game.
    steam.install_game("Lib", "Granblue Fantasy Relink");
    for (const auto& c : cases) {
        steam.write_library_list_text("Steam", c.text);
        const DetectedPaths found = detect_paths(sources());
        EXPECT_EQ(found.game_path, "") << c.name;
        EXPECT_EQ(found.game_source, PathSource::None) << c.name;
        const std::string list_file = platform::path_to_utf8(home.dir / "Steam" / "steamapps" / "libraryfolders.vdf");
        // Kind, file and reason are compared together, and the file as text, so list_file is built
        // from the same home.dir the sources use.
        EXPECT_EQ(found.steam_problem, (SteamProblem{SteamProblemKind::LibraryListUnreadable, list_file, c.reason}))
            << c.name;
    }
}

// Steam keeps what it could read of a list cut short: so are the libraries listed whole before the
// cut, and the game in one of them found.
TEST_F(SteamDiscovery, AListCutShortKeepsTheLibrariesListedWhole) {
    steam.write_library_list("Steam", {steam.folder("Steam"), steam.folder("Lib"), steam.folder("Lost")});
    // Read back from disk so that the cut is made in exactly what was written; 1 << 20 bytes is
    // far more than three entries need.
    const std::string whole = platform::read_file(home.dir / "Steam/steamapps/libraryfolders.vdf", 1 << 20).bytes;
    const std::string lost = test::vdf_quoted(steam.folder("Lost"));
    // find gives the position of the opening quote of the third path, and half the quoted length
    // lands inside it. The text therefore ends in an open quote, with the first two libraries
    // complete before it.
    const std::size_t cut = whole.find(lost) + lost.size() / 2;
    steam.write_library_list_text("Steam", whole.substr(0, cut));
    const std::string in_lib = steam.install_game("Lib", "Granblue Fantasy Relink");
    EXPECT_EQ(as_path(detect_paths(sources()).game_path), as_path(in_lib));

    // The library cut through is not taken, and the list's fault is told when that leaves no game.
    std::filesystem::remove_all(home.dir / "Lib");
    // The game now lies only in the library whose path was cut in half. Finding nothing shows that
    // the half path was not used.
    steam.install_game("Lost", "Granblue Fantasy Relink");
    const DetectedPaths found = detect_paths(sources());
    EXPECT_EQ(found.game_path, "");
    EXPECT_EQ(found.steam_problem.kind, SteamProblemKind::LibraryListUnreadable);
    const auto line = 1 + std::count(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut), '\n');
    EXPECT_EQ(found.steam_problem.reason.detail, "line " + std::to_string(line) + ": a quoted text is not closed");
}

// Steam's files saved by a player's editor as UTF-16 read as Steam reads them.
TEST_F(SteamDiscovery, FilesSavedAsUtf16AreRead) {
    for (const test::Saved saved : test::ALL_SAVED) {
        // Both files are written afresh in plain UTF-8 on each pass, since the previous pass left
        // them in another encoding and saved_as starts from the plain text.
        steam.write_library_list("Steam", {steam.folder("Steam"), steam.folder("Lib")});
        const std::string exe = steam.install_game("Lib", "Granblue Fantasy Relink");
        for (const auto& file :
             {home.dir / "Steam/steamapps/libraryfolders.vdf", home.dir / "Lib/steamapps/appmanifest_881020.acf"}) {
            const std::string text = platform::read_file(file, 1 << 20).bytes;
            // write_file gives something that tests as true on failure, hence ASSERT_FALSE.
            // Stopping here keeps a failed write from passing as a successful read of the plain
            // file.
            ASSERT_FALSE(platform::write_file(file, test::saved_as(text, saved)));
        }
        EXPECT_EQ(as_path(detect_paths(sources()).game_path), as_path(exe)) << test::saved_name(saved);
    }
}

TEST_F(SteamDiscovery, OlderLibraryListLayoutAndSteamsOwnFolder) {
    // The older layout names each library folder directly, and Steam's own folder is not listed.
    steam.write_library_list_text("Steam",
                                  "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
                                  "\t\"ContentStatsID\"\t\t\"-123\"\n\t\"1\"\t\t" +
                                      test::vdf_quoted(steam.folder("Old Lib")) + "\n}\n");
    const std::string exe = steam.install_game("Old Lib", "Granblue Fantasy Relink");
    EXPECT_EQ(as_path(detect_paths(sources()).game_path), as_path(exe));
    // Steam's own folder is searched all the same.
    std::filesystem::remove_all(home.dir / "Old Lib");
    // The list on disk still names only the removed library. A listed library that is gone must
    // not end the search before Steam's own folder has had its turn.
    const std::string in_steam = steam.install_game("Steam", "Granblue Fantasy Relink");
    EXPECT_EQ(as_path(detect_paths(sources()).game_path), as_path(in_steam));

    // Without a library list Steam's own folder is the one library.
    test::LoaderHome other;
    // A second home keeps the list written above out of this check. The install folder is called
    // GBFR, so the name has to come from the manifest and cannot be a fixed one.
    test::SteamTree bare{other.dir};
    const std::string own = bare.install_game("Steam", "GBFR");
    DiscoverySources s = other.sources();
    s.steam_path = bare.folder("Steam");
    EXPECT_EQ(as_path(detect_paths(s).game_path), as_path(own));
}

TEST_F(SteamDiscovery, ManifestProblemsAreReported) {
    struct Case {
        const char* name;
        std::string manifest;  // empty: a manifest naming a folder without the executable
        SteamProblem problem;
    };
    const std::string manifest_file = platform::path_to_utf8(home.dir / "Lib" / "steamapps" / "appmanifest_881020.acf");
    // Builds the expected problem for the cases in which the manifest itself is at fault; these
    // differ only in the fault and its detail.
    const auto unreadable = [&manifest_file](SteamFileFault fault, std::string detail = {}) {
        return SteamProblem{SteamProblemKind::ManifestUnreadable, manifest_file, {fault, std::move(detail)}};
    };
    // A backslash is escaped twice here, once for C++ and once for KeyValues: the file holds
    // ..\\..\\Windows and the reader reports ..\..\Windows. A bare .. is refused too, since it
    // would also lead out of the common folder. When only the executable is missing, the problem
    // names the install folder instead of the manifest.
    const Case cases[] = {
        {"no installdir", "\"AppState\" { \"appid\" \"881020\" }", unreadable(SteamFileFault::NoInstallFolder)},
        {"installdir leaving common", "\"AppState\" { \"installdir\" \"..\\\\..\\\\Windows\" }",
         unreadable(SteamFileFault::InstallFolderNotPlain, "..\\..\\Windows")},
        {"installdir dot-dot", "\"AppState\" { \"installdir\" \"..\" }",
         unreadable(SteamFileFault::InstallFolderNotPlain, "..")},
        {"damaged", "\"AppState\" {", unreadable(SteamFileFault::NotKeyValues, "line 1: a block is not closed")},
        {"executable missing",
         "",
         {SteamProblemKind::ExecutableMissing,
          platform::path_to_utf8(home.dir / "Lib" / "steamapps" / "common" / "Relink")}},
    };
    steam.write_library_list("Steam", {steam.folder("Steam"), steam.folder("Lib")});
    // Every pass overwrites the same manifest in Lib, and no pass creates an executable, so
    // game_path stays empty throughout and the problem is what tells the cases apart.
    for (const auto& c : cases) {
        if (c.manifest.empty()) {
            steam.write_manifest("Lib", "881020", "Relink");
        } else {
            home.dir.write("Lib/steamapps/appmanifest_881020.acf", c.manifest);
        }
        const DetectedPaths found = detect_paths(sources());
        EXPECT_EQ(found.game_path, "") << c.name;
        EXPECT_EQ(found.steam_problem, c.problem) << c.name;
    }
}

TEST_F(SteamDiscovery, NothingFoundSaysSo) {
    // steam_path is set, but this test has written nothing there yet: a path that leads to no
    // Steam folder counts as Steam not found. Once a library list exists, the same search reports
    // that the game is in none of the libraries.
    EXPECT_EQ(detect_paths(sources()).steam_problem, SteamProblem{SteamProblemKind::SteamNotFound});
    steam.write_library_list("Steam", {steam.folder("Steam")});
    EXPECT_EQ(detect_paths(sources()).steam_problem, SteamProblem{SteamProblemKind::GameNotInLibraries});
}

TEST_F(SteamDiscovery, ReloadedIIsGameWinsWhenItExists) {
    steam.write_library_list("Steam", {steam.folder("Steam")});
    steam.install_game("Steam", "Granblue Fantasy Relink");
    const std::string reloaded_game =
        platform::path_to_utf8(home.dir.write("Elsewhere/granblue_fantasy_relink.exe", "MZ"));
    // detect_paths reaches the application entries through this configuration, so it is written
    // before the first search. The later add_application call reuses the name "game" to put
    // another location in place of the first.
    home.write_loader_config(json{{"LauncherPath", "R.exe"}, {"ApplicationConfigDirectory", home.applications()}});

    home.add_application("game", {{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", reloaded_game}});
    DetectedPaths found = detect_paths(sources());
    // Compared as text, because Reloaded-II's location is expected back exactly as its
    // configuration gives it.
    EXPECT_EQ(found.game_path, reloaded_game);
    EXPECT_EQ(found.game_source, PathSource::ReloadedII);

    // A location that is not there gives way to Steam.
    const std::string gone = platform::path_to_utf8(home.dir / "Gone/granblue_fantasy_relink.exe");
    home.add_application("game", {{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", gone}});
    found = detect_paths(sources());
    EXPECT_EQ(as_path(found.game_path),
              home.dir / "Steam/steamapps/common/Granblue Fantasy Relink/granblue_fantasy_relink.exe");
    EXPECT_EQ(found.game_source, PathSource::Steam);

    // With Steam empty too, Reloaded-II's text is kept as it is.
    std::filesystem::remove_all(home.dir / "Steam/steamapps/common");
    // The manifest has to go along with the folder. Left behind, it would make Steam report a
    // missing executable instead of a game that is in no library.
    std::filesystem::remove(home.dir / "Steam/steamapps/appmanifest_881020.acf");
    found = detect_paths(sources());
    EXPECT_EQ(found.game_path, gone);
    EXPECT_EQ(found.game_source, PathSource::ReloadedII);
    // Steam's problem is reported although game_path is not empty: the path kept from Reloaded-II
    // leads to no file, and the player still needs to hear what the Steam search came to.
    EXPECT_EQ(found.steam_problem, SteamProblem{SteamProblemKind::GameNotInLibraries});
}

TEST(SteamFolders, RegistryThenUsualPlacesThenHome) {
    DiscoverySources sources;
    // With no source filled in there is no folder to try, not even a built-in guess.
    EXPECT_TRUE(steam_folders(sources).empty());
    sources.steam_path = "c:/program files (x86)/steam";
    // The same folder as steam_path in another spelling. Both stay in the result, so steam_folders
    // does not merge entries that differ only in case and slashes.
    sources.steam_fallbacks = {"C:\\Program Files (x86)\\Steam"};
    sources.home = "/home/j\xC3\xBCrgen";
    const std::vector<std::string> folders = steam_folders(sources);
    // One folder from steam_path, one fallback and four under home. The assertion stops the test
    // before the indexing below could run past the end.
    ASSERT_EQ(folders.size(), 6u);
    EXPECT_EQ(folders[0], "c:/program files (x86)/steam");
    EXPECT_EQ(folders[1], "C:\\Program Files (x86)\\Steam");
    EXPECT_EQ(as_path(folders[2]), as_path("/home/j\xC3\xBCrgen/.steam/steam"));
    EXPECT_EQ(as_path(folders[3]), as_path("/home/j\xC3\xBCrgen/.local/share/Steam"));
    // Steam's Flatpak and Snap keep their folders in their own sandboxes' homes.
    EXPECT_EQ(as_path(folders[4]), as_path("/home/j\xC3\xBCrgen/.var/app/com.valvesoftware.Steam/.local/share/Steam"));
    EXPECT_EQ(as_path(folders[5]), as_path("/home/j\xC3\xBCrgen/snap/steam/common/.local/share/Steam"));

#ifndef _WIN32
    // A moved data folder adds its Steam folder after the usual one; a relative one is ignored.
    sources.xdg_data_home = "/data/j";
    // Index 4 follows steam_path, the fallback and the two usual folders under home, so the
    // sandbox folders move up by one. With the relative value the count falls back to 6.
    EXPECT_EQ(as_path(steam_folders(sources)[4]), as_path("/data/j/Steam"));
    sources.xdg_data_home = "data/j";
    EXPECT_EQ(steam_folders(sources).size(), 6u);
#endif
}

TEST(SteamFolders, HomeFindsTheSteamFolderUnderIt) {
    test::LoaderHome home;
    test::SteamTree steam{home.dir};
    // Only home leads to this Steam. The .steam/steam folder that comes earlier in the order is
    // not created, so the search has to go on to the next candidate.
    steam.write_library_list("Home/.local/share/Steam", {steam.folder("Home/.local/share/Steam")});
    const std::string exe = steam.install_game("Home/.local/share/Steam", "Granblue Fantasy Relink");
    DiscoverySources sources = home.sources();
    sources.home = steam.folder("Home");
    EXPECT_EQ(as_path(detect_paths(sources).game_path), as_path(exe));
}

TEST(SteamGameProducts, EndlessRagnaroksOwnProductCountsWhenItsFolderHoldsTheGame) {
    struct Case {
        const char* name;
        bool release_manifest;  // appmanifest_881020.acf
        bool release_exe;       // its folder holds the game
        bool ragnarok_exe;      // appmanifest_4306890.acf, and its folder holds the game
        const char* expected;   // the product found as; empty: none
    };
    // The third case is the telling one: the release has a manifest in the first library but no
    // executable, and that must not hide the other product in the second library.
    const Case cases[] = {
        {"both: the release wins", true, true, true, "881020"},
        {"only Endless Ragnarok", false, false, true, "4306890"},
        {"the release's folder is empty", true, false, true, "4306890"},
        {"only the release", true, true, false, "881020"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that no manifest or executable of one case is seen by the
        // next.
        test::TempDir dir;
        test::SteamTree steam{dir};
        steam.write_library_list("Steam", {steam.folder("Steam"), steam.folder("SD")});
        std::string release;
        std::string ragnarok;
        // install_game is not used, since it writes manifest and executable together and always
        // under 881020, while these cases need them separately and under two ids.
        if (c.release_manifest) steam.write_manifest("Steam", "881020", "Granblue Fantasy Relink");
        if (c.release_exe) {
            release = platform::path_to_utf8(
                dir.write("Steam/steamapps/common/Granblue Fantasy Relink/granblue_fantasy_relink.exe", "MZ"));
        }
        if (c.ragnarok_exe) {
            steam.write_manifest("SD", "4306890", "Granblue Fantasy Relink Endless Ragnarok");
            ragnarok = platform::path_to_utf8(dir.write(
                "SD/steamapps/common/Granblue Fantasy Relink Endless Ragnarok/granblue_fantasy_relink.exe", "MZ"));
        }
        // Only Steam's folder is passed in; the SD library has to be reached through the library
        // list.
        const SteamGame game = find_game_in_steam(std::vector<std::string>{steam.folder("Steam")});
        EXPECT_EQ(game.app_id, c.expected) << c.name;
        // expected is a C string, so it is wrapped in a string_view to compare the text and not
        // the pointers.
        EXPECT_EQ(as_path(game.game_path), as_path(std::string_view(c.expected) == "881020" ? release : ragnarok))
            << c.name;
        // steamapps must belong to the library the chosen product was found in, which its parent
        // folder's name shows.
        EXPECT_EQ(game.steamapps.parent_path().filename(), std::string_view(c.expected) == "881020" ? "Steam" : "SD")
            << c.name;
    }
}

}  // namespace
}  // namespace vantrell
