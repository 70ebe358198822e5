// The real executable run with `--remove` in a mod folder of its own: the eight tables go as one
// set, the record says the player removed them, and the exit status and standard error tell a
// script whether the game uses its own tables now.

#include "app/on_disk.h"
#include "app/start_up.h"
#include "crash/crash_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace vantrell {
namespace {

bool no_tables_in(const test::TableSet& set) {
    return std::all_of(set.begin(), set.end(), [](const auto& entry) { return !entry.second; });
}

std::string log_of(const test::RunFolder& folder) {
    return test::file_content(folder.mod / "Vantrell.log").value_or("");
}

struct RemoveCase {
    const char* name;
    bool applied_before;       // an --apply wrote the tables first
    const char* foreign_file;  // a file of someone else's in the table folder, when not null
    bool folder_held;          // another run holds the folder for the whole wait
    std::vector<std::string> arguments;
    int exit_code;
    std::string output;  // standard error, whole; the same sentence is in the run log
    bool removed;        // none of the eight afterwards and the record says removed; else all as before
};

const RemoveCase REMOVE_CASES[] = {
    {"the tables of an apply", true, nullptr, false, {"--remove"}, 0, "", true},
    {"among other arguments", true, nullptr, false, {"x", "--remove", "--verbose"}, 0, "", true},
    {"no tables of Vantrell's",
     false,
     nullptr,
     false,
     {"--remove"},
     0,
     "There were no tables of Vantrell's to remove: the game already uses its own. Vantrell will not write them "
     "when it starts; apply to use your picks.\n",
     true},
    {"a file of someone else's beside the tables",
     true,
     "notes.txt",
     false,
     {"--remove"},
     1,
     "Could not remove the tables: GBFR/data/system/table holds \"notes.txt\", which Vantrell did not write. Move "
     "it out of that folder, then remove them again; Vantrell's tables are still in place, all eight unchanged.\n",
     false},
    {"with --apply",
     true,
     nullptr,
     false,
     {"--remove", "--apply"},
     1,
     "Give --apply or --remove, not both: Vantrell either applies your picks or removes its tables; nothing was "
     "changed.\n",
     false},
    {"with a selection",
     true,
     nullptr,
     false,
     {"--remove", "--preset", "Farm"},
     1,
     "--code and --preset choose what --apply applies; --remove takes neither. Nothing was removed.\n",
     false},
    {"another run holds the folder",
     true,
     nullptr,
     true,
     {"--remove"},
     1,
     "Another Vantrell is applying in this folder; waiting up to 0 seconds for it to finish.\n"
     "Another Vantrell is applying in this folder. Wait until it has finished, then remove the tables again.\n",
     false},
};

TEST(HeadlessRemove, ExitStatusSentenceTablesAndRecord) {
    const Selection picks = test::one_pick(22);
    for (const RemoveCase& c : REMOVE_CASES) {
        SCOPED_TRACE(c.name);
        test::RunFolder folder;
        folder.save_selection(picks);
        if (c.applied_before) {
            ASSERT_EQ(folder.apply().exit_code, 0);
        }
        if (c.foreign_file) {
            ASSERT_FALSE(platform::write_file(folder.tables() / c.foreign_file, "mine"));
        }
        const test::TableSet tables_before = test::read_table_set(folder.tables());
        const std::optional<std::string> record_before = test::file_content(applied_record_path(folder.mod));
        const std::optional<std::string> settings_before = test::file_content(folder.settings());

        test::ChildRun run;
        {
            std::optional<platform::FileLock> other;
            if (c.folder_held) {
                other.emplace(platform::FileLock::acquire(lock_file_path(folder.mod), {}));
                ASSERT_TRUE(other->locked());
            }
            run = test::run_child(folder.exe, c.arguments, folder.environment(std::chrono::milliseconds(0)), 60);
        }
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(test::file_content(folder.settings()), settings_before);
        EXPECT_FALSE(platform::entry_exists(table_swap_dir(folder.mod)));

        const std::string log = log_of(folder);
        if (!c.folder_held) {  // the log belongs to the run that holds the folder
            EXPECT_NE(log.find("--remove in "), std::string::npos) << log;
            EXPECT_NE(log.find("Exit status " + std::to_string(c.exit_code)), std::string::npos) << log;
            const std::string said =
                c.output.empty() ? "The game now uses its own tables." : c.output.substr(0, c.output.size() - 1);
            EXPECT_NE(log.find(said), std::string::npos) << log;
        }
        const std::optional<AppliedRecord> record = read_applied_record(folder.mod);
        if (c.removed) {
            EXPECT_TRUE(no_tables_in(test::read_table_set(folder.tables())));
            EXPECT_EQ(folder.strays(), std::vector<std::string>{});
            ASSERT_TRUE(record);
            EXPECT_TRUE(record->removed);
            EXPECT_EQ(record->selection, selection_content(picks));
        } else {
            EXPECT_EQ(test::read_table_set(folder.tables()), tables_before);
            EXPECT_EQ(test::file_content(applied_record_path(folder.mod)), record_before);
        }

        // The next start, the window's, writes nothing: removed tables stay removed, and tables
        // left in place stay as they were.
        const std::optional<std::string> record_now = test::file_content(applied_record_path(folder.mod));
        const test::TableSet tables_now = test::read_table_set(folder.tables());
        { const AppState started = create(folder.mod, test::no_discovery()); }
        EXPECT_EQ(test::read_table_set(folder.tables()), tables_now) << "the next start wrote tables";
        EXPECT_EQ(test::file_content(applied_record_path(folder.mod)), record_now);
    }
}

// Removed, then applied: the apply brings the tables back and the record says so.
TEST(HeadlessRemove, AnApplyAfterwardsWritesTheTablesAgain) {
    test::RunFolder folder;
    folder.save_selection(test::one_pick(22));
    ASSERT_EQ(folder.apply().exit_code, 0);
    const test::TableSet applied = test::read_table_set(folder.tables());
    ASSERT_EQ(test::run_child(folder.exe, {"--remove"}, folder.environment(), 60).exit_code, 0);
    ASSERT_TRUE(no_tables_in(test::read_table_set(folder.tables())));

    ASSERT_EQ(folder.apply().exit_code, 0);
    EXPECT_EQ(test::read_table_set(folder.tables()), applied);
    const std::optional<AppliedRecord> record = read_applied_record(folder.mod);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->removed);
    EXPECT_EQ(record->written_tables, hash_table_files(folder.mod));
}

}  // namespace
}  // namespace vantrell
