/*
 * Runs check_requirements over small installations written to disk and compares what it reports
 * about the Mods folder, the loader, the loader's dependencies and the game executable. The first
 * test is driven by a table: each row supplies settings and manifests, and one loop writes them
 * out, runs the check and compares the result. The remaining tests build their own trees for
 * missing APPDATA, empty folder texts and different kinds of game path. Each test works in its own
 * LoaderHome, so files from one cannot satisfy another.
 */
#include "loader/requirements.h"
#include "discovery_fixture.h"
#include "fixtures/pe_image.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

using nlohmann::json;

// What the check is expected to find; the card's words for it are the app's.
enum class Found { NoModsFolder, SomeMissing, AllInstalled };

// One mod to write under the Mods folder. The folder may hold a slash, which puts the mod a level
// deeper, and the manifest is raw text rather than json so that a row can hold content that does
// not parse.
struct Installed {
    std::string folder;
    std::string manifest;  // content of ModConfig.json in that folder
};

// A loader_config of nullopt means no settings file is written at all, which differs from a file
// lacking the key. The order of expected_mods matters, because it is compared index by index.
struct Case {
    const char* name;
    std::optional<json> loader_config;  // ReloadedII.json; the Mods folder is filled in when "mods"
    std::vector<Installed> installed;
    std::vector<RequiredMod> expected_mods;
    Found expected;
};

// Must stay above CASES: both are initialised at run time in order of definition, and the rows
// copy this object.
const json MODS_CONFIG = {{"ModConfigDirectory", "mods"}};

// A manifest as Reloaded-II reads it: with its ModId.
std::string manifest(std::string_view id, const json& more = json::object()) {
    // Works on a copy, and sets ModId last so that the id argument wins over a ModId in the extra
    // fields.
    json out = more;
    out["ModId"] = id;
    return out.dump();
}
// A braced list of texts arrives here as a JSON array. For no dependencies pass json::array(),
// since empty braces would make a JSON null instead.
std::string loader_manifest(const json& dependencies) {
    return manifest("gbfrelink.utility.manager", {{"ModDependencies", dependencies}});
}

// In each row the loader comes first in expected_mods, even when it is missing. Its dependencies
// follow in manifest order, and only when its manifest can be used: with 5 among the dependencies
// the loader counts as not installed and dep.one is not listed, although its folder is there.
const Case CASES[] = {
    {"no ReloadedII.json", std::nullopt, {}, {{"gbfrelink.utility.manager", false}}, Found::NoModsFolder},
    {"no ModConfigDirectory",
     json{{"LauncherPath", "R.exe"}},
     {},
     {{"gbfrelink.utility.manager", false}},
     Found::NoModsFolder},
    {"ModConfigDirectory not a string",
     json{{"ModConfigDirectory", 3}},
     {},
     {{"gbfrelink.utility.manager", false}},
     Found::NoModsFolder},
    {"loader missing",
     MODS_CONFIG,
     {{"other.mod", manifest("other.mod")}},
     {{"gbfrelink.utility.manager", false}},
     Found::SomeMissing},
    {"second dependency missing",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({"reloaded.sharedlib.hooks", "gbfrelink.utility.manager.core"})},
      {"reloaded.sharedlib.hooks", manifest("reloaded.sharedlib.hooks")}},
     {{"gbfrelink.utility.manager", true},
      {"reloaded.sharedlib.hooks", true},
      {"gbfrelink.utility.manager.core", false}},
     Found::SomeMissing},
    {"two dependencies missing",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({"b.second", "a.first"})}},
     {{"gbfrelink.utility.manager", true}, {"b.second", false}, {"a.first", false}},
     Found::SomeMissing},
    {"everything installed",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({"dep.one"})}, {"dep.one", manifest("dep.one")}},
     {{"gbfrelink.utility.manager", true}, {"dep.one", true}},
     Found::AllInstalled},
    // Reloaded-II drops a mod whose manifest is not JSON, or names no ModId.
    {"a dependency Reloaded-II cannot read",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({"dep.one", "dep.two"})},
      {"dep.one", "not even json"},
      {"dep.two", "{}"}},
     {{"gbfrelink.utility.manager", true}, {"dep.one", false}, {"dep.two", false}},
     Found::SomeMissing},
    {"nulls among the dependencies",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({nullptr, "dep.one", nullptr})}, {"dep.one", manifest("dep.one")}},
     {{"gbfrelink.utility.manager", true}, {"dep.one", true}},
     Found::AllInstalled},
    // Reloaded-II reads ModDependencies as a list of texts: anything else drops the mod.
    {"numbers and objects among the dependencies",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({5, "dep.one", json::object()})}, {"dep.one", manifest("dep.one")}},
     {{"gbfrelink.utility.manager", false}},
     Found::SomeMissing},
    {"manifest with byte-order marks",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", "\xEF\xBB\xBF\xEF\xBB\xBF" + loader_manifest({"dep.one"})}},
     {{"gbfrelink.utility.manager", true}, {"dep.one", false}},
     Found::SomeMissing},
    // Folder names mean nothing to Reloaded-II: mods are known by their ModId.
    {"loader and dependency under other folder names",
     MODS_CONFIG,
     {{"GBFR Utility Manager 2.1", loader_manifest({"reloaded.sharedlib.hooks"})},
      {"reloaded.sharedlib.hooks-1.4.0", manifest("reloaded.sharedlib.hooks")}},
     {{"gbfrelink.utility.manager", true}, {"reloaded.sharedlib.hooks", true}},
     Found::AllInstalled},
    {"a folder named after the id holding another mod",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", manifest("someone.else")}},
     {{"gbfrelink.utility.manager", false}},
     Found::SomeMissing},
    {"a mod one folder deeper",
     MODS_CONFIG,
     {{"Downloads/gbfrelink.utility.manager", loader_manifest(json::array())}},
     {{"gbfrelink.utility.manager", true}},
     Found::AllInstalled},
    {"duplicates are kept",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({"x.dep", "gbfrelink.utility.manager", "x.dep"})}},
     {{"gbfrelink.utility.manager", true}, {"x.dep", false}, {"gbfrelink.utility.manager", true}, {"x.dep", false}},
     Found::SomeMissing},
    {"ModDependencies not an array",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", manifest("gbfrelink.utility.manager", {{"ModDependencies", "x.dep"}})}},
     {{"gbfrelink.utility.manager", false}},
     Found::SomeMissing},
};

TEST(Requirements, FindsTheLoaderAndItsDependencies) {
    for (const auto& c : CASES) {
        // A new home for each row, so mods written for an earlier row cannot make a later one
        // pass.
        test::LoaderHome home;
        if (c.loader_config) {
            json config = *c.loader_config;
            // The contains test has to come first: operator[] on a non-const json object inserts a
            // missing key as null, which would change the row that has no ModConfigDirectory. A
            // value of 3 compares unequal to the text and is written unchanged.
            if (config.contains("ModConfigDirectory") && config["ModConfigDirectory"] == "mods") {
                config["ModConfigDirectory"] = home.mods();
            }
            home.write_loader_config(config);
        }
        for (const auto& mod : c.installed)
            home.dir.write("Reloaded-II/Mods/" + mod.folder + "/ModConfig.json", mod.manifest);

        const auto status = check_requirements(home.sources());
        // Stops the test before the loop below could index past the end of a shorter result.
        ASSERT_EQ(status.required_mods.size(), c.expected_mods.size()) << c.name;
        for (std::size_t i = 0; i < c.expected_mods.size(); ++i) {
            EXPECT_EQ(status.required_mods[i].mod_id, c.expected_mods[i].mod_id) << c.name << " #" << i;
            EXPECT_EQ(status.required_mods[i].installed, c.expected_mods[i].installed) << c.name << " #" << i;
        }
        // Together these two flags tell the three outcomes apart: NoModsFolder is false and false,
        // SomeMissing is true and false, AllInstalled is true and true.
        EXPECT_EQ(status.mods_folder_found, c.expected != Found::NoModsFolder) << c.name;
        EXPECT_EQ(status.all_installed, c.expected == Found::AllInstalled) << c.name;
    }
}

TEST(Requirements, NoAppdataMeansNoModsFolder) {
    test::LoaderHome home;
    home.write_loader_config(json{{"ModConfigDirectory", home.mods()}});
    home.dir.write("Reloaded-II/Mods/gbfrelink.utility.manager/ModConfig.json", loader_manifest(json::array()));
    // Shows that the tree is complete when APPDATA is known, so the failure below can only come
    // from the changed sources.
    EXPECT_TRUE(check_requirements(home.sources()).all_installed);
    const auto status = check_requirements(home.sources_without_appdata());
    EXPECT_FALSE(status.mods_folder_found);
    EXPECT_FALSE(status.all_installed);
    // The loader is still listed, as not installed, when there is no folder to look in.
    ASSERT_EQ(status.required_mods.size(), 1u);
    EXPECT_FALSE(status.required_mods[0].installed);
}

// An empty folder text names no folder (a way to have Reloaded-II put its default back): the
// default beside the launcher, or none without one.
TEST(Requirements, AnEmptyFolderTextNamesNoFolder) {
    test::LoaderHome home;
    const std::string launcher = platform::path_to_utf8(home.dir / "R2/Reloaded-II.exe");
    home.write_loader_config(json{{"LauncherPath", launcher}, {"ModConfigDirectory", ""}});
    home.dir.write("R2/Mods/gbfrelink.utility.manager/ModConfig.json", loader_manifest(json::array()));
    const RequirementStatus status = check_requirements(home.sources());
    EXPECT_TRUE(status.all_installed);
    // Both optionals are checked before the lines below dereference them.
    ASSERT_TRUE(status.folders && status.folders->mods);
    EXPECT_EQ(status.folders->mods->choice, FolderChoice::Default);
    EXPECT_EQ(status.folders->mods->configured, std::nullopt);
    EXPECT_EQ(status.folders->mods->path, home.dir / "R2/Mods");

    // R2/Mods still holds the loader, but with the launcher empty as well, nothing in the settings
    // leads to it.
    home.write_loader_config(json{{"LauncherPath", ""}, {"ModConfigDirectory", ""}});
    EXPECT_FALSE(check_requirements(home.sources()).mods_folder_found);
}

TEST(Requirements, TheGameIsCheckedAtItsPath) {
    test::LoaderHome home;
    const auto image = test::build_pe_image({.params = test::version_params(2, 0, 4)});
    // The view is given the image's size explicitly because the bytes contain zeros, where a plain
    // C string would end.
    const auto exe = home.dir.write("Game/granblue_fantasy_relink.exe",
                                    std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    const auto other = home.dir.write("Game/other.exe", "MZ");
    const SteamProblem no_steam{SteamProblemKind::SteamNotFound};
    struct Case {
        std::string path;
        SteamProblem search;
        bool found;
        bool folder;
        std::string version;
        GameVersionProblem problem;
        SteamProblem search_problem;
    };
    // The first and fourth rows pass in the same search problem. It is reported only for the empty
    // path; where a path is given, the outcome for that path stands alone. A missing file gives
    // found false without a version problem, while a file holding just "MZ" is found but is
    // NotWindowsProgram.
    const Case cases[] = {
        {platform::path_to_utf8(exe), no_steam, true, false, "2.0.4", GameVersionProblem::None, {}},
        {platform::path_to_utf8(other), {}, true, false, "", GameVersionProblem::NotWindowsProgram, {}},
        {platform::path_to_utf8(home.dir / "Game/missing.exe"), {}, false, false, "", GameVersionProblem::None, {}},
        {"", no_steam, false, false, "", GameVersionProblem::None, no_steam},
        // The folder holding the game: named as such, not read as a program.
        {platform::path_to_utf8(home.dir / "Game"), {}, true, true, "", GameVersionProblem::None, {}},
    };
    for (const auto& c : cases) {
        ModPaths paths;
        paths.game_path = c.path;
        paths.game_search = c.search;
        const GameCheck game = check_requirements(home.sources(), paths).game;
        EXPECT_EQ(game.path, c.path);
        EXPECT_EQ(game.found, c.found) << c.path;
        EXPECT_EQ(game.folder, c.folder) << c.path;
        // An absent version is compared as empty text, so the rows without one expect "".
        EXPECT_EQ(game.version ? game.version->text() : "", c.version) << c.path;
        EXPECT_EQ(game.version_problem, c.problem) << c.path;
        EXPECT_EQ(game.search_problem, c.search_problem) << c.path;
    }
}

}  // namespace
}  // namespace vantrell
