// Several --apply runs started together in one mod folder take turns: the table set that stays
// is one complete selection, and the saved settings describe that same selection.

#include "crash_fixture.h"

#include "app/apply.h"
#include "app/words.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vantrell {
namespace {

using test::one_pick;
using test::RunFolder;

TEST(ConcurrentApply, RunsInOneFolderTakeTurnsAndTheSetMatchesTheSavedSelection) {
    RunFolder folder;
    const std::vector<Selection> selections{one_pick(0), one_pick(22), one_pick(51), one_pick(23)};
    std::map<std::string, test::TableSet> tables_for;  // settings text -> the set it gives
    for (const Selection& s : selections) {
        tables_for[folder.settings_for(s)] =
            test::tables_as_generated(build_patch_picks(s), true, all_traits_allowed());
    }

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Each run starts right after the settings changed, so runs overlap and read different
        // selections, whoever gets the lock first.
        // They wait for each other as long as it takes, so every one of them applies.
        std::vector<test::ChildRun> runs(selections.size());
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < selections.size(); ++i) {
            folder.save_selection(selections[(i + static_cast<std::size_t>(round)) % selections.size()]);
            threads.emplace_back([&, i] { runs[i] = folder.apply(std::chrono::minutes(2)); });
        }
        for (auto& thread : threads) thread.join();

        for (const test::ChildRun& run : runs) {
            ASSERT_TRUE(run.started);
            EXPECT_EQ(run.exit_code, 0) << run.output;
        }
        const auto saved = test::file_content(folder.settings());
        ASSERT_TRUE(saved);
        ASSERT_TRUE(tables_for.contains(*saved)) << *saved;
        EXPECT_EQ(test::read_table_set(folder.tables()), tables_for.at(*saved));
        EXPECT_EQ(folder.temporaries(), std::vector<std::string>{});
    }
}

// The folder's lock held from outside, as a run in the middle of its apply holds it. The run says
// that it waits; until the lock is free it has read and written nothing.
TEST(ConcurrentApply, ARunWaitsForTheFolderAndThenApplies) {
    RunFolder folder;
    folder.save_selection(one_pick(22));
    std::optional<platform::FileLock> held = platform::FileLock::acquire(lock_file_path(folder.mod), {});
    ASSERT_TRUE(held->locked());

    const auto wait = std::chrono::minutes(2);
    const std::string waiting = waiting_for_folder_line(wait) + "\n";
    test::StartedChild run(folder.exe, {"--apply"}, folder.environment(wait));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.wait_for_output(waiting, std::chrono::seconds(60))) << run.output();
    EXPECT_FALSE(platform::entry_exists(folder.manifest()));
    EXPECT_FALSE(platform::entry_exists(folder.mod / "GBFR"));
    EXPECT_FALSE(platform::entry_exists(folder.mod / "Vantrell.log"));
    held.reset();
    const test::ChildRun ended = run.finish();

    EXPECT_EQ(ended.exit_code, 0);
    EXPECT_EQ(ended.output, waiting);
    EXPECT_EQ(test::read_table_set(folder.tables()),
              test::tables_as_generated(build_patch_picks(one_pick(22)), true, all_traits_allowed()));
}

TEST(ConcurrentApply, ARunThatWaitedTooLongSaysSoAndWritesNothing) {
    RunFolder folder;
    folder.save_selection(one_pick(22));
    const platform::FileLock held = platform::FileLock::acquire(lock_file_path(folder.mod), {});
    ASSERT_TRUE(held.locked());

    const auto wait = std::chrono::milliseconds(300);
    const test::ChildRun run = folder.apply(wait);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, waiting_for_folder_line(wait) + "\n" + std::string(BUSY_STATUS) + "\n");
    EXPECT_FALSE(platform::entry_exists(folder.manifest()));
    EXPECT_FALSE(platform::entry_exists(folder.tables()));
    EXPECT_EQ(test::file_content(folder.settings()), folder.settings_for(one_pick(22)));
}

}  // namespace
}  // namespace vantrell
