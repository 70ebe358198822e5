// The status line reports the last action and goes once what it spoke of changes; the
// applied-state line beside the buttons says what the game gets.

#include "ui/ui_driver.h"

#include "app/words.h"
#include "fixtures/game_folder_fixture.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"
#include "ui/widgets.h"

#include <fstream>
#include <functional>

namespace vantrell::ui::testing {
namespace {

using testing::PrintTo;  // cases print as their name

class StatusLineTest : public UiTest {
protected:
    StatusLineTest() {
        ui.state.paths.game_path =
            platform::path_to_utf8(test::write_game_folder(dir.path() / "game", test::standard_game_archive()));
        ui.state.selection.picks = closed_picks({22});
        ui.frame();
    }
};

struct StaleCase {
    const char* name;
    std::function<void(UiDriver&)> change;
    const char* applied_line;  // how the line beside the buttons starts afterwards
};

class StaleStatusTest : public StatusLineTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleStatusTest, TheAppliedSentenceGoesWhenWhatItSpokeOfChanges) {
    ui.click("Apply Picks");
    ui.frame();
    const std::string applied = ui.state.status;
    ASSERT_TRUE(applied.starts_with("Applied.")) << applied;
    ui.frame();
    EXPECT_EQ(ui.state.status, applied);  // nothing changed: it stays

    GetParam().change(ui);
    ui.frame();
    EXPECT_EQ(ui.state.status, "");
    EXPECT_EQ(ui.text(applied), nullptr);
    EXPECT_EQ(ui.text_starting("Status:"), nullptr);
    EXPECT_NE(ui.text_starting(GetParam().applied_line), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaleStatusTest,
    ::testing::Values(StaleCase{"selection_changed", [](UiDriver& ui) { ui.click("Sigils only (skip wrightstones)"); },
                                "Changes not applied yet."},
                      StaleCase{"game_path_changed",
                                [](UiDriver& ui) {
                                    ui.state.paths.game_path += "x";
                                    ui.state.game_tables.reset();
                                },
                                "Applied at "},
                      StaleCase{"tables_changed_outside",
                                [](UiDriver& ui) {
                                    std::ofstream(ui.state.paths.mod_folder / "GBFR/data/system/table/gem.tbl")
                                        << "edited";
                                    start_requirements_check(ui.state, false);
                                },
                                "The mod's tables were changed outside Vantrell."}),
    [](const auto& info) { return std::string(info.param.name); });

// A new sentence replaces the old one even when the state changed with it.
TEST_F(StatusLineTest, ANewSentenceReplacesTheOldOne) {
    ui.click("Apply Picks");
    ui.frame();
    ui.state.selection.picks = closed_picks({22, 30});
    ui.frame();
    ui.click("Remove");
    ui.frame();
    EXPECT_TRUE(ui.state.status.starts_with("Removed ")) << ui.state.status;
    ui.click("Apply Picks");
    ui.frame();
    EXPECT_TRUE(ui.state.status.starts_with("Applied.")) << ui.state.status;
    EXPECT_NE(ui.text_starting("Applied at "), nullptr);
}

//-----------------------------------------------------------------------------------------------
// Switching the mod off, beside the apply buttons

TEST_F(StatusLineTest, RemoveBesideTheApplyButtonsAsksFirstAndTheLineThenSaysRemoved) {
    const std::filesystem::path lot = dir.path() / "GBFR/data/system/table/gacha_lot.tbl";
    EXPECT_TRUE(ui.item("Remove Vantrell's tables")->disabled);  // nothing to remove yet
    ui.click("Apply Picks");
    ui.frame();
    const ShownItem* remove = ui.item("Remove Vantrell's tables");
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->disabled);
    const ImRect apply = ui.item("Apply Picks")->rect;
    EXPECT_GE(remove->rect.Min.y, apply.Min.y - 1.0f);  // on the buttons' row, or right below it
    EXPECT_LE(remove->rect.Min.y, apply.Max.y + 12.0f);

    for (const char* answer : {"Cancel", "Remove"}) {
        SCOPED_TRACE(answer);
        ui.open("Remove Vantrell's tables");
        ASSERT_TRUE(ui.popup_open());
        EXPECT_NE(ui.text_starting("Remove Vantrell's tables? The game then uses its own"), nullptr);
        EXPECT_TRUE(std::filesystem::exists(lot));  // nothing happens before the answer
        ui.click_in_popup(answer);
        ui.frame();
        EXPECT_FALSE(ui.popup_open());
    }
    EXPECT_FALSE(std::filesystem::exists(lot));
    EXPECT_NE(ui.text_starting("Vantrell's tables were removed: the game uses its own."), nullptr);
    EXPECT_TRUE(ui.item("Remove Vantrell's tables")->disabled);
}

// Tables deleted outside Vantrell: the line offers Remove to keep it so, and the button can do it.
TEST_F(StatusLineTest, DeletedTablesCanBeKeptOutWithRemove) {
    ui.click("Apply Picks");
    ui.frame();
    std::filesystem::remove_all(dir.path() / "GBFR/data/system/table");
    start_requirements_check(ui.state, false);
    ui.frame();
    ASSERT_NE(ui.text_starting("The mod's tables are missing"), nullptr);
    EXPECT_FALSE(ui.item("Remove Vantrell's tables")->disabled);
    ui.open("Remove Vantrell's tables");
    ui.click_in_popup("Remove");
    ui.frame();
    EXPECT_NE(ui.text_starting("Vantrell's tables were removed"), nullptr);
}

//-----------------------------------------------------------------------------------------------
// The 2nd-trait filter's reach on the line that says what the game gets

TEST_F(StatusLineTest, TheAppliedLineNamesTheFilterWhileTheGameGetsOne) {
    for (const bool filter : {false, true}) {
        SCOPED_TRACE(filter);
        ui.state.selection.gacha_mode = true;
        ui.state.selection.gacha_pool = {};
        ui.state.selection.gacha_pool[find_sigil("Aegis V+").value()] = true;
        ui.state.selection.trait_allowed.fill(1);
        if (filter) ui.state.selection.trait_allowed[0] = 0;
        ui.frame();
        ui.click("Apply Picks");
        ui.frame();
        const ShownText* line = ui.text_starting("Applied at ");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text.find("2nd-trait filter is on") != std::string::npos, filter) << line->text;
        EXPECT_EQ(line->text.find("every sigil in the game") != std::string::npos, filter) << line->text;
    }
}

// ImGui breaks a line after any '.', ',', ';', '!', '?' or '"', also inside a word: a paragraph
// breaks only between words (a word wider than the line aside), at every width, and no line
// starts with punctuation.
TEST(SentenceWrap, LinesBreakBetweenWordsOnly) {
    UiDriver ui;
    ui.frame();
    ImFont* font = resources().fonts.body;
    const std::string texts[] = {
        game_data_sentence(
            {GameDataFailure::IndexMissing, "C:/Program Files (x86)/Steam/steamapps/common/Granblue Fantasy Relink"}),
        "The loader mod gbfrelink.utility.manager is not enabled for granblue_fantasy_relink.exe in Reloaded-II: "
        "enable it, then Re-check.",
        "Two paragraphs.\nThe second, with \"quoted.words\" in it.",
    };
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    for (const std::string& text : texts) {
        for (float width = 40.0f; width < 900.0f; width += 1.0f) {
            const std::vector<std::string_view> lines = wrapped_lines(font, text, width);
            ASSERT_FALSE(lines.empty());
            std::size_t at = 0;  // where the text not yet in a line starts
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::size_t begin = static_cast<std::size_t>(lines[i].data() - text.data());
                const std::size_t end = begin + lines[i].size();
                ASSERT_GE(begin, at);
                // Between two lines there are blanks only: nothing of the text is lost.
                for (std::size_t k = at; k < begin; ++k) ASSERT_TRUE(blank(text[k])) << text;
                const std::string where = "at " + std::to_string(width) + ": " + std::string(lines[i]);
                // (A line that goes on with a word too wide for the last may start anywhere.)
                const bool starts_a_word = begin == 0 || blank(text[begin - 1]);
                if (!lines[i].empty() && starts_a_word) {
                    EXPECT_EQ(std::string_view(".,;:").find(lines[i][0]), std::string_view::npos) << where;
                }
                // A line that ends inside a word holds nothing but (a part of) that word, too wide.
                if (end < text.size() && !blank(text[end]) && end > 0 && !blank(text[end - 1])) {
                    EXPECT_EQ(lines[i].find(' '), std::string_view::npos) << where;
                    EXPECT_GT(text_size(lines[i], font).x, width - font->FontSize * 2.0f) << where;
                }
                at = end;
            }
            for (std::size_t k = at; k < text.size(); ++k) ASSERT_TRUE(blank(text[k])) << text;
        }
    }
}

}  // namespace
}  // namespace vantrell::ui::testing
