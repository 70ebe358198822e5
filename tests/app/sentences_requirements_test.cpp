#include "loader/requirement_findings.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

constexpr auto GOOD = FindingTone::Good;
constexpr auto NOTE = FindingTone::Note;
constexpr auto WARNING = FindingTone::Warning;

const std::string ONE_TAKES_EFFECT =
    "The loader uses only one mod's copy of a table: disable the other mod in Reloaded-II, or accept that only one "
    "of the two takes effect.";

GameCheck game(std::string version) {
    return {.path = "D:\\Games\\granblue_fantasy_relink.exe", .found = true, .version = parse_version_number(version)};
}

RequirementStatus status(GameCheck game_check, std::optional<std::string> loader_version = "2.0.1",
                         TableConflicts conflicts = {}) {
    RequirementStatus s;
    s.required_mods = {{"gbfrelink.utility.manager", true}, {"reloaded.sharedlib.hooks", true}};
    s.mods_folder_found = true;
    s.all_installed = true;
    s.loader_version = std::move(loader_version);
    s.game = std::move(game_check);
    s.conflicts = std::move(conflicts);
    return s;
}

struct Case {
    const char* name;
    RequirementStatus status;
    std::vector<std::pair<FindingTone, std::string>> expected;
};

TEST(RequirementFindings, TextsAndTones) {
    GameCheck unknown = game("2.0.3");
    unknown.version.reset();
    unknown.version_problem = "it has no version resource";
    RequirementStatus loader_missing = status(game("2.0.3"), "1.0.0");
    loader_missing.required_mods[0].installed = false;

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
           "Game found, version unknown (it has no version resource); the checks of its tables decide whether "
           "Vantrell can use them."}}},
        {"no game path",
         status(GameCheck{.search_note = "Steam was not found."}),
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
          {NOTE, "Loader version unknown: its ModConfig.json names no ModVersion; game 2.0.x needs 2.0.1 or later."}}},
        {"loader version not a number",
         status(game("2.0.3"), "latest"),
         {{GOOD, "Game 2.0.3 found."},
          {NOTE, "Loader version \"latest\" is not a version number; game 2.0.x needs 2.0.1 or later."}}},
        {"loader not installed: the summary says so", loader_missing, {{GOOD, "Game 2.0.3 found."}}},
        {"two conflicting mods",
         status(game("2.0.3"), "2.0.1",
                {.mods = {{"other.mod.id", "Some Other Mod", {"gem.tbl", "gacha_lot.tbl"}},
                          {"second.mod", "", {"gem_rare.tbl"}}}}),
         {{GOOD, "Game 2.0.3 found."},
          {WARNING, "Also changes gem.tbl, gacha_lot.tbl: Some Other Mod (other.mod.id)"},
          {WARNING, "Also changes gem_rare.tbl: second.mod"},
          {WARNING, ONE_TAKES_EFFECT}}},
        {"mods looked through in part",
         status(game("2.0.3"), "2.0.1", {.cut_short = true}),
         {{GOOD, "Game 2.0.3 found."},
          {NOTE,
           "The Mods folder or the list of enabled mods is very large: only part of it was looked through for other "
           "mods that change the same tables."}}},
        {"mods not looked for",
         status(game("2.0.3"), "2.0.1", {.not_checked = "Not looked for."}),
         {{GOOD, "Game 2.0.3 found."}, {NOTE, "Not looked for."}}},
    };
    for (const auto& c : cases) {
        const std::vector<Finding> findings = requirement_findings(c.status);
        ASSERT_EQ(findings.size(), c.expected.size()) << c.name;
        bool warning = false;
        for (std::size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].tone, c.expected[i].first) << c.name << " #" << i;
            if (!c.expected[i].second.empty()) {
                EXPECT_EQ(findings[i].text, c.expected[i].second) << c.name << " #" << i;
            }
            warning = warning || c.expected[i].first == WARNING;
        }
        EXPECT_EQ(has_warning(findings), warning) << c.name;
    }
}

}  // namespace
}  // namespace vantrell
