// An apply whose table swap fails at one of its steps, then the next start: the status line says
// which set is in place, the settings file goes with that set, and the start's recovery leaves a
// whole set with nothing but the eight tables under GBFR/data, saying in the run log what it did.

#include "app/apply.h"
#include "app/start_up.h"
#include "app/words.h"
#include "app_fixture.h"
#include "fixtures/file_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vantrell {
namespace {

using test::AppFolders;
using test::one_pick;
using test::read_table_set;

const Selection BEFORE = one_pick(0);
const Selection AFTER = one_pick(22);

// The set an apply of a selection gives, from a folder of its own.
test::TableSet tables_of(const Selection& s) {
    AppFolders f;
    EXPECT_TRUE(apply(s, f.paths()).ok());
    return read_table_set(f.tables());
}

enum class Disk { Old, New, None, Mixed };

Disk disk_state(const AppFolders& f) {
    static const test::TableSet old_set = tables_of(BEFORE);
    static const test::TableSet new_set = tables_of(AFTER);
    const test::TableSet found = read_table_set(f.tables());
    if (found == old_set) return Disk::Old;
    if (found == new_set) return Disk::New;
    if (std::all_of(found.begin(), found.end(), [](const auto& entry) { return !entry.second; })) return Disk::None;
    return Disk::Mixed;
}

// Anything under GBFR but the folders down to the table folder and the eight tables.
std::vector<std::string> strays(const AppFolders& f) {
    std::vector<std::string> found;
    if (!std::filesystem::exists(f.mod / "GBFR")) return found;
    const auto tables = f.tables().lexically_normal();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(f.mod / "GBFR")) {
        const auto path = entry.path().lexically_normal();
        const auto [end, ignored] = std::mismatch(path.begin(), path.end(), tables.begin(), tables.end());
        const bool on_the_way = entry.is_directory() && end == path.end();
        const bool table = path.parent_path() == tables && entry.is_regular_file() &&
                           read_table_set(tables).at(platform::path_to_utf8(path.filename()));
        if (!on_the_way && !table) found.push_back(platform::path_to_utf8(path));
    }
    return found;
}

bool logged(const AppState& state, std::string_view text) {
    return std::any_of(state.log.lines.begin(), state.log.lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

struct Mode {
    const char* name;
    bool without_exchange;  // the two renames, as on Windows
};

TEST(ApplySwapFailing, AtEachStepTheStatusNamesTheSetInPlaceAndTheNextStartKeepsItWhole) {
    for (const Mode mode : {Mode{"Exchange", false}, Mode{"Renames", true}}) {
        std::vector<test::RecordedStep> steps;
        {
            AppFolders f;
            ASSERT_TRUE(apply(BEFORE, f.paths()).ok());
            test::StepRecorder recorder(mode.without_exchange);
            ASSERT_TRUE(apply(AFTER, f.paths()).ok());
            steps = recorder.steps();
        }
        std::map<platform::FileStep, int> seen;
        for (const test::RecordedStep& step : steps) {
            const int at = seen[step.step]++;
            if (mode.without_exchange && step.step == platform::FileStep::Exchange) continue;
            SCOPED_TRACE(std::string(mode.name) + ": step " + std::to_string(static_cast<int>(step.step)) + " #" +
                         std::to_string(at) + " on " + platform::path_to_utf8(step.target.filename()));
            AppFolders f;
            ASSERT_TRUE(apply(BEFORE, f.paths()).ok());
            const std::string settings_before = settings_text(BEFORE, f.paths());
            const std::string settings_after = settings_text(AFTER, f.paths());

            test::InjectedFault fault(step.step, at);
            fault.without_exchange = mode.without_exchange;
            ApplyResult result;
            {
                test::FaultScope scope(fault);
                result = apply(AFTER, f.paths());
            }
            const std::string status =
                result.ok() ? std::string(APPLIED_STATUS) : apply_failure_status(*result.error, false);
            SCOPED_TRACE(status);

            // What the status says is what is on disk, and the settings go with it.
            Disk expected_after_start = Disk::New;
            if (result.ok()) {
                EXPECT_EQ(disk_state(f), Disk::New);
                EXPECT_EQ(f.settings_file(), settings_after);
            } else if (result.error->kind == ApplyError::Kind::SaveSettings) {
                EXPECT_EQ(disk_state(f), Disk::New);
                EXPECT_EQ(f.settings_file(), settings_before);
                EXPECT_TRUE(status.starts_with("Applied, but the selection could not be saved: "));
            } else {
                ASSERT_EQ(result.error->kind, ApplyError::Kind::WriteTables);
                switch (result.error->swap.set) {
                case platform::SetInPlace::Old:
                    expected_after_start = Disk::Old;
                    EXPECT_EQ(disk_state(f), Disk::Old);
                    EXPECT_EQ(f.settings_file(), settings_before);
                    EXPECT_TRUE(contains(status, "Is the game running") ||
                                contains(status, "the tables from before are unchanged"));
                    break;
                case platform::SetInPlace::New:
                    EXPECT_EQ(disk_state(f), Disk::New);
                    EXPECT_EQ(f.settings_file(), settings_after);
                    EXPECT_TRUE(status.starts_with("The new tables are in place, but "));
                    break;
                case platform::SetInPlace::AwaitingRecovery:
                    expected_after_start = Disk::Old;
                    EXPECT_EQ(disk_state(f), Disk::None);
                    EXPECT_EQ(f.settings_file(), settings_before);
                    EXPECT_TRUE(contains(status, "No tables are in place now"));
                    break;
                }
            }
            EXPECT_EQ(strays(f), std::vector<std::string>{});

            const bool work_left = std::filesystem::exists(table_swap_dir(f.mod));
            const AppState state = create(f.mod, test::no_discovery());
            EXPECT_EQ(disk_state(f), expected_after_start);
            EXPECT_EQ(strays(f), std::vector<std::string>{});
            EXPECT_FALSE(std::filesystem::exists(table_swap_dir(f.mod)));
            // A new set whose last flush failed was kept with the old one beside it: the start says it stays.
            if (!result.ok() && result.error->swap.set == platform::SetInPlace::New) {
                EXPECT_TRUE(work_left);
                EXPECT_TRUE(logged(state, "An earlier apply was cut off after its tables were in place")) << work_left;
            }
        }
    }
}

// Neither the new set into place nor the old one back: no tables, and the next start puts the old
// ones back and says so.
TEST(ApplySwapFailing, WithNoSetInPlaceTheNextStartPutsTheOldOneBack) {
    AppFolders f;
    ASSERT_TRUE(apply(BEFORE, f.paths()).ok());
    int renames = 0;
    ApplyResult result;
    {
        test::StepHookScope scope([&](platform::FileStep step, const std::filesystem::path&) {
            if (step == platform::FileStep::Rename && renames++ >= 1) {
                return std::make_error_code(std::errc::permission_denied);
            }
            return test::refuse_exchange(step);
        });
        result = apply(AFTER, f.paths());
    }
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->swap.set, platform::SetInPlace::AwaitingRecovery);
    EXPECT_FALSE(result.tables_written());
    EXPECT_EQ(apply_failure_status(*result.error, false),
              "Could not write tables: " + platform::error_text(std::make_error_code(std::errc::permission_denied)) +
                  ". No tables are in place now, so the game uses its own; Vantrell puts the tables from before back "
                  "when it next starts or applies.");
    EXPECT_EQ(disk_state(f), Disk::None);
    EXPECT_EQ(f.settings_file(), settings_text(BEFORE, f.paths()));

    const AppState state = create(f.mod, test::no_discovery());
    EXPECT_EQ(disk_state(f), Disk::Old);
    EXPECT_TRUE(logged(state,
                       "An earlier apply was cut off while it swapped the tables; the tables from before it "
                       "were put back whole."));
    EXPECT_EQ(strays(f), std::vector<std::string>{});
}

// The new set in place, its record not yet beside it: the apply took effect and says so in the
// log, and the next start puts the record in place, so that it speaks of the tables there.
TEST(ApplySwapFailing, ARecordThatCouldNotBePlacedWithTheSetFollowsAtTheNextStart) {
    AppFolders f;
    ASSERT_TRUE(apply(BEFORE, f.paths()).ok());
    const std::optional<std::string> record_before = test::file_content(applied_record_path(f.mod));
    ApplyResult result;
    {
        test::StepHookScope scope([](platform::FileStep step, const std::filesystem::path& target) {
            const bool record = target.filename() == platform::path_from_utf8(APPLIED_RECORD_FILE_NAME);
            return step == platform::FileStep::Rename && record ? std::make_error_code(std::errc::io_error)
                                                                : std::error_code();
        });
        result = apply(AFTER, f.paths());
    }
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.record_error, platform::error_text(std::make_error_code(std::errc::io_error)));
    EXPECT_EQ(disk_state(f), Disk::New);
    EXPECT_EQ(test::file_content(applied_record_path(f.mod)), record_before);
    ASSERT_TRUE(result.disk && result.disk->record);
    EXPECT_EQ(result.disk->record->written_tables, hash_table_files(f.mod));

    const AppState state = create(f.mod, test::no_discovery());
    EXPECT_TRUE(logged(state, "An earlier apply was cut off after its tables were in place; they stay, whole."));
    const std::optional<AppliedRecord> record = read_applied_record(f.mod);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->written_tables, hash_table_files(f.mod));
    EXPECT_EQ(record->selection, selection_content(AFTER));
    EXPECT_EQ(current_applied_state(state), AppliedState::Applied);
}

// A window that finds another run holding the folder leaves what that run may be in the middle
// of alone; its apply, once it has the folder, recovers first.
TEST(StartUpRecovery, OnlyUnderTheFolderLock) {
    AppFolders f;
    ASSERT_TRUE(apply(BEFORE, f.paths()).ok());
    // As a swap cut off between its two renames leaves the folders.
    std::filesystem::create_directories(table_swap_dir(f.mod));
    std::filesystem::rename(f.tables(), table_swap_dir(f.mod) / "replaced");
    {
        const platform::FileLock other = platform::FileLock::acquire(lock_file_path(f.mod), {});
        ASSERT_TRUE(other.locked());
        const AppState state = create(f.mod, test::no_discovery());
        EXPECT_EQ(disk_state(f), Disk::None);
        EXPECT_TRUE(std::filesystem::exists(table_swap_dir(f.mod) / "replaced"));
    }
    ASSERT_TRUE(apply(AFTER, f.paths()).ok());
    EXPECT_EQ(disk_state(f), Disk::New);
    EXPECT_FALSE(std::filesystem::exists(table_swap_dir(f.mod)));
}

}  // namespace
}  // namespace vantrell
