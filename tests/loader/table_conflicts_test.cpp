/*
 * Builds a throwaway Reloaded-II home on disk and compares what the requirement check reports
 * about clashing table files, load order and the loader's version with expected values. In the
 * fixture tests, SetUp writes the loader config, the test then adds mod folders and an enabled
 * list, and check() runs last because it reads what the earlier steps wrote. The load order test
 * skips the home and calls load_order on a bare folder of manifests, while the version test makes
 * a new home for each manifest.
 */
#include "loader/table_conflicts.h"
#include "discovery_fixture.h"
#include "loader/mod_index.h"
#include "loader/requirements.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

using nlohmann::json;

class TableConflictsTest : public ::testing::Test {
protected:
    test::LoaderHome home;

    void SetUp() override {
        // add_mod writes to a literal "Reloaded-II/Mods" path under home.dir, so home.mods() has
        // to name that same folder or the check would look where no mods were added.
        home.write_loader_config(json{{"LauncherPath", "R.exe"},
                                      {"ApplicationConfigDirectory", home.applications()},
                                      {"ModConfigDirectory", home.mods()}});
    }

    // The value goes into EnabledMods unchanged, so a test can also pass something that is not a
    // list. Tests that loop call this again and count on the new value replacing the old one.
    void enable(const json& enabled_mods) const {
        home.add_application("granblue_fantasy_relink.exe",
                             {{"AppId", "granblue_fantasy_relink.exe"}, {"EnabledMods", enabled_mods}});
    }

    // A mod folder with its manifest and these files under GBFR/data/system/table.
    void add_mod(std::string_view folder, const json& manifest, const std::vector<std::string>& table_files) const {
        const std::string base = "Reloaded-II/Mods/" + std::string(folder);
        home.dir.write(base + "/ModConfig.json", manifest.dump());
        // Every file gets the same content, so a conflict can only come from its name.
        for (const auto& file : table_files) home.dir.write(base + "/GBFR/data/system/table/" + file, "table");
    }

    TableConflicts check() const { return check_requirements(home.sources()).conflicts; }
};

TEST_F(TableConflictsTest, ListsEnabledModsThatShipTheSameTables) {
    add_mod("gbfr.vantrell", {{"ModId", "gbfr.vantrell"}}, {"gem.tbl", "gacha_lot.tbl", "skill_lot.tbl"});
    add_mod("Other Mod Folder", {{"ModId", "other.mod.id"}, {"ModName", "Some Other Mod"}},
            {"gacha_lot.tbl", "weapon.tbl", "gem.tbl"});
    add_mod("second.mod", {{"ModId", "second.mod"}}, {"GEM_RARE.TBL", "text/en/text.msg"});
    add_mod("text.only", {{"ModId", "text.only"}, {"ModName", "Text"}}, {"text/ja/x.msg", "gem.tbl.bak"});
    add_mod("disabled.mod", {{"ModId", "disabled.mod"}, {"ModName", "Disabled"}}, {"gem.tbl"});
    // A folder named after one id whose manifest names another is not that mod's folder.
    add_mod("impostor.mod", {{"ModId", "someone.else"}}, {"gacha.tbl"});
    // The null entry and the id with no folder must be passed over without stopping the walk:
    // second.mod stands after the null and is still expected in the result.
    enable({"gbfrelink.utility.manager", "gbfr.vantrell", "other.mod.id", nullptr, "impostor.mod", "text.only",
            "second.mod", "not.installed"});

    const TableConflicts conflicts = check();
    EXPECT_FALSE(conflicts.cut_short);
    ASSERT_EQ(conflicts.mods.size(), 2u);
    EXPECT_EQ(conflicts.mods[0].mod_id, "other.mod.id");
    EXPECT_EQ(conflicts.mods[0].mod_name, "Some Other Mod");
    // weapon.tbl is shared with nobody here and stays out. The order is also checked: gem.tbl
    // comes first although this mod's files were written with gacha_lot.tbl first.
    EXPECT_EQ(conflicts.mods[0].tables, (std::vector<std::string>{"gem.tbl", "gacha_lot.tbl"}));
    EXPECT_EQ(conflicts.mods[0].winner, ConflictWinner::Them);
    EXPECT_EQ(conflicts.mods[1].mod_id, "second.mod");
    EXPECT_EQ(conflicts.mods[1].mod_name, "");
    // The name is expected in lower case although the file is GEM_RARE.TBL. No gem_rare.tbl was
    // written for gbfr.vantrell, so the names compared against do not come from its folder in this
    // test.
    EXPECT_EQ(conflicts.mods[1].tables, (std::vector<std::string>{"gem_rare.tbl"}));
}

TEST_F(TableConflictsTest, DisabledModsDoNotCount) {
    add_mod("other.mod.id", {{"ModId", "other.mod.id"}}, {"gem.tbl"});
    // The third value names the installed mod, but as a bare string instead of a list, and the
    // last is null; both must count as nothing enabled.
    for (const json& enabled : {json::array(), json::array({"gbfr.vantrell"}), json("other.mod.id"), json()}) {
        enable(enabled);
        EXPECT_TRUE(check().mods.empty()) << enabled;
    }
}

// Reloaded-II loads the enabled mods in list order, each mod's dependencies first; the loader mod
// hands the game the copy of the mod loaded last.
TEST_F(TableConflictsTest, SaysWhoseTablesTheGameGets) {
    struct Mod {
        const char* id;
        std::vector<std::string> dependencies;
        bool ships_gem;
    };
    struct Case {
        const char* name;
        std::vector<Mod> mods;
        json enabled;
        std::vector<std::pair<std::string, ConflictWinner>> expected;  // in load order
    };
    // In the third case the list is lib.user, gbfr.vantrell, tables.lib. lib.user pulls tables.lib
    // in ahead of itself, giving tables.lib, lib.user, gbfr.vantrell, so Vantrell's copy is the
    // later one and the winner is Us. lib.user ships no table and therefore has no expected entry.
    const Case cases[] = {
        {"one before and one after",
         {{"before.mod", {}, true}, {"after.mod", {}, true}},
         {"before.mod", "gbfr.vantrell", "after.mod"},
         {{"before.mod", ConflictWinner::Us}, {"after.mod", ConflictWinner::Them}}},
        {"listed first, but needs Vantrell: loads after it",
         {{"uses.vantrell", {"gbfr.vantrell"}, true}},
         {"uses.vantrell", "gbfr.vantrell"},
         {{"uses.vantrell", ConflictWinner::Them}}},
        {"listed last, but a dependency of a mod before Vantrell",
         {{"lib.user", {"tables.lib"}, false}, {"tables.lib", {}, true}},
         {"lib.user", "gbfr.vantrell", "tables.lib"},
         {{"tables.lib", ConflictWinner::Us}}},
        {"a dependency that is not enabled loads all the same",
         {{"needs.tables", {"tables.dep"}, false}, {"tables.dep", {}, true}},
         {"gbfr.vantrell", "needs.tables"},
         {{"tables.dep", ConflictWinner::Them}}},
        {"Vantrell not enabled", {{"other.mod", {}, true}}, {"other.mod"}, {{"other.mod", ConflictWinner::NotLoaded}}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(home.dir / "Reloaded-II/Mods");
        // Vantrell's folder exists in every case, so NotLoaded in the last one follows from the
        // enabled list and not from a missing mod.
        add_mod("gbfr.vantrell", {{"ModId", "gbfr.vantrell"}, {"ModDependencies", {"gbfrelink.utility.manager"}}},
                {"gem.tbl"});
        for (const Mod& mod : c.mods) {
            add_mod(mod.id, {{"ModId", mod.id}, {"ModDependencies", mod.dependencies}},
                    mod.ships_gem ? std::vector<std::string>{"gem.tbl"} : std::vector<std::string>{});
        }
        enable(c.enabled);
        const TableConflicts conflicts = check();
        // Must stay an ASSERT: the loop below indexes conflicts.mods by the expected size.
        ASSERT_EQ(conflicts.mods.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(conflicts.mods[i].mod_id, c.expected[i].first) << c.name;
            EXPECT_EQ(conflicts.mods[i].winner, c.expected[i].second) << c.name;
        }
    }
}

TEST(LoadOrder, DependenciesComeFirstAndEachModOnce) {
    test::TempDir dir;
    const auto mod = [&](std::string_view id, const json& dependencies) {
        dir.write(std::string(id) + "/ModConfig.json", json{{"ModId", id}, {"ModDependencies", dependencies}}.dump());
    };
    mod("a", {"b", "c"});
    mod("b", {"c"});
    // A plain {} would become JSON null here, not an empty list.
    mod("c", json::array());
    mod("loop.one", {"loop.two"});
    mod("loop.two", {"loop.one"});
    ModIndex index(dir.path());
    EXPECT_EQ(load_order({"a"}, index).mod_ids, (std::vector<std::string>{"c", "b", "a"}));
    // The first c is placed at once, a then brings in only b, the second c adds nothing, and an id
    // without a manifest keeps its place in the list.
    EXPECT_EQ(load_order({"c", "a", "c", "unknown"}, index).mod_ids,
              (std::vector<std::string>{"c", "b", "a", "unknown"}));
    // A dependency loop ends: each mod is placed once.
    EXPECT_EQ(load_order({"loop.one"}, index).mod_ids, (std::vector<std::string>{"loop.two", "loop.one"}));
}

TEST_F(TableConflictsTest, AHugeModsFolderIsLookedThroughOnlyInPart) {
    // The <= makes one folder more than the limit. They hold no manifest but still have to count
    // towards it. Whether far.away is found is left unchecked, as directory iteration has no fixed
    // order.
    for (std::size_t i = 0; i <= MAX_MOD_FOLDERS_EXAMINED; ++i)
        home.dir.make_dir("Reloaded-II/Mods/m" + std::to_string(i));
    add_mod("Far Away", {{"ModId", "far.away"}}, {"gem.tbl"});
    enable({"far.away"});
    const TableConflicts conflicts = check();
    EXPECT_TRUE(conflicts.cut_short);
}

TEST_F(TableConflictsTest, ALongListOfEnabledModsIsLookedThroughOnlyInPart) {
    json enabled = json::array();
    // The missing ids alone exceed the limit, so late.mod lies past the cut. List order is fixed,
    // which is why an empty result can be expected here even though late.mod is installed and
    // ships gem.tbl.
    for (std::size_t i = 0; i <= MAX_ENABLED_MODS_EXAMINED; ++i) enabled.push_back("missing." + std::to_string(i));
    enabled.push_back("late.mod");
    add_mod("late.mod", {{"ModId", "late.mod"}}, {"gem.tbl"});
    enable(enabled);
    const TableConflicts conflicts = check();
    EXPECT_TRUE(conflicts.cut_short);
    EXPECT_TRUE(conflicts.mods.empty());
}

TEST(LoaderVersion, IsTheLoaderManifestsModVersion) {
    // A leading UTF-8 byte-order mark must not hide the version. A numeric ModVersion gives no
    // version instead of being turned into text, the same result as a missing field or a file that
    // is not JSON.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {json{{"ModId", LOADER_MOD_ID}, {"ModVersion", "2.0.1"}, {"ModDependencies", json::array()}}.dump(), "2.0.1"},
        {"\xEF\xBB\xBF" + json{{"ModId", LOADER_MOD_ID}, {"ModVersion", "1.3.0"}}.dump(), "1.3.0"},
        {json{{"ModId", LOADER_MOD_ID}, {"ModVersion", 2}}.dump(), std::nullopt},
        {json{{"ModId", LOADER_MOD_ID}}.dump(), std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& [manifest, expected] : cases) {
        test::LoaderHome home;
        // Only the mods folder is configured, so the version has to be found without a launcher
        // path or an applications folder in the settings.
        home.write_loader_config(json{{"ModConfigDirectory", home.mods()}});
        home.dir.write("Reloaded-II/Mods/gbfrelink.utility.manager/ModConfig.json", manifest);
        EXPECT_EQ(check_requirements(home.sources()).loader_version, expected) << manifest;
    }
}

}  // namespace
}  // namespace vantrell
