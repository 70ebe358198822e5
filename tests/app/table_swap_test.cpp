// An apply whose table swap fails, then the next start: the status line says which set is in
// place, the settings file and the record go with that set, and the start's recovery leaves a
// whole set with nothing but the eight tables under GBFR/data, saying in the run log what it did.
// One case for each thing the player is told; the swap itself, at each of its steps and on both
// ways of swapping, is tested in tests/platform/folder_swap_test.cpp.

#include "app/apply.h"
#include "app/start_up.h"
#include "app/words.h"
#include "app_fixture.h"
#include "fixtures/file_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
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

// A file step that fails while an apply runs: the `times` steps of that kind, from the `from`-th
// on (0 for the first), whose target is named `target`.
struct Fault {
    platform::FileStep step;
    std::string_view target;
    int from = 0;
    int times = 1;
    bool renames = false;  // the two renames instead of the exchange, as on Windows
};

const std::error_code NO_SPACE = std::make_error_code(std::errc::no_space_on_device);

// Fails the fault's steps while it lives; every other step happens.
class Failing {
public:
    explicit Failing(const Fault& fault)
        : scope_([this, fault](platform::FileStep step, const std::filesystem::path& target) {
              if (fault.renames && step == platform::FileStep::Exchange) return test::refuse_exchange(step);
              if (step != fault.step || target.filename() != platform::path_from_utf8(fault.target))
                  return std::error_code();
              const int n = seen_++;
              return n >= fault.from && n < fault.from + fault.times ? NO_SPACE : std::error_code();
          }) {}

private:
    int seen_ = 0;
    test::StepHookScope scope_;
};

// What the player is shown after an apply whose swap met a fault, what is on disk then, and what
// the next start finds and says. One case for each thing the app says.
struct SwapCase {
    const char* name;
    Fault fault;
    bool earlier_left_undone;  // an apply of the same set under the same fault came first
    std::string status;        // the apply's status line starts with it
    Disk right_after;
    bool settings_saved;    // the settings file holds the new selection
    std::string apply_log;  // a line of the apply's log holds it; empty: none expected
    Disk after_next_start;
    std::string start_log;  // a line of the next start's log holds it; empty: none expected
};

std::vector<SwapCase> swap_cases() {
    const std::string no_space = platform::error_text(NO_SPACE);
    std::vector<SwapCase> cases{
        {"a table cannot be staged",
         {platform::FileStep::Write, "gem.tbl"},
         false,
         "Could not write tables: " + no_space + ". Is the game running / folder read-only?",
         Disk::Old,
         false,
         "",
         Disk::Old,
         ""},
        {"neither set can be put in place",
         {platform::FileStep::Rename, "table", 0, 2, true},
         false,
         "Could not write tables: " + no_space +
             ". No tables are in place now, so the game uses its own; Vantrell puts the tables from before back "
             "when it next starts or applies.",
         Disk::None,
         false,
         "",
         Disk::Old,
         "An earlier apply was cut off while it swapped the tables; the tables from before it were put back whole."},
        {"the record cannot be put beside the new set",
         {platform::FileStep::Rename, "vantrell_applied.json"},
         false,
         std::string(APPLIED_STATUS),
         Disk::New,
         true,
         "The record of the tables written could not be saved yet (" + no_space + ")",
         Disk::New,
         "An earlier apply was cut off after its tables were in place; they stay, whole."},
        {"an earlier apply's record still cannot be put in place",
         {platform::FileStep::Rename, "vantrell_applied.json", 0, 100},
         true,
         "Could not write tables: what an earlier apply left in the mod folder's .vantrell-swap could not be finished "
         "or removed (" +
             no_space +
             "). Make sure the mod folder can be written to, then apply again; the tables in "
             "place are whole.",
         Disk::Old,
         false,
         "",
         Disk::Old,
         "An earlier apply was cut off after its tables were in place; they stay, whole."},
    };
#ifndef _WIN32
    // The flush of the whole swap once it is in place (Windows writes each file and rename through
    // as it goes, and has none).
    cases.push_back({"the new set is in place but not surely kept",
                     {platform::FileStep::Flush, ".vantrell-swap", 1},
                     false,
                     "The new tables are in place, but the disk reported an error while keeping them: " + no_space +
                         ". Apply again before starting the game",
                     Disk::New,
                     true,
                     "",
                     Disk::New,
                     "An earlier apply was cut off after its tables were in place; they stay, whole."});
#endif
    return cases;
}

bool contains(const std::vector<std::string>& lines, std::string_view text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(ApplySwapFailing, TheStatusSaysWhatIsInPlaceTheSettingsAndRecordGoWithItAndTheNextStartSaysWhatItFound) {
    for (const SwapCase& c : swap_cases()) {
        SCOPED_TRACE(c.name);
        AppFolders f;
        ASSERT_TRUE(apply(BEFORE, f.paths()).ok());
        ASSERT_FALSE(save_settings(BEFORE, f.paths()));  // as the save behind that apply left it
        const std::string settings_before = settings_text(BEFORE, f.paths());
        ApplyOutcome outcome;
        {
            Failing failing(c.fault);
            if (c.earlier_left_undone) {
                ASSERT_TRUE(apply(BEFORE, f.paths()).ok());
            }
            ApplyRequest request{ApplyCaller::ApplyButton, AFTER,   f.paths(),
                                 test::no_discovery(),     nullptr, read_applied_record(f.mod)};
            outcome = run_apply(request);
        }
        EXPECT_TRUE(outcome.status.starts_with(c.status)) << outcome.status;
        EXPECT_EQ(disk_state(f), c.right_after);
        // The apply writes no settings; the window's save behind it does when the set is in place.
        EXPECT_EQ(f.settings_file(), settings_before);
        EXPECT_EQ(outcome.applied, c.right_after == Disk::New);
        EXPECT_EQ(outcome.applied, c.settings_saved);
        if (outcome.applied) {
            ASSERT_FALSE(save_settings(AFTER, f.paths()));
        }
        if (!c.apply_log.empty()) {
            EXPECT_TRUE(contains(outcome.log, c.apply_log)) << testing::PrintToString(outcome.log);
        }
        EXPECT_EQ(strays(f), std::vector<std::string>{});

        const AppState state = create(f.mod, test::no_discovery());
        EXPECT_EQ(disk_state(f), c.after_next_start);
        EXPECT_EQ(strays(f), std::vector<std::string>{});
        EXPECT_FALSE(std::filesystem::exists(table_swap_dir(f.mod)));
        if (!c.start_log.empty()) {
            EXPECT_TRUE(contains(state.log.lines, c.start_log)) << testing::PrintToString(state.log.lines);
        }
        // Whatever happened, the record speaks of the tables in place.
        const std::optional<AppliedRecord> record = read_applied_record(f.mod);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->written_tables, hash_table_files(f.mod));
        // The window says the picks shown are applied when the saved selection is that of the set.
        EXPECT_EQ(current_applied_state(state) == AppliedState::Applied,
                  c.after_next_start == (c.settings_saved ? Disk::New : Disk::Old));
    }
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
