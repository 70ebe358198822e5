// The warning card under the requirements while the game's own tables cannot be read.

#include "ui/ui_driver.h"

#include "app/apply.h"
#include "app/on_disk.h"
#include "app/words.h"
#include "fixtures/base_tables_fixture.h"
#include "fixtures/game_folder_fixture.h"
#include "loader/mod_folder.h"
#include "platform/platform.h"
#include "ui/theme.h"

#include <functional>

namespace vantrell::ui::testing {
namespace {

using testing::PrintTo;  // cases print as their name

constexpr std::string_view WARNING = "Nothing can be applied yet: Vantrell could not read the game's own tables.";
constexpr ImU32 WARNING_FILL = IM_COL32(64, 54, 28, 255);

using test::utf8;

struct TablesCardCase {
    const char* name;
    std::function<std::string(const test::TempDir&)> game;  // writes what it needs, gives the game path
    const char* reason;                                     // the start of the sentence under the title
};

class GameTablesCardTest : public UiTest, public ::testing::WithParamInterface<TablesCardCase> {};

TEST_P(GameTablesCardTest, ShowsTheWarningToneAndItsReasonUntilThePathIsFixedAndRechecked) {
    const TablesCardCase& c = GetParam();
    ui.state.paths.game_path = c.game(dir);
    ui.state.game_tables = load_game_tables(ui.state.paths.game_path);
    ui.frame();

    const ShownText* title = ui.text(WARNING);
    ASSERT_NE(title, nullptr);
    const ShownText* reason = ui.text_starting(c.reason);
    ASSERT_NE(reason, nullptr) << c.reason;
    const std::string reason_text = game_data_sentence(*ui.state.game_tables->result.error);
    EXPECT_EQ(reason->text, reason_text);
    // The second card of the column, right under the requirements card, in the warning tone.
    ASSERT_GE(ui.cards().size(), 2u);
    EXPECT_EQ(ui.cards()[1].fill, WARNING_FILL);
    EXPECT_TRUE(ui.cards()[1].rect.Contains(title->rect));
    EXPECT_TRUE(ui.cards()[1].rect.Contains(reason->rect));
    EXPECT_GT(ui.cards()[1].rect.Min.y, ui.cards()[0].rect.Max.y);

    ui.state.paths.game_path = utf8(test::write_game_folder(dir / "game", test::standard_game_archive()));
    ui.click("Requirement details");
    ui.click("Re-check");
    ui.state.jobs->settle(ui.state);
    ui.frame();
    EXPECT_EQ(ui.text(WARNING), nullptr);
    EXPECT_EQ(ui.text(reason_text), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, GameTablesCardTest,
    ::testing::Values(
        TablesCardCase{"no_game_path", [](const test::TempDir&) { return std::string(); }, "The game path is not set"},
        TablesCardCase{"damaged_index",
                       [](const test::TempDir& d) {
                           const auto exe = test::write_game_folder(d / "broken", test::standard_game_archive());
                           std::filesystem::resize_file(exe.parent_path() / "data.i", 40);
                           return utf8(exe);
                       },
                       "The game's archive index data.i is damaged."},
        TablesCardCase{"unexpected_layout",
                       [](const test::TempDir& d) {
                           test::GameArchiveOptions options;
                           options.gem = synthetic_gem_table();
                           options.gem.resize(options.gem.size() - 10);  // rows cut short
                           return utf8(test::write_game_folder(d / "other", test::standard_game_archive(options)));
                       },
                       "The game's gem.tbl does not have the layout"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, NoWarningCardWhenTheTablesAreReadable) {
    ui.state.paths.game_path = utf8(test::write_game_folder(dir / "game", test::standard_game_archive()));
    ui.state.game_tables = load_game_tables(ui.state.paths.game_path);
    ui.frame();
    EXPECT_EQ(ui.text(WARNING), nullptr);
    // The requirements card comes first (its own tone); the mode card follows it directly.
    ASSERT_GE(ui.cards().size(), 2u);
    EXPECT_EQ(ui.cards()[1].fill, COLOR_CARD_FILL);
}

// A game update whose tables this release cannot read: the tables written for the old game would
// still reach the new one, so the card offers to remove them, and says nothing of them once gone.
TEST_F(UiTest, AfterAnUpdateToAnUnknownLayoutTheCardOffersToRemoveTheOldTables) {
    ui.state.paths.game_path = utf8(test::write_game_folder(dir / "game", test::standard_game_archive()));
    ASSERT_TRUE(apply(ui.state.selection, ui.state.paths).ok());
    test::GameArchiveOptions options;
    options.gem = synthetic_gem_table();
    options.gem.resize(options.gem.size() - 10);
    ui.state.paths.game_path = utf8(test::write_game_folder(dir / "updated", test::standard_game_archive(options)));
    ui.state.game_tables = load_game_tables(ui.state.paths.game_path);
    ui.state.disk = read_disk_tables(ui.state.paths.mod_folder);
    ui.frame();

    const ShownText* warning = ui.text(STALE_TABLES_WARNING);
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(ui.cards()[1].rect.Contains(warning->rect));
    const ShownItem* button = ui.item(REMOVE_TABLES_LABEL);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(ui.cards()[1].rect.Contains(button->rect));

    ui.click(REMOVE_TABLES_LABEL);
    ui.state.jobs->settle(ui.state);
    ui.frame();

    EXPECT_EQ(ui.state.status, REMOVED_STATUS);
    EXPECT_TRUE(std::filesystem::is_empty(table_dir(ui.state.paths.mod_folder)));
    EXPECT_EQ(ui.text(STALE_TABLES_WARNING), nullptr);
    EXPECT_NE(ui.text(WARNING), nullptr);  // the game's tables still cannot be read
}

}  // namespace
}  // namespace vantrell::ui::testing
