/*
 * Checks how the program finds its mod folder and table directory, and how it looks after the
 * files there: writing the manifest, repairing a damaged one and clearing leftover temporaries.
 * The path tests compare computed paths, while the file tests each work in a temporary directory
 * of their own. What ensure_manifest and the clean-up did is judged by reading the disk
 * afterwards. One expected manifest text serves as the reference for both the program's own text
 * and the files it writes.
 */
#include "loader/mod_folder.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrell {
namespace {

// The manifest as Reloaded-II should find it, written out here independently of the program.
constexpr std::string_view EXPECTED_MANIFEST = R"({
  "ModId": "gbfr.vantrell",
  "ModName": "Vantrell",
  "ModAuthor": "Dalmorn",
  "ModVersion": "1.0.0",
  "ModDescription": "Pick which sigil(s) Transmarvel gives you. Unique sigils: War Elemental+, Untouchable+, Flight over Fight+, Potent Greens+, Auto Potion+, Roll of the Die+, the echo sigils, Alpha/Beta/Gamma+, the Celestials, Divergence, Fatebreaker, plus the one-of-a-kind event sigils (Immortal Shell, In a Pinch, Sumo Force, the crab set; the game blocks duplicates of most of these, the app warns you). Character sigils: the three + sigils and the Awakening+ of every character. Transmarvel sigils: the 26 standard V+ sigils of the vanilla pool. For sigils with a random 2nd trait you can pin the trait you want (always a natural roll for that sigil). With several picks set, Transmarvel splits evenly between them. Or turn on gacha mode: check every sigil you want in the pool and Transmarvel rolls randomly among them, 2nd traits stay random. Gacha mode can also exclude traits from the random 2nd-trait roll (this filter applies to every sigil that rolls a random 2nd trait, not only Transmarvel ones). By default it also skips wrightstones so every Transmarvel is a sigil (can be turned off in the GUI). Note: some unique picks (marked in the GUI) are real game sigils that the vanilla Transmarvel pool does not contain; this mod adds them to it. Set it up with the included Vantrell.exe. See README.txt.",
  "ModDll": "",
  "ModIcon": "",
  "IsLibrary": false,
  "ReleaseMetadataFileName": "gbfr.vantrell.ReleaseMetadata.json",
  "IgnoreRegexes": [ ".*\\.json" ],
  "IncludeRegexes": [ "\\.deps\\.json", "\\.runtimeconfig\\.json", "ModConfig\\.json" ],
  "PluginData": { "GitHubDependencies": { "IdToConfigMap": { "gbfrelink.utility.manager": { "Config": { "UserName": "WistfulHopes", "RepositoryName": "gbfrelink.utility.manager", "UseReleaseTag": true, "AssetFileName": "Mod.zip" }, "ReleaseMetadataName": "gbfrelink.utility.manager.ReleaseMetadata.json" } } } },
  "IsUniversalMod": false,
  "ModDependencies": [ "gbfrelink.utility.manager" ],
  "OptionalDependencies": [],
  "SupportedAppId": [ "granblue_fantasy_relink.exe", "granblue_fantasy_relink_endless_ragnarok_beta_test.exe", "granblue_fantasy_relink_endless_ragnarok_demo.exe" ],
  "ProjectUrl": ""
}
)";

TEST(ModFolder, IsTheFolderOfTheExecutableAndNeverTheCurrentFolder) {
    struct Case {
        std::filesystem::path executable;
        std::optional<std::filesystem::path> expected;
    };
    // The paths need not exist, since the answer comes from the path's text. A bare file name has
    // an empty parent, and an empty path joined with a file name would mean the current folder;
    // such input must therefore give no folder at all.
    const Case cases[] = {
        {std::filesystem::path("mods") / "gbfr.vantrell" / "Vantrell.exe",
         std::filesystem::path("mods") / "gbfr.vantrell"},
        {"Vantrell.exe", std::nullopt},
        {"", std::nullopt},
#ifdef _WIN32
        {LR"(C:\Reloaded-II\Mods\gbfr.vantrell\Vantrell.exe)", LR"(C:\Reloaded-II\Mods\gbfr.vantrell)"},
#endif
    };
    for (const auto& c : cases) EXPECT_EQ(mod_folder_of(c.executable), c.expected) << c.executable;
    // The running test program stands in for the application here, so the expected folder is the
    // one that holds the test executable.
    EXPECT_EQ(current_mod_folder(), platform::executable_path()->parent_path());
}

TEST(TableDir, IsGbfrDataSystemTableUnderTheModFolder) {
    const auto mod = platform::path_from_utf8("Mods/gbfr.vantrell");
    EXPECT_EQ(table_dir(mod), mod / "GBFR" / "data" / "system" / "table");
}

TEST(Manifest, TheTextIsTheNineteenLinesReloadedIIReads) {
    EXPECT_EQ(manifest_text(), EXPECTED_MANIFEST);
    // The count includes the line break after the closing brace, which the damage check relies on
    // to recognise a complete file.
    EXPECT_EQ(std::count(manifest_text().begin(), manifest_text().end(), '\n'), 19);
    EXPECT_EQ(manifest_text().find('\r'), std::string_view::npos);
    // Where char is signed, a byte above 0x7F is negative and would pass the comparison without
    // the cast.
    for (const char c : manifest_text()) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(Manifest, IsWrittenIntoAnEmptyModFolder) {
    test::TempDir dir;
    // The accented letter in the folder name shows that the path is not lost in a narrow encoding
    // on the way to the file.
    const auto mod = dir.make_dir("Mods/gbfr.vant\xC3\xA9rell");
    ensure_manifest(mod);
    EXPECT_EQ(test::file_content(mod / "ModConfig.json"), std::string(EXPECTED_MANIFEST));
}

TEST(Manifest, ADamagedManifestIsWrittenAgainAndAnyOtherContentStays) {
    const std::string ours(EXPECTED_MANIFEST);
    // Both variants are valid JSON and differ from the current text in a single value, yet they
    // are treated differently: a changed version counts as the player's edit and stays, while the
    // earlier account name is replaced.
    std::string edited = ours;
    edited.replace(edited.find("1.0.0"), 5, "1.0.1");
    std::string first_release = ours;
    first_release.replace(first_release.find("WistfulHopes"), 12, "Ferrowind");
    struct Case {
        const char* name;
        std::string content;
        bool rewritten;
    };
    // A manifest that lacks only its final line break is complete JSON but still counts as cut
    // short. Unfinished JSON is replaced even when its ModId is another mod's. Leading comments
    // and a byte-order mark do not count as damage, though strict JSON allows no comments. The
    // large case is 2,097,152 spaces and two braces, and is left as it is.
    const Case cases[] = {
        {"empty", "", true},
        {"cut short", ours.substr(0, 700), true},
        {"cut before the last line break", ours.substr(0, ours.size() - 1), true},
        {"not JSON", "not json at all", true},
        {"JSON cut short, not ours", "{ \"ModId\": \"hand.edited\"", true},
        {"ours", ours, false},
        {"edited by the player", edited, false},
        {"another mod's manifest", "{ \"ModId\": \"hand.edited\" }", false},
        {"with a byte-order mark", "\xEF\xBB\xBF{}", false},
        {"the first release's, naming another account for the loader", first_release, true},
        {"with the player's comments", "// mine\n" + ours, false},
        {"larger than any manifest", std::string(2 << 20, ' ') + "{}", false},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        dir.write("ModConfig.json", c.content);
        ensure_manifest(dir.path());
        EXPECT_EQ(test::file_content(dir / "ModConfig.json"), c.rewritten ? ours : c.content) << c.name;
        // One entry means that no temporary file stays behind next to the manifest, whether or not
        // it was rewritten.
        EXPECT_EQ(platform::list_directory(dir.path())->size(), 1u) << c.name;
    }
    // Here ModConfig.json is a folder, and it must survive together with what is in it.
    test::TempDir dir;
    dir.write("ModConfig.json/inside.txt", "x");
    ensure_manifest(dir.path());
    EXPECT_EQ(test::file_content(dir / "ModConfig.json/inside.txt"), "x");
}

TEST(Manifest, DamagedMeansEmptyCutShortOrNotJson) {
    EXPECT_TRUE(is_damaged_manifest(""));
    EXPECT_TRUE(is_damaged_manifest(manifest_text().substr(0, 1)));
    EXPECT_TRUE(is_damaged_manifest(manifest_text().substr(0, manifest_text().size() - 1)));
    // Text after a complete value is damage too, and so is the trailing zero byte in the next
    // case, which the explicit length of 3 keeps in the string.
    EXPECT_TRUE(is_damaged_manifest("{\"ModId\": 1}\n{"));
    EXPECT_TRUE(is_damaged_manifest(std::string("{}\0", 3)));
    EXPECT_FALSE(is_damaged_manifest(manifest_text()));
    // Only the syntax is judged: a list is no usable manifest, but it is whole JSON and so not
    // damaged.
    EXPECT_FALSE(is_damaged_manifest("[]"));
}

TEST(LeftoverTemporaries, AreRemovedFromTheModFolderAndTheTableDirectory) {
    test::TempDir dir;
    const std::string leftover = ".4294967291-1.vantrell-tmp";  // no process has this id
    dir.write("picker_settings.json" + leftover, "{");
    dir.write("ModConfig.json" + leftover, "");
    dir.write("GBFR/data/system/table/gem.tbl" + leftover, "half");
    // The finished table shares the start of its name with the leftover beside it, so the clean-up
    // has to go by the ending.
    dir.write("GBFR/data/system/table/gem.tbl", "whole");
    remove_killed_runs_leftovers(dir.path());
    // The settings and the manifest were created here only as leftovers, so once those are gone
    // the GBFR folder is all that remains.
    EXPECT_EQ(platform::list_directory(dir.path())->size(), 1u);  // GBFR
    EXPECT_EQ(*platform::list_directory(table_dir(dir.path())), std::vector{dir / "GBFR/data/system/table/gem.tbl"});
}

TEST(Manifest, AFailedWriteIsSilent) {
    test::TempDir dir;
    // The call must neither throw, which would fail the test, nor create the missing folder.
    ensure_manifest(dir / "missing folder");
    EXPECT_FALSE(platform::entry_exists(dir / "missing folder"));
}

}  // namespace
}  // namespace vantrell
