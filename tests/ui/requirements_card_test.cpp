// The requirements card's findings over real files: the game's version read from its executable,
// the loader's version and other enabled mods that ship the same tables.

#include "ui/ui_driver.h"

#include "app/state.h"
#include "fixtures/pe_image.h"
#include "platform/platform.h"
#include "ui/requirements_panel.h"
#include "ui/theme.h"

#include <nlohmann/json.hpp>

namespace vantrell::ui::testing {
namespace {

using nlohmann::json;
using testing::PrintTo;  // cases print as their name

// Builds a small Reloaded-II installation and game in a temporary folder, lets the real
// requirements check read it, and compares the card drawn with the expected fill, lines and
// colours. The check runs as a background job, so tests start it, settle the jobs and draw another
// frame before they look. The parameterized cases vary the game's version, the loader's version
// and the other mods. The tests after them set the state directly to cover the time before the
// first result and the paths section.
constexpr ImU32 READY_FILL = IM_COL32(23, 50, 38, 255);
constexpr ImU32 WARNING_FILL = IM_COL32(64, 54, 28, 255);
const std::string READY = "Loader ready - gbfrelink.utility.manager and its dependencies are installed.";
// The shared end of the conflict sentences. It begins with the full stop because the cases put it
// right after "win" or "wins".
const std::string TO_GIVE_YOUR_PICKS =
    ". To give the game your picks, untick it for the game in Reloaded-II, or drag Vantrell below it in the game's "
    "mod list.";

using test::utf8;

// The folder's name and the ModId in the manifest are separate, as one need not match the other:
// the first conflicting mod lives in "Other" but is listed and reported as other.mod.id.
struct OtherMod {
    std::string folder;
    json manifest;
    std::vector<std::string> tables;
    bool enabled = true;
};

struct RequirementsCardCase {
    const char* name;
    std::vector<std::uint8_t> exe;  // the game's executable
    std::string loader_version;
    std::vector<OtherMod> mods;
    ImU32 fill;
    // The order counts: each line must be drawn after the one before it.
    std::vector<std::pair<std::string, ImU32>> lines;  // under the summary, with their colours
};

std::vector<std::uint8_t> game(std::uint8_t major, std::uint8_t minor, std::uint8_t patch) {
    return test::build_pe_image({.params = test::version_params(major, minor, patch)});
}

class RequirementsCardTest : public UiTest, public ::testing::WithParamInterface<RequirementsCardCase> {
protected:
    // Reloaded-II with the loader mod and the game's application, the game, and the other mods.
    void set_up_machine(const RequirementsCardCase& c) {
        // The length is passed along because the executable's bytes include zeros, and a string
        // made from the pointer alone would end at the first one.
        const auto exe = dir.write("Game/granblue_fantasy_relink.exe",
                                   std::string(reinterpret_cast<const char*>(c.exe.data()), c.exe.size()));
        // This file says where the Apps and Mods folders are. The loader's manifest and the game's
        // application are written below those same two folders, so the paths here and there must
        // agree.
        dir.write("Roaming/Reloaded-Mod-Loader-II/ReloadedII.json",
                  json{{"ApplicationConfigDirectory", utf8(dir / "Apps")}, {"ModConfigDirectory", utf8(dir / "Mods")}}
                      .dump());
        dir.write("Mods/gbfrelink.utility.manager/ModConfig.json",
                  json{{"ModId", "gbfrelink.utility.manager"}, {"ModVersion", c.loader_version}}.dump());
        // The position in this list is the load order. Other mods are added behind gbfr.vantrell,
        // which is why the expected sentences say that they load after it and that their tables
        // win.
        json enabled = {"gbfrelink.utility.manager", "gbfr.vantrell"};
        for (const OtherMod& mod : c.mods) {
            dir.write("Mods/" + mod.folder + "/ModConfig.json", mod.manifest.dump());
            // One letter is enough as content, since the findings speak of which tables a mod
            // ships and not of what is in them.
            for (const auto& table : mod.tables)
                dir.write("Mods/" + mod.folder + "/GBFR/data/system/table/" + table, "t");
            // A disabled mod still has its manifest and tables on disk and is only left out of the
            // list. It must therefore cause no finding.
            if (mod.enabled) enabled.push_back(mod.manifest["ModId"]);
        }
        // Written after the loop, when the list of enabled mods is complete.
        dir.write("Apps/game/AppConfig.json",
                  json{{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", utf8(exe)}, {"EnabledMods", enabled}}
                      .dump());
        // Discovery starts from the temporary Roaming folder and not from that of the computer
        // running the tests.
        ui.state.discovery = DiscoverySources{utf8(dir / "Roaming"), {}};
        ui.state.paths.game_path = utf8(exe);
        ui.state.paths.mod_folder = dir.make_dir("Mods/Vantrell");  // where Reloaded-II sees it
    }
};

TEST_P(RequirementsCardTest, FindingsUnderTheSummaryInTheirTones) {
    const RequirementsCardCase& c = GetParam();
    set_up_machine(c);
    ui.frame();
    ui.click("Requirement details");
    ui.click("Re-check");
    // "Re-check" only starts the work. Without settling the jobs, the next frame could still show
    // the earlier result.
    ui.state.jobs->settle(ui.state);
    ui.frame();

    // Checked before front(), which must not be called on an empty list.
    ASSERT_FALSE(ui.cards().empty());
    const ShownCard& card = ui.cards().front();
    EXPECT_EQ(card.fill, c.fill);
    const ShownText* summary = ui.text(READY);
    ASSERT_NE(summary, nullptr);
    // Starts at the summary's place in the drawing order and moves on with each line found, so a
    // line above the summary fails just like two lines that changed places.
    int previous = ui.text_order(READY);
    for (const auto& [line, colour] : c.lines) {
        const ShownText* shown = ui.text(line);
        ASSERT_NE(shown, nullptr) << line;
        EXPECT_EQ(shown->colour, colour) << line;
        EXPECT_TRUE(card.rect.Contains(shown->rect)) << line;
        EXPECT_GT(ui.text_order(line), previous) << line;  // in the given order, under the summary
        previous = ui.text_order(line);
    }
    // Nothing else speaks of other mods.
    const ShownText* also = ui.text_starting("Some Other Mod");
    // Works out from the case itself whether the first mod should be mentioned. For the disabled
    // mod no line names it, so finding any text that starts with its name is a failure.
    const bool conflict_expected = std::any_of(
        c.lines.begin(), c.lines.end(), [](const auto& line) { return line.first.starts_with("Some Other Mod"); });
    EXPECT_EQ(also != nullptr, conflict_expected);
}

// Game 1.3.2 and loader 1.3.0 are both too old and turn the card to the warning fill, while an
// unreadable version keeps the ready fill and plain text colour. Two tables "win" and one "wins",
// and gacha_lot.tbl and gem.tbl are reported in the opposite order to the one given, so the
// sentence does not follow the case's order.
INSTANTIATE_TEST_SUITE_P(
    Cards, RequirementsCardTest,
    ::testing::Values(
        RequirementsCardCase{
            "all_good", game(2, 0, 3), "2.0.1", {}, READY_FILL, {{"Game 2.0.3 found.", COLOR_INSTALLED}}},
        RequirementsCardCase{
            "version_unsupported",
            game(1, 3, 2),
            "2.0.1",
            {},
            WARNING_FILL,
            {{"Game 1.3.2 found, but this Vantrell is made for 2.0.x: update the game, or use a Vantrell release "
              "made for 1.3.2.",
              COLOR_WARNING}}},
        RequirementsCardCase{
            "version_unknown",
            [] {
                // Starts from the image of the good case, so the changed id is the only reason why
                // the version cannot be read.
                auto exe = game(2, 0, 3);
                test::put_u32(exe, test::PeLayout::IDS + 24, 109);  // the resource's id is not 108
                return exe;
            }(),
            "2.0.1",
            {},
            READY_FILL,
            {{"Game found, but its version cannot be read (it has no version resource). Vantrell can still use "
              "it if it can read the game's tables; if it cannot, it says so on this page.",
              COLOR_TEXT}}},
        RequirementsCardCase{
            "loader_older",
            game(2, 0, 3),
            "1.3.0",
            {},
            WARNING_FILL,
            {{"Game 2.0.3 found.", COLOR_INSTALLED},
             {"Loader gbfrelink.utility.manager 1.3.0 is older than 2.0.1, the first that serves game 2.0.x: "
              "update it in Reloaded-II.",
              COLOR_WARNING}}},
        RequirementsCardCase{
            "two_conflicting_mods",
            game(2, 0, 3),
            "2.0.1",
            {{"Other", {{"ModId", "other.mod.id"}, {"ModName", "Some Other Mod"}}, {"gacha_lot.tbl", "gem.tbl"}},
             {"second.mod", {{"ModId", "second.mod"}, {"ModName", "Second"}}, {"skill_lot.tbl"}}},
            WARNING_FILL,
            {{"Game 2.0.3 found.", COLOR_INSTALLED},
             {"Some Other Mod (other.mod.id) loads after Vantrell: its gem.tbl, gacha_lot.tbl win" + TO_GIVE_YOUR_PICKS,
              COLOR_WARNING},
             {"Second (second.mod) loads after Vantrell: its skill_lot.tbl wins" + TO_GIVE_YOUR_PICKS, COLOR_WARNING}}},
        RequirementsCardCase{
            "conflicting_but_disabled",
            game(2, 0, 3),
            "2.0.1",
            {{"other.mod.id", {{"ModId", "other.mod.id"}, {"ModName", "Some Other Mod"}}, {"gem.tbl"}, false}},
            READY_FILL,
            {{"Game 2.0.3 found.", COLOR_INSTALLED}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, TheCardSaysItIsCheckingUntilTheFirstResult) {
    // Puts back the status from before any check, whatever the fixture has set up.
    ui.state.requirements = RequirementStatus{};
    ui.frame();
    ASSERT_NE(ui.text(CHECKING_TEXT), nullptr);
    // There are no details to open before a result, so the button must be absent and not just
    // disabled.
    EXPECT_EQ(ui.item("Requirement details"), nullptr);
    start_requirements_check(ui.state, false);
    ui.state.jobs->settle(ui.state);
    ui.frame();
    EXPECT_EQ(ui.text(CHECKING_TEXT), nullptr);
    // No Reloaded-II is set up in this test, so the finished check has to end with this sentence.
    // Seeing it proves that a real result replaced the checking text.
    EXPECT_NE(ui.text("Reloaded-II's Mods folder was not found, so the loader mod cannot be checked: start Reloaded-II "
                      "once (or set Reloaded-II.exe under \"Reloaded-II / game paths\"), then press \"Re-check\" under "
                      "\"Requirement details\"."),
              nullptr);
}

TEST_F(UiTest, ThePathsSectionSaysWhereEachPathCameFrom) {
    const std::pair<PathSource, std::string> cases[] = {
        {PathSource::ReloadedII, "Game path: Found through Reloaded-II."},
        {PathSource::Steam, "Game path: Found through Steam."},
        {PathSource::Saved, "Game path: Saved in picker_settings.json."},
        {PathSource::Typed, "Game path: Typed or chosen in this window."},
        {PathSource::None, "Game path: Not found through Reloaded-II or Steam."},
    };
    ui.frame();
    // Opened once before the loop, and it stays open while the source changes from frame to frame.
    ui.click("Reloaded-II / game paths (auto-detected)");
    for (const auto& [source, text] : cases) {
        // Only the source changes and the path does not, so the sentence must come from the source
        // alone.
        ui.state.paths.game_source = source;
        ui.frame();
        const ShownText* shown = ui.text(text);
        ASSERT_NE(shown, nullptr) << text;
        EXPECT_EQ(shown->colour, COLOR_MUTED);
    }
    // The usual sentence gains its bracket because a saved path that has gone is recorded as well.
    ui.state.paths.reloaded_source = PathSource::InstallPlace;
    ui.state.paths.reloaded_saved_gone = "F:\\Gone\\Reloaded-II.exe";
    ui.frame();
    EXPECT_NE(ui.text("Reloaded-II path: Found at a usual install place (the saved path no longer exists)."), nullptr);
}

TEST_F(UiTest, TypingOrBrowsingTheGamePathMakesItThePlayers) {
    ui.state.paths.game_source = PathSource::Steam;
    ui.state.paths.game_path = "C:/Steam/granblue_fantasy_relink.exe";
    // The answer that the file dialog will give, set before the click that asks for it.
    ui.dialog_result = {platform::FileDialogResult::Outcome::Chosen, "D:/Other/granblue_fantasy_relink.exe"};
    ui.frame();
    ui.click("Reloaded-II / game paths (auto-detected)");
    // Several buttons read "Browse", and the 1 selects the one for the game path, as the check
    // that follows shows.
    ui.click("Browse", 1);
    EXPECT_EQ(ui.state.paths.game_source, PathSource::Typed);

    // Set back to a found source, so that the next check cannot pass on the value left by
    // browsing.
    ui.state.paths.game_source = PathSource::ReloadedII;
    run_action(ui.state, {UiAction::Kind::GamePathChanged});
    EXPECT_EQ(ui.state.paths.game_source, PathSource::Typed);
    // An empty path is nobody's choice: the same action now has to give None and not Typed.
    ui.state.paths.game_path.clear();
    run_action(ui.state, {UiAction::Kind::GamePathChanged});
    EXPECT_EQ(ui.state.paths.game_source, PathSource::None);
    // Finishes any background work started by the path changes before the fixture is taken down.
    ui.state.jobs->settle(ui.state);
}

}  // namespace
}  // namespace vantrell::ui::testing
