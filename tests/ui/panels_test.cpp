// The requirements card and the paths section.

#include "ui/ui_driver.h"

#include "app/words.h"
#include "fixtures/game_folder_fixture.h"
#include "loader/steam_fixture.h"
#include "platform/platform.h"
#include "ui/paths_panel.h"
#include "ui/theme.h"

#include <nlohmann/json.hpp>

namespace vantrell::ui::testing {
namespace {

using testing::PrintTo;  // cases print as their name

struct ToneCase {
    const char* name;
    RequirementStatus status;
    ImU32 fill;
    std::string summary;
    std::vector<std::pair<std::string, ImU32>> words;  // per row: the word and its colour
};

class RequirementsTest : public UiTest, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(RequirementsTest, CardToneSummaryAndRows) {
    const ToneCase& c = GetParam();
    ui.state.requirements = c.status;
    ui.frame();
    ASSERT_FALSE(ui.cards().empty());
    EXPECT_EQ(ui.cards().front().fill, c.fill);  // the first card of the column
    const ShownText* summary = ui.text(c.summary);
    ASSERT_NE(summary, nullptr) << c.summary;
    EXPECT_EQ(summary->font, resources().fonts.strong);
    EXPECT_TRUE(ui.cards().front().rect.Contains(summary->rect));

    EXPECT_EQ(ui.text(c.status.required_mods.front().mod_id), nullptr);  // details start closed
    ui.click("Requirement details");
    ui.frame();
    std::size_t row = 0;
    for (const ShownText& t : ui.texts()) {
        if (t.text != "installed" && t.text != "MISSING " && t.text != "BROKEN ") continue;
        ASSERT_LT(row, c.words.size());
        EXPECT_EQ(t.text, c.words[row].first);
        EXPECT_EQ(t.colour, c.words[row].second);
        const ShownText* id = ui.text(c.status.required_mods[row].mod_id);
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->font, resources().fonts.mono);
        EXPECT_EQ(id->colour, COLOR_MUTED);
        ++row;
    }
    EXPECT_EQ(row, c.words.size());
}

const std::string LOADER(LOADER_MOD_ID);

// The loader's manifest there, but cut short.
RequirementStatus loader_manifest_broken() {
    RequirementStatus s{{{LOADER, false}}, true, false};
    JsonFileProblem problem;
    problem.fault = JsonFileFault::NotJson;
    problem.file = "C:\\R2\\Mods\\gbfrelink.utility.manager\\ModConfig.json";
    problem.line = 2;
    problem.reason = "syntax error while parsing object - unexpected end of input";
    s.required_mods[0].broken = problem;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Tones, RequirementsTest,
    ::testing::Values(
        ToneCase{"no_mods_folder",
                 {{{LOADER, false}}, false, false},
                 rgb(64, 54, 28),
                 "Reloaded-II's Mods folder was not found, so the loader mod cannot be checked: start Reloaded-II once "
                 "(or set Reloaded-II.exe under \"Reloaded-II / game paths\"), then press \"Re-check\" under "
                 "\"Requirement details\".",
                 {{"MISSING ", COLOR_WARNING}}},
        ToneCase{"ready",
                 {{{LOADER, true}, {"reloaded.sharedlib.hooks", true}},
                  true,
                  true,
                  "2.0.1",
                  "",
                  {.path = "G:\\granblue_fantasy_relink.exe", .found = true, .version = VersionNumber{{2, 0, 3}}}},
                 rgb(23, 50, 38),
                 "Loader ready - gbfrelink.utility.manager and its dependencies are installed.",
                 {{"installed", COLOR_INSTALLED}, {"installed", COLOR_INSTALLED}}},
        ToneCase{"dependency_missing",
                 {{{LOADER, true}, {"dep.one", true}, {"dep.two", false}}, true, false},
                 rgb(68, 34, 36),
                 "Missing: dep.two  -  install it or the mod won't load.",
                 {{"installed", COLOR_INSTALLED}, {"installed", COLOR_INSTALLED}, {"MISSING ", COLOR_WARNING}}},
        ToneCase{"loader_manifest_broken",
                 loader_manifest_broken(),
                 rgb(68, 34, 36),
                 "gbfrelink.utility.manager's ModConfig.json could not be read (line 2: syntax error while parsing "
                 "object - unexpected end of input), so Reloaded-II does not load it: reinstall "
                 "gbfrelink.utility.manager in Reloaded-II, which writes the file again "
                 "(C:\\R2\\Mods\\gbfrelink.utility.manager\\ModConfig.json).",
                 {{"BROKEN ", COLOR_WARNING}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, RecheckReplacesTheStatusWithoutSaving) {
    ui.state.jobs = std::make_unique<JobRunner>(JobRunner::Mode::Workers);  // as in the window
    ui.frame();
    ui.click("Requirement details");
    EXPECT_EQ(ui.click("Re-check").kind, UiAction::Kind::RecheckRequirements);
    EXPECT_EQ(ui.state.status, "Re-checking requirements...");
    ui.state.jobs->settle(ui.state);
    EXPECT_EQ(ui.state.status, "Re-checked requirements.");
    EXPECT_FALSE(ui.state.requirements.required_mods.empty());
    EXPECT_FALSE(settings_saved());
    ui.frame();
    EXPECT_NE(ui.text("Re-checked requirements."), nullptr);
}

TEST_F(UiTest, LongRequirementSummaryWrapsInsideTheCard) {
    ui.state.requirements.required_mods.clear();
    for (int i = 0; i < 12; ++i) ui.state.requirements.required_mods.push_back({"some.long.mod.identifier", false});
    ui.state.requirements.mods_folder_found = true;
    ui.frame();
    const ShownText* summary = ui.text_starting("Missing: ");
    ASSERT_NE(summary, nullptr);
    EXPECT_GT(summary->rect.GetHeight(), 2 * summary->font->FontSize);
    EXPECT_TRUE(ui.cards().front().rect.Contains(summary->rect));
}

using Outcome = platform::FileDialogResult::Outcome;

// Plain texts only: mingw's GCC warns of strings in nested records of test cases.
struct BrowseCase {
    const char* name;
    int row;
    Outcome outcome;
    const char* chosen;
    const char* reloaded_after;
    const char* game_after;
    UiAction::Kind action;
    std::string_view status_after;
};

class BrowseTest : public UiTest, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(BrowseTest, ChosenFileReplacesTheRowsPathAndSaves) {
    const BrowseCase& c = GetParam();
    ui.state.paths.reloaded_path = "C:/R2/Reloaded-II.exe";
    ui.state.paths.game_path = "C:/Game/granblue_fantasy_relink.exe";
    ui.dialog_result = {c.outcome, c.chosen};
    ui.frame();
    EXPECT_EQ(ui.item("Browse"), nullptr);  // the section starts closed
    ui.click("Reloaded-II / game paths (auto-detected)");
    ui.frame();
    EXPECT_NE(ui.text("Reloaded-II.exe"), nullptr);
    EXPECT_NE(ui.text("Game .exe"), nullptr);
    EXPECT_NE(
        ui.text(
            "The game path is found through Reloaded-II or Steam. Set it by hand only when the game lives elsewhere: "
            "Vantrell makes its tables from the game's own files, so nothing can be applied without it."),
        nullptr);

    EXPECT_EQ(ui.click("Browse", c.row).kind, c.action);
    EXPECT_EQ(ui.dialog_calls, 1);
    // It opens where the row's program is, not in the last folder the system remembers.
    EXPECT_EQ(ui.dialog_folder, c.row == 0 ? "C:/R2" : "C:/Game");
    EXPECT_EQ(ui.state.paths.reloaded_path, c.reloaded_after);
    EXPECT_EQ(ui.state.paths.game_path, c.game_after);
    EXPECT_EQ(ui.state.status, c.status_after);
    EXPECT_EQ(settings_saved(), c.action == UiAction::Kind::SaveSettings);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, BrowseTest,
    ::testing::Values(BrowseCase{"reloaded_chosen", 0, Outcome::Chosen, "D:/Tools/R\u00e9loaded/Reloaded-II.exe",
                                 "D:/Tools/R\u00e9loaded/Reloaded-II.exe", "C:/Game/granblue_fantasy_relink.exe",
                                 UiAction::Kind::SaveSettings, ""},
                      // The start's sentence spoke of the paths before: it goes.
                      BrowseCase{"game_chosen", 1, Outcome::Chosen, "E:/g.exe", "C:/R2/Reloaded-II.exe", "E:/g.exe",
                                 UiAction::Kind::SaveSettings, ""},
                      BrowseCase{"cancelled", 1, Outcome::Cancelled, "", "C:/R2/Reloaded-II.exe",
                                 "C:/Game/granblue_fantasy_relink.exe", UiAction::Kind::None, START_STATUS},
                      BrowseCase{"no_dialog", 0, Outcome::Unavailable, "", "C:/R2/Reloaded-II.exe",
                                 "C:/Game/granblue_fantasy_relink.exe", UiAction::Kind::None, NO_FILE_DIALOG_STATUS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, TypingAPathEditsItWithoutSaving) {
    ui.state.paths.game_path = "C:/g";
    ui.frame();
    ui.click("Reloaded-II / game paths (auto-detected)");
    ui.frame();
    EXPECT_EQ(ui.click("##path", 1).kind, UiAction::Kind::None);
    EXPECT_EQ(ui.type("ame.exe").kind, UiAction::Kind::None);
    EXPECT_EQ(ui.state.paths.game_path, "C:/game.exe");
    EXPECT_FALSE(settings_saved());
}

// Typed into the game's field and left: the text the field ends with, as the player typed it.
void type_game_path(UiDriver& ui, std::string_view text) {
    for (int i = 0; i < 20; ++i) ui.frame();  // past the double-click time, or the click selects all
    // A double click selects the whole path (it has no blanks), which Backspace takes out.
    ui.click("##path", 1);
    ui.click("##path", 1);
    ui.key(KEY_BACKSPACE);
    if (!text.empty()) ui.type(text);
    ui.key(KEY_ENTER);
    ui.frame();
}

// The game's folder typed where its executable is asked for is taken as the executable in it; a
// folder without it stays as typed, for the sentence that says what to choose.
TEST_F(UiTest, ATypedGameFolderHoldingTheGameIsTakenAsItsExecutable) {
    test::write_game_folder(dir.path() / "game", test::standard_game_archive());
    std::filesystem::create_directories(dir.path() / "empty");
    const struct {
        const char* name;
        std::string typed;
        std::string taken;
    } cases[] = {
        {"the game's folder", platform::path_to_utf8(dir.path() / "game"),
         platform::path_to_utf8(dir.path() / "game" / "granblue_fantasy_relink.exe")},
        {"a folder without the game", platform::path_to_utf8(dir.path() / "empty"),
         platform::path_to_utf8(dir.path() / "empty")},
    };
    ui.state.paths.game_path = "C:/g";
    ui.frame();
    ui.click("Reloaded-II / game paths (auto-detected)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        type_game_path(ui, c.typed);
        EXPECT_EQ(ui.state.paths.game_path, c.taken);
        EXPECT_EQ(ui.state.paths.game_source, PathSource::Typed);
        ui.finish_jobs();
    }
}

// Emptied, the game path is looked for again, and the status line says where it was found, in the
// run log's words, or that it was not.
TEST_F(UiTest, EmptyingTheGamePathSaysWhatTheSearchFound) {
    const test::SteamTree steam(dir);
    steam.write_library_list("Steam", {steam.folder("Steam")});
    // Without blanks, for the double click that selects the whole path.
    // In the system's own spelling, as the search gives it (backslashes on Windows).
    const std::string in_steam = platform::path_to_utf8(
        platform::path_from_utf8(steam.install_game("Steam", "GranblueFantasyRelink")).make_preferred());
    ui.state.discovery.steam_path = steam.folder("Steam");
    ui.state.paths.game_path = "C:/g";
    ui.state.paths.game_source = PathSource::Typed;
    ui.frame();
    ui.click("Reloaded-II / game paths");
    type_game_path(ui, "");
    ui.finish_jobs();
    EXPECT_EQ(ui.state.paths.game_path, in_steam);
    EXPECT_EQ(ui.state.paths.game_source, PathSource::Steam);
    EXPECT_EQ(ui.state.status, "The game path was empty; found the game through Steam at " + in_steam + ".");

    // Emptied again where nothing knows the game any more: said too.
    std::filesystem::remove_all(dir.path() / "Steam");
    type_game_path(ui, "");
    ui.finish_jobs();
    EXPECT_EQ(ui.state.paths.game_path, "");
    EXPECT_EQ(ui.state.status, "Game path: Not found through Reloaded-II or Steam.");
}

// A typed path is kept as a chosen one is, once the field is left: with Enter, or by clicking
// elsewhere. Both paths are then checked again.
TEST_F(UiTest, ATypedPathIsSavedAndCheckedWhenItsFieldIsLeft) {
    struct Case {
        const char* name;
        int row;
        bool by_enter;  // or by a click on the other field
        UiAction::Kind action;
    };
    const Case cases[] = {
        {"Reloaded-II, Enter", 0, true, UiAction::Kind::ReloadedPathChanged},
        {"Reloaded-II, click away", 0, false, UiAction::Kind::ReloadedPathChanged},
        {"game, Enter", 1, true, UiAction::Kind::GamePathChanged},
        {"game, click away", 1, false, UiAction::Kind::GamePathChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.path() / "picker_settings.json");
        ui.state.paths.reloaded_path = "C:/R2/Reloaded-II.exe";
        ui.state.paths.game_path = "C:/g";
        ui.state.requirements.game = {};
        for (int i = 0; i < 20; ++i) ui.frame();  // past the double-click time, or the click selects all
        if (!ui.item("##path", c.row)) ui.click("Reloaded-II / game paths (auto-detected)");
        ui.frame();
        ui.click("##path", c.row);
        ui.type("x");
        EXPECT_FALSE(settings_saved());
        const UiAction left = c.by_enter ? ui.key(KEY_ENTER) : ui.click("##path", 1 - c.row);
        EXPECT_EQ(left.kind, c.action);
        ui.finish_jobs();
        EXPECT_EQ(ui.state.requirements.game.path, ui.state.paths.game_path);  // checked
        const std::string expected = c.row == 0 ? "C:/R2/Reloaded-II.exex" : "C:/gx";
        ASSERT_TRUE(settings_saved());
        const auto saved = nlohmann::json::parse(test::file_content(dir.path() / "picker_settings.json").value());
        EXPECT_EQ(saved[c.row == 0 ? "reloaded_path" : "game_path"], expected);
        if (ui.focused()) ui.key(KEY_ESCAPE);
    }
}

// A changed path is the player's (TypingOrBrowsingTheGamePathMakesItThePlayers); one left as
// it was is not.
TEST_F(UiTest, AGamePathLeftUnchangedIsStillTheOneFound) {
    ui.state.paths.game_path = "C:/g";
    ui.state.paths.game_source = PathSource::ReloadedII;
    ui.frame();
    ui.click("Reloaded-II / game paths (auto-detected)");
    ui.frame();

    // Typed, then undone with Escape: still the path found.
    ui.click("##path", 1);
    ui.type("x");
    ui.key(KEY_ESCAPE);
    ui.frame();
    EXPECT_EQ(ui.state.paths.game_path, "C:/g");
    EXPECT_EQ(ui.state.paths.game_source, PathSource::ReloadedII);

    // Typed back to what it was and left with Enter: the same.
    for (int i = 0; i < 20; ++i) ui.frame();  // past the double-click time, or the click selects all
    ui.click("##path", 1);
    ui.type("x");
    ui.key(KEY_BACKSPACE);
    ui.key(KEY_ENTER);
    ui.frame();
    EXPECT_EQ(ui.state.paths.game_path, "C:/g");
    EXPECT_EQ(ui.state.paths.game_source, PathSource::ReloadedII);
}

// The launch option for this program, with the player's own options kept, its Copy button, where
// to paste it, and whether Steam has it already.
TEST_F(UiTest, TheLaunchOptionLineOffersWhatToPasteIntoSteam) {
#ifdef _WIN32
    const std::string program = "C:\\Games\\Reloaded-II\\Mods\\gbfr.vantrell\\Vantrell.exe";
    const std::string player = "-dx11";
    const std::string paste = R"("C:\Games\Reloaded-II\Mods\gbfr.vantrell\Vantrell.exe" --run %command% -dx11)";
#else
    const std::string program = "/home/deck/Desktop/Reloaded-II - Granblue Fantasy Relink/Mods/gbfr.vantrell/Vantrell";
    const std::string player = R"(WINEDLLOVERRIDES="winmm=n,b" %command%)";
    const std::string paste = R"(WINEDLLOVERRIDES="winmm=n,b" "/home/deck/Desktop/Reloaded-II - Granblue Fantasy )"
                              R"(Relink/Mods/gbfr.vantrell/Vantrell" --run %command%)";
#endif
    struct Case {
        const char* name;
        SteamRunOptionSight sight;
        std::string shown;    // the option; empty: none offered
        std::string setting;  // the line below it; empty: none
    };
    const Case cases[] = {
        {"not set, with the player's own options",
         {program, RunOptionSetting::NotSet, "12", player},
         paste,
         "Not set in Steam yet. The line above keeps the launch options you have: paste it in their place."},
        {"set",
         {program, RunOptionSetting::ThisProgram, "12", paste},
         paste,
         "Set in Steam: every start from Steam brings the tables up to date first."},
        {"Steam's settings not read",
         {program, RunOptionSetting::Unknown, "", ""},
#ifdef _WIN32
         R"("C:\Games\Reloaded-II\Mods\gbfr.vantrell\Vantrell.exe" --run %command%)",
#else
         R"("/home/deck/Desktop/Reloaded-II - Granblue Fantasy Relink/Mods/gbfr.vantrell/Vantrell" --run %command%)",
#endif
         ""},
        {"a path Steam's field cannot hold", {"/home/deck/a\nb/Vantrell", RunOptionSetting::NotSet, "12", ""}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.state.requirements.steam_run_option = c.sight;
        ui.state.status = std::string(START_STATUS);
        ui.clipboard.reset();
        ui.frame();
        if (!ui.item("Browse")) ui.click("Reloaded-II / game paths (auto-detected)");
        ui.frame();
        EXPECT_NE(ui.text("Start from Steam with your picks always up to date"), nullptr);
        if (c.shown.empty()) {
            EXPECT_NE(ui.text(NO_RUN_OPTION_TEXT), nullptr);
            EXPECT_EQ(ui.item("Copy"), nullptr);
            continue;
        }
        const ShownText* shown = ui.text(c.shown);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->font, resources().fonts.mono);
        EXPECT_NE(ui.text("Paste it in Steam: right-click the game, Properties, then Launch Options. Each start from "
                          "Steam then brings Vantrell's tables up to date with the game before it starts."),
                  nullptr);
        EXPECT_EQ(ui.text_starting("Not set in Steam") != nullptr || ui.text_starting("Set in Steam") != nullptr,
                  !c.setting.empty());
        if (!c.setting.empty()) {
            EXPECT_NE(ui.text(c.setting), nullptr);
        }

        EXPECT_EQ(ui.click("Copy").kind, UiAction::Kind::CopyLaunchOption);
        EXPECT_EQ(ui.clipboard, c.shown);
        EXPECT_EQ(ui.state.status, LAUNCH_OPTION_COPIED_STATUS);
        EXPECT_FALSE(settings_saved());
    }
    // Until the first check has found this program, nothing is offered.
    ui.state.requirements.steam_run_option = {};
    ui.frame();
    EXPECT_EQ(ui.text("Start from Steam with your picks always up to date"), nullptr);
}

}  // namespace
}  // namespace vantrell::ui::testing
