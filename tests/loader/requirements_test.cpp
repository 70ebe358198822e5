#include "loader/requirements.h"
#include "discovery_fixture.h"
#include "fixtures/pe_image.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

using nlohmann::json;

constexpr std::string_view WARNING_TEXT = "Couldn't find Reloaded-II's Mods folder to check requirements.";
constexpr std::string_view READY_TEXT = "Loader ready - gbfrelink.utility.manager and its dependencies are installed.";

struct Installed {
    std::string folder;
    std::string manifest;  // content of ModConfig.json in that folder
};

struct Case {
    const char* name;
    std::optional<json> loader_config;  // ReloadedII.json; the Mods folder is filled in when "mods"
    std::vector<Installed> installed;
    std::vector<RequiredMod> expected_mods;
    RequirementTone expected_tone;
    std::string expected_text;
};

const json MODS_CONFIG = {{"ModConfigDirectory", "mods"}};

std::string loader_manifest(const json& dependencies) { return json{{"ModDependencies", dependencies}}.dump(); }

const Case CASES[] = {
    {"no ReloadedII.json",
     std::nullopt,
     {},
     {{"gbfrelink.utility.manager", false}},
     RequirementTone::Warning,
     std::string(WARNING_TEXT)},
    {"no ModConfigDirectory",
     json{{"LauncherPath", "R.exe"}},
     {},
     {{"gbfrelink.utility.manager", false}},
     RequirementTone::Warning,
     std::string(WARNING_TEXT)},
    {"ModConfigDirectory not a string",
     json{{"ModConfigDirectory", 3}},
     {},
     {{"gbfrelink.utility.manager", false}},
     RequirementTone::Warning,
     std::string(WARNING_TEXT)},
    {"loader missing",
     MODS_CONFIG,
     {{"other.mod", "{}"}},
     {{"gbfrelink.utility.manager", false}},
     RequirementTone::Missing,
     "Missing: gbfrelink.utility.manager  -  install it or the mod won't load."},
    {"second dependency missing",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({"reloaded.sharedlib.hooks", "gbfrelink.utility.manager.core"})},
      {"reloaded.sharedlib.hooks", "{}"}},
     {{"gbfrelink.utility.manager", true},
      {"reloaded.sharedlib.hooks", true},
      {"gbfrelink.utility.manager.core", false}},
     RequirementTone::Missing,
     "Missing: gbfrelink.utility.manager.core  -  install it or the mod won't load."},
    {"two dependencies missing",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({"b.second", "a.first"})}},
     {{"gbfrelink.utility.manager", true}, {"b.second", false}, {"a.first", false}},
     RequirementTone::Missing,
     "Missing: b.second, a.first  -  install it or the mod won't load."},
    {"everything installed",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({"dep.one"})}, {"dep.one", "not even json"}},
     {{"gbfrelink.utility.manager", true}, {"dep.one", true}},
     RequirementTone::Ready,
     std::string(READY_TEXT)},
    {"numbers and objects among the dependencies",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({5, "dep.one", json::object(), nullptr})}, {"dep.one", "{}"}},
     {{"gbfrelink.utility.manager", true}, {"dep.one", true}},
     RequirementTone::Ready,
     std::string(READY_TEXT)},
    {"manifest with byte-order marks",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", "\xEF\xBB\xBF\xEF\xBB\xBF" + loader_manifest({"dep.one"})}},
     {{"gbfrelink.utility.manager", true}, {"dep.one", false}},
     RequirementTone::Missing,
     "Missing: dep.one  -  install it or the mod won't load."},
    {"dependency under another folder name",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({"reloaded.sharedlib.hooks"})},
      {"reloaded.sharedlib.hooks-1.4.0", "{\"ModId\": \"reloaded.sharedlib.hooks\"}"}},
     {{"gbfrelink.utility.manager", true}, {"reloaded.sharedlib.hooks", false}},
     RequirementTone::Missing,
     "Missing: reloaded.sharedlib.hooks  -  install it or the mod won't load."},
    {"duplicates are kept",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", loader_manifest({"x.dep", "gbfrelink.utility.manager", "x.dep"})}},
     {{"gbfrelink.utility.manager", true}, {"x.dep", false}, {"gbfrelink.utility.manager", true}, {"x.dep", false}},
     RequirementTone::Missing,
     "Missing: x.dep, x.dep  -  install it or the mod won't load."},
    {"unreadable loader manifest",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", "{\"ModDependencies\": [\"x\""}},
     {{"gbfrelink.utility.manager", true}},
     RequirementTone::Ready,
     std::string(READY_TEXT)},
    {"ModDependencies not an array",
     MODS_CONFIG,
     {{"gbfrelink.utility.manager", json{{"ModDependencies", "x.dep"}}.dump()}},
     {{"gbfrelink.utility.manager", true}},
     RequirementTone::Ready,
     std::string(READY_TEXT)},
};

TEST(Requirements, CheckAndSummary) {
    for (const auto& c : CASES) {
        test::LoaderHome home;
        if (c.loader_config) {
            json config = *c.loader_config;
            if (config.contains("ModConfigDirectory") && config["ModConfigDirectory"] == "mods") {
                config["ModConfigDirectory"] = home.mods();
            }
            home.write_loader_config(config);
        }
        for (const auto& mod : c.installed)
            home.dir.write("Reloaded-II/Mods/" + mod.folder + "/ModConfig.json", mod.manifest);

        const auto status = check_requirements(home.sources());
        ASSERT_EQ(status.required_mods.size(), c.expected_mods.size()) << c.name;
        for (std::size_t i = 0; i < c.expected_mods.size(); ++i) {
            EXPECT_EQ(status.required_mods[i].mod_id, c.expected_mods[i].mod_id) << c.name << " #" << i;
            EXPECT_EQ(status.required_mods[i].installed, c.expected_mods[i].installed) << c.name << " #" << i;
        }
        EXPECT_EQ(status.mods_folder_found, c.expected_tone != RequirementTone::Warning) << c.name;
        EXPECT_EQ(status.all_installed, c.expected_tone == RequirementTone::Ready) << c.name;
        const auto summary = requirements_summary(status);
        EXPECT_EQ(summary.tone, c.expected_tone) << c.name;
        EXPECT_EQ(summary.text, c.expected_text) << c.name;
    }
}

TEST(Requirements, NoAppdataMeansNoModsFolder) {
    test::LoaderHome home;
    home.write_loader_config(json{{"ModConfigDirectory", home.mods()}});
    home.dir.write("Reloaded-II/Mods/gbfrelink.utility.manager/ModConfig.json", "{}");
    EXPECT_EQ(find_mods_folder(home.sources()), platform::path_from_utf8(home.mods()));
    EXPECT_EQ(find_mods_folder(home.sources_without_appdata()), std::nullopt);
    const auto status = check_requirements(home.sources_without_appdata());
    EXPECT_FALSE(status.mods_folder_found);
    EXPECT_FALSE(status.all_installed);
    ASSERT_EQ(status.required_mods.size(), 1u);
    EXPECT_FALSE(status.required_mods[0].installed);
}

TEST(Requirements, AnEmptyModsFolderTextIsAFoundRelativeFolder) {
    test::LoaderHome home;
    home.write_loader_config(json{{"ModConfigDirectory", ""}});
    EXPECT_EQ(find_mods_folder(home.sources()), std::filesystem::path());
    EXPECT_TRUE(check_requirements(home.sources()).mods_folder_found);
}

TEST(Requirements, InstalledMeansTheManifestCanBeExamined) {
    test::TempDir dir;
    dir.write("with manifest/ModConfig.json", "");
    dir.make_dir("without manifest");
    dir.write("manifest folder/ModConfig.json/x", "");
    EXPECT_TRUE(is_mod_installed(dir.path(), "with manifest"));
    EXPECT_FALSE(is_mod_installed(dir.path(), "without manifest"));
    EXPECT_TRUE(is_mod_installed(dir.path(), "manifest folder"));
    EXPECT_FALSE(is_mod_installed(dir.path(), "missing"));
    EXPECT_FALSE(is_mod_installed(dir / "missing", "with manifest"));
}

TEST(RequirementsSummary, AFalseFoundFlagWinsOverEverythingElse) {
    const RequirementStatus odd{{{"gbfrelink.utility.manager", true}}, false, true};
    EXPECT_EQ(requirements_summary(odd).tone, RequirementTone::Warning);
}

TEST(Requirements, TheGameIsCheckedAtItsPath) {
    test::LoaderHome home;
    const auto image = test::build_pe_image({.params = test::version_params(2, 0, 4)});
    const auto exe = home.dir.write("Game/granblue_fantasy_relink.exe",
                                    std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    const auto other = home.dir.write("Game/other.exe", "MZ");
    struct Case {
        std::string path;
        std::string note;
        bool found;
        std::string version;
        std::string problem;
        std::string search_note;
    };
    const Case cases[] = {
        {platform::path_to_utf8(exe), "ignored", true, "2.0.4", "", ""},
        {platform::path_to_utf8(other), "", true, "", "it is not a Windows program", ""},
        {platform::path_to_utf8(home.dir / "Game/missing.exe"), "", false, "", "", ""},
        {"", "Steam was not found.", false, "", "", "Steam was not found."},
    };
    for (const auto& c : cases) {
        ModPaths paths;
        paths.game_path = c.path;
        paths.game_search_note = c.note;
        const GameCheck game = check_requirements(home.sources(), paths).game;
        EXPECT_EQ(game.path, c.path);
        EXPECT_EQ(game.found, c.found) << c.path;
        EXPECT_EQ(game.version ? game.version->text() : "", c.version) << c.path;
        EXPECT_EQ(game.version_problem, c.problem) << c.path;
        EXPECT_EQ(game.search_note, c.search_note) << c.path;
    }
}

}  // namespace
}  // namespace vantrell
