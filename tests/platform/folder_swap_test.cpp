// Folder swaps: whichever step fails and wherever the work stops, the live folder holds one whole
// set once recovery has run (none only where there was none before), nothing else is ever in or
// beside it, and the swap and the recovery say which set they left.

#include "platform/folder_swap.h"
#include "fixtures/file_faults.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace vantrell::platform {
namespace {

using test::file_content;
using test::RecordedStep;
using test::TempDir;

using Set = std::map<std::string, std::string>;  // file name -> content

const Set OLD_SET{{"a.tbl", "old a"}, {"b.tbl", "old b"}, {"c.tbl", "old c"}};
const Set NEW_SET{{"a.tbl", "new a, longer than before"}, {"b.tbl", "new b"}, {"c.tbl", ""}};

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A mod folder: the live folder deep under GBFR, the work folder at the top.
struct Mod {
    TempDir root;
    SwapFolders folders{root / "mod/GBFR/data/system/table", root / "mod/.vantrell-swap"};
    bool had_set;

    explicit Mod(bool with_old_set) : had_set(with_old_set) {
        root.make_dir("mod/GBFR/data/system");
        if (with_old_set) {
            for (const auto& [name, content] : OLD_SET) root.write("mod/GBFR/data/system/table/" + name, content);
        }
    }

    // Everything in the live folder; none when there is no live folder.
    std::optional<Set> live_set() const {
        if (!entry_exists(folders.live)) return std::nullopt;
        Set set;
        for (const auto& entry : list_directory(folders.live).value_or(std::vector<std::filesystem::path>{})) {
            set[path_to_utf8(entry.filename())] = file_content(entry).value_or("<not a readable file>");
        }
        return set;
    }
    // What the live folder may hold with no set in it: nothing at all, or nothing if there was none.
    std::optional<Set> no_set() const { return had_set ? std::optional(OLD_SET) : std::nullopt; }

    // Anything under GBFR but the folders down to the live one and the files of the live folder.
    std::vector<std::string> strays() const {
        std::vector<std::string> found;
        const auto live = folders.live.lexically_normal();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "mod/GBFR")) {
            const auto path = entry.path().lexically_normal();
            const auto [end, ignored] = std::mismatch(path.begin(), path.end(), live.begin(), live.end());
            const bool on_the_way = entry.is_directory() && end == path.end();
            const bool table = path.parent_path() == live && entry.is_regular_file();
            if (!on_the_way && !table) found.push_back(path_to_utf8(path));
        }
        return found;
    }
    // The live folder holds a whole set: the one from before (or none if there was none), or the new one.
    bool whole() const { return live_set() == no_set() || live_set() == NEW_SET; }
    bool work_left() const { return entry_exists(folders.work); }
};

SwapResult swap(const SwapFolders& folders, const Set& set) {
    StagedSet staged;
    if (SwapResult begun = begin_staged_set(folders, staged); !begun.ok()) return begun;
    for (const auto& [name, content] : set) {
        if (auto error = add_to_staged_set(staged, name, bytes_of(content))) {
            discard_staged_set(staged);
            return SwapResult{error, SetInPlace::Old, SwapProblem::Failed, {}};
        }
    }
    return swap_in_staged_set(staged);
}

// The set a recovery or swap says is in place, as the live folder must show it.
std::optional<Set> expected_live(const Mod& mod, SetInPlace set) {
    switch (set) {
    case SetInPlace::Old: return mod.no_set();
    case SetInPlace::New: return NEW_SET;
    case SetInPlace::AwaitingRecovery: return std::nullopt;
    }
    return std::nullopt;
}

struct Mode {
    const char* name;
    bool old_set;           // a set is in the live folder before the swap
    bool without_exchange;  // the two renames instead of the exchange (always so on Windows)
};

const Mode MODES[] = {
    {"ReplacingWithExchange", true, false},
    {"ReplacingWithRenames", true, true},
    {"FirstSet", false, false},
    {"FirstSetWithRenames", false, true},
};

// The steps of a swap that goes through, their targets relative to the mod's root.
std::vector<RecordedStep> steps_of_a_swap(const Mode& mode) {
    Mod mod(mode.old_set);
    std::vector<RecordedStep> steps;
    {
        test::StepRecorder recorder(mode.without_exchange);
        EXPECT_TRUE(swap(mod.folders, NEW_SET).ok());
        steps = recorder.steps();
    }
    for (RecordedStep& step : steps) step.target = step.target.lexically_relative(mod.root.path());
    return steps;
}

TEST(FolderSwap, PutsTheWholeNewSetInPlaceAndLeavesNothingElse) {
    for (const Mode& mode : MODES) {
        SCOPED_TRACE(mode.name);
        Mod mod(mode.old_set);
        {
            test::StepHookScope refusing([&](FileStep step, const std::filesystem::path&) {
                return mode.without_exchange ? test::refuse_exchange(step) : std::error_code();
            });
            const SwapResult result = swap(mod.folders, NEW_SET);
            ASSERT_TRUE(result.ok()) << result.error.message();
            EXPECT_EQ(result.set, SetInPlace::New);
            EXPECT_EQ(mod.live_set(), NEW_SET);
            EXPECT_EQ(mod.strays(), std::vector<std::string>{});
            EXPECT_FALSE(mod.work_left());

            // And back again.
            ASSERT_TRUE(swap(mod.folders, OLD_SET).ok());
        }
        EXPECT_EQ(mod.live_set(), OLD_SET);
        EXPECT_FALSE(mod.work_left());
    }
}

TEST(FolderSwap, FlushesTheSetOnceAndTheSwapOnceOnLinuxAndEachFileOnceOnWindows) {
    Mod mod(true);
    test::StepRecorder recorder;
    ASSERT_TRUE(swap(mod.folders, NEW_SET).ok());
#ifdef _WIN32
    EXPECT_EQ(recorder.count(FileStep::Flush), static_cast<int>(NEW_SET.size()) + 1);  // and the journal
#else
    EXPECT_EQ(recorder.count(FileStep::Flush), 2);
#endif
}

// Each step of a swap failing in turn: the swap reports the set the live folder really holds, the
// old one is never lost, and recovery leaves a whole set and no work folder.
TEST(FolderSwapFailing, AtEachStepSaysWhichSetIsInPlaceAndRecoveryKeepsItWhole) {
    for (const Mode& mode : MODES) {
        const std::vector<RecordedStep> steps = steps_of_a_swap(mode);
        std::map<FileStep, int> seen;
        for (const RecordedStep& recorded : steps) {
            const int at = seen[recorded.step]++;
            SCOPED_TRACE(std::string(mode.name) + ", step " + std::to_string(static_cast<int>(recorded.step)) + " #" +
                         std::to_string(at) + " on " + path_to_utf8(recorded.target));
            if (mode.without_exchange && recorded.step == FileStep::Exchange) continue;  // refused already
            Mod mod(mode.old_set);
            test::InjectedFault fault(recorded.step, at);
            fault.without_exchange = mode.without_exchange;
            SwapResult result;
            {
                test::FaultScope scope(fault);
                result = swap(mod.folders, NEW_SET);
            }
            EXPECT_EQ(fault.failed_target.lexically_relative(mod.root.path()), recorded.target);
            if (result.ok()) {
                // Only the clean-up after the swap may fail unnoticed: the set is in place.
                EXPECT_EQ(recorded.step, FileStep::Remove);
                EXPECT_EQ(result.set, SetInPlace::New);
            } else {
                EXPECT_EQ(result.error, fault.error);
            }
            EXPECT_EQ(mod.live_set(), expected_live(mod, result.set));
            EXPECT_EQ(mod.strays(), std::vector<std::string>{});
            // The work folder is gone unless the old set must outlive this call in it.
            if (result.ok() || result.set == SetInPlace::Old) {
                EXPECT_EQ(mod.work_left(), recorded.step == FileStep::Remove);
            }

            const SwapRecovery recovery = recover_folder_swap(mod.folders);
            EXPECT_FALSE(recovery.error) << recovery.error.message();
            if (recovery.interruption != Interruption::None) {  // only an empty work folder otherwise
                EXPECT_EQ(recovery.set, result.set == SetInPlace::New ? SetInPlace::New : SetInPlace::Old);
            }
            EXPECT_EQ(mod.live_set(),
                      expected_live(mod, result.set == SetInPlace::New ? SetInPlace::New : SetInPlace::Old));
            EXPECT_FALSE(mod.work_left());
        }
    }
}

// The work stopped at each step, as a kill stops it, then the next start's recovery.
TEST(FolderSwapKilled, AtEachStepLeavesAWholeSetAfterRecoveryAndNothingBesideIt) {
    for (const Mode& mode : MODES) {
        const auto steps = static_cast<int>(steps_of_a_swap(mode).size());
        for (int at = 0; at < steps; ++at) {
            SCOPED_TRACE(std::string(mode.name) + ", killed at step " + std::to_string(at));
            Mod mod(mode.old_set);
            {
                test::KillScope kill(at, mode.without_exchange);
                EXPECT_THROW(swap(mod.folders, NEW_SET), test::SimulatedKill);
            }
            // Right after the kill: a whole set, or none while the renames were under way.
            const auto killed = mod.live_set();
            EXPECT_TRUE(killed == mod.no_set() || killed == NEW_SET || !killed);
            EXPECT_EQ(mod.strays(), std::vector<std::string>{});

            const SwapRecovery recovery = recover_folder_swap(mod.folders);
            EXPECT_FALSE(recovery.error) << recovery.error.message();
            EXPECT_TRUE(mod.whole());
            // What it says of the set is what is there, when it found a swap that had been cut off.
            if (recovery.interruption != Interruption::None) {
                EXPECT_EQ(mod.live_set(), expected_live(mod, recovery.set));
            }
            EXPECT_EQ(recovery.interruption == Interruption::AfterSwap, recovery.set == SetInPlace::New);
            EXPECT_EQ(recovery.interruption == Interruption::PutBack, mode.old_set && !killed);
            EXPECT_FALSE(mod.work_left());
            EXPECT_TRUE(swap(mod.folders, NEW_SET).ok());
        }
    }
}

// A recovery that is itself killed at each of its steps: the one after it still finishes. (The
// modes that replace a set: a first set leaves recovery only removals, covered here as well.)
TEST(FolderSwapKilled, DuringRecoveryAtEachStepTheNextRecoveryStillFinishes) {
    for (const Mode& mode : std::span(MODES, 2)) {
        const auto steps = static_cast<int>(steps_of_a_swap(mode).size());
        for (int at = 0; at < steps; ++at) {
            const auto killed_swap = [&](Mod& mod) {
                test::KillScope kill(at, mode.without_exchange);
                EXPECT_THROW(swap(mod.folders, NEW_SET), test::SimulatedKill);
            };
            int recovery_steps = 0;
            {
                Mod mod(mode.old_set);
                killed_swap(mod);
                test::StepRecorder recorder;
                recover_folder_swap(mod.folders);
                recovery_steps = static_cast<int>(recorder.steps().size());
            }
            for (int in_recovery = 0; in_recovery < recovery_steps; ++in_recovery) {
                SCOPED_TRACE(std::string(mode.name) + ", swap killed at step " + std::to_string(at) +
                             ", recovery at step " + std::to_string(in_recovery));
                Mod mod(mode.old_set);
                killed_swap(mod);
                {
                    test::KillScope kill(in_recovery);
                    EXPECT_THROW(recover_folder_swap(mod.folders), test::SimulatedKill);
                }
                EXPECT_EQ(mod.strays(), std::vector<std::string>{});
                const SwapRecovery recovery = recover_folder_swap(mod.folders);
                EXPECT_FALSE(recovery.error);
                EXPECT_TRUE(mod.whole());
                EXPECT_FALSE(mod.work_left());
            }
        }
    }
}

// A recovery whose steps fail in turn: it says so, what it says is in place is there, and the
// recovery after it finishes.
TEST(FolderSwapRecoveryFailing, AtEachStepSaysWhatIsInPlaceAndTheNextOneFinishes) {
    for (const Mode& mode : std::span(MODES, 2)) {
        const auto steps = static_cast<int>(steps_of_a_swap(mode).size());
        for (int at = 0; at < steps; ++at) {
            const auto killed_swap = [&](Mod& mod) {
                test::KillScope kill(at, mode.without_exchange);
                EXPECT_THROW(swap(mod.folders, NEW_SET), test::SimulatedKill);
            };
            std::vector<RecordedStep> recovery_steps;
            {
                Mod mod(mode.old_set);
                killed_swap(mod);
                test::StepRecorder recorder;
                recover_folder_swap(mod.folders);
                recovery_steps = recorder.steps();
            }
            std::map<FileStep, int> seen;
            for (const RecordedStep& step : recovery_steps) {
                if (step.step == FileStep::Read) continue;  // reads change nothing
                const int occurrence = seen[step.step]++;
                SCOPED_TRACE(std::string(mode.name) + ", swap killed at step " + std::to_string(at) +
                             ", recovery failing at " + std::to_string(static_cast<int>(step.step)) + " #" +
                             std::to_string(occurrence));
                Mod mod(mode.old_set);
                killed_swap(mod);
                SwapRecovery failed;
                {
                    test::InjectedFault fault(step.step, occurrence);
                    test::FaultScope scope(fault);
                    failed = recover_folder_swap(mod.folders);
                    EXPECT_EQ(failed.error, fault.error);
                }
                if (failed.set == SetInPlace::AwaitingRecovery) {
                    EXPECT_EQ(mod.live_set(), std::nullopt);
                } else {
                    EXPECT_TRUE(mod.whole());
                    if (failed.interruption != Interruption::None) {
                        EXPECT_EQ(mod.live_set(), expected_live(mod, failed.set));
                    }
                }
                EXPECT_EQ(mod.strays(), std::vector<std::string>{});
                const SwapRecovery recovery = recover_folder_swap(mod.folders);
                EXPECT_FALSE(recovery.error);
                EXPECT_TRUE(mod.whole());
                EXPECT_FALSE(mod.work_left());
            }
        }
    }
}

// Neither the rename into place nor the rename back: no set until recovery, which puts the old
// one back (and, failing itself, says so and leaves it for the next one).
TEST(FolderSwapFailing, BothRenamesLeaveTheOldSetWaitingForRecovery) {
    Mod mod(true);
    int renames = 0;
    const auto error = std::make_error_code(std::errc::permission_denied);
    SwapResult result;
    {
        test::StepHookScope scope([&](FileStep step, const std::filesystem::path&) {
            if (step == FileStep::Rename && renames++ >= 1) return error;  // all but taking the old set out
            return test::refuse_exchange(step);
        });
        result = swap(mod.folders, NEW_SET);
    }
    EXPECT_EQ(result.error, error);
    EXPECT_EQ(result.set, SetInPlace::AwaitingRecovery);
    EXPECT_EQ(mod.live_set(), std::nullopt);
    EXPECT_EQ(mod.strays(), std::vector<std::string>{});

    // A start that cannot put it back either says so and keeps it.
    {
        test::InjectedFault fault(FileStep::Rename, 0);
        test::FaultScope scope(fault);
        const SwapRecovery failed = recover_folder_swap(mod.folders);
        EXPECT_EQ(failed.error, fault.error);
        EXPECT_EQ(failed.set, SetInPlace::AwaitingRecovery);
    }
    EXPECT_EQ(mod.live_set(), std::nullopt);
    EXPECT_TRUE(mod.work_left());

    const SwapRecovery recovery = recover_folder_swap(mod.folders);
    EXPECT_FALSE(recovery.error);
    EXPECT_EQ(recovery.interruption, Interruption::PutBack);
    EXPECT_EQ(recovery.set, SetInPlace::Old);
    EXPECT_EQ(mod.live_set(), OLD_SET);
    EXPECT_FALSE(mod.work_left());
}

TEST(FolderSwap, ALiveFolderHoldingAnythingButTheSetIsLeftAsItWas) {
    struct Case {
        const char* name;
        const char* entry;
        bool folder;
    };
    const Case cases[] = {
        {"AnotherFile", "notes.txt", false},
        {"AFolderNamedLikeAFileOfTheSet", "b.tbl", true},
        {"AFolder", "backup", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mod mod(true);
        if (c.folder) {
            std::filesystem::remove(mod.folders.live / c.entry);
            std::filesystem::create_directories(mod.folders.live / c.entry / "inside");
        } else {
            ASSERT_FALSE(write_file(mod.folders.live / c.entry, "mine"));
        }
        const auto before = mod.live_set();
        const SwapResult result = swap(mod.folders, NEW_SET);
        EXPECT_TRUE(result.error);
        EXPECT_EQ(result.problem, SwapProblem::ForeignEntry);
        EXPECT_EQ(result.entry, c.entry);
        EXPECT_EQ(result.set, SetInPlace::Old);
        EXPECT_EQ(mod.live_set(), before);
        EXPECT_FALSE(mod.work_left());
    }
}

TEST(FolderSwap, ATemporaryOfOursInTheLiveFolderGoesWithTheOldSet) {
    Mod mod(true);
    ASSERT_FALSE(write_file(mod.folders.live / "a.tbl.4294967291-1.vantrell-tmp", "left by an older version"));
    ASSERT_TRUE(swap(mod.folders, NEW_SET).ok());
    EXPECT_EQ(mod.live_set(), NEW_SET);
}

TEST(FolderSwapRecovery, ReadsWhatIsThereWithoutAJournalItCanTrust) {
    struct Case {
        const char* name;
        const char* journal;  // none: no journal
        bool staged;          // a staged folder with part of a set
        Interruption expected;
    };
    const Case cases[] = {
        {"NothingButAnEmptyWorkFolder", nullptr, false, Interruption::None},
        {"CutOffWhileStaging", nullptr, true, Interruption::BeforeSwap},
        {"AJournalCutShort", "vantrell folder swap 1\n5 0000000000000000 a.tbl\n", true, Interruption::BeforeSwap},
        {"NotOurJournal", "something else\nend\n", true, Interruption::BeforeSwap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mod mod(true);
        std::filesystem::create_directories(mod.folders.work);
        if (c.journal) {
            ASSERT_FALSE(write_file(mod.folders.work / "journal", c.journal));
        }
        if (c.staged) mod.root.write("mod/.vantrell-swap/staged/a.tbl", "new a");
        const SwapRecovery recovery = recover_folder_swap(mod.folders);
        EXPECT_FALSE(recovery.error);
        EXPECT_EQ(recovery.interruption, c.expected);
        EXPECT_EQ(recovery.set, SetInPlace::Old);
        EXPECT_EQ(mod.live_set(), OLD_SET);
        EXPECT_FALSE(mod.work_left());
    }

    Mod untouched(true);
    const SwapRecovery nothing = recover_folder_swap(untouched.folders);
    EXPECT_EQ(nothing.interruption, Interruption::None);
    EXPECT_FALSE(nothing.error);
    EXPECT_EQ(untouched.live_set(), OLD_SET);
}

#ifdef _WIN32

TEST(FolderSwap, AFileOfTheLiveFolderHeldOpenStopsTheSwapBeforeAnythingChanges) {
    Mod mod(true);
    // As the running game opens a table: reading, shared for reading only.
    HANDLE held = ::CreateFileW((mod.folders.live / "b.tbl").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const SwapResult result = swap(mod.folders, NEW_SET);
    ::CloseHandle(held);
    EXPECT_TRUE(result.error);
    EXPECT_EQ(result.problem, SwapProblem::InUse);
    EXPECT_EQ(result.set, SetInPlace::Old);
    EXPECT_EQ(mod.live_set(), OLD_SET);
    EXPECT_FALSE(mod.work_left());
}

#else

TEST(FolderSwap, ALiveFolderOnAnotherFileSystemIsRefusedBeforeAnythingChanges) {
    // /dev/shm is a memory file system on most Linux systems; the live folder reaches it through
    // a link, as a player's GBFR folder linked to another drive would.
    struct stat shm {};
    struct stat temp {};
    TempDir probe;
    if (::stat("/dev/shm", &shm) != 0 || ::stat(probe.path().c_str(), &temp) != 0 || shm.st_dev == temp.st_dev) {
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    const std::filesystem::path elsewhere = "/dev/shm/vantrell-swap-test-" + std::to_string(::getpid());
    std::filesystem::remove_all(elsewhere);
    std::filesystem::create_directories(elsewhere / "table");
    for (const auto& [name, content] : OLD_SET) ASSERT_FALSE(write_file(elsewhere / "table" / name, content));
    Mod mod(false);
    std::filesystem::remove_all(mod.root / "mod/GBFR/data/system");
    std::filesystem::create_directory_symlink(elsewhere, mod.root / "mod/GBFR/data/system");

    const SwapResult result = swap(mod.folders, NEW_SET);
    const auto after = mod.live_set();
    const bool work_left = mod.work_left();
    std::filesystem::remove_all(elsewhere);
    EXPECT_TRUE(result.error);
    EXPECT_EQ(result.problem, SwapProblem::OtherDrive);
    EXPECT_EQ(result.set, SetInPlace::Old);
    EXPECT_EQ(after, OLD_SET);
    EXPECT_FALSE(work_left);
}

#endif

}  // namespace
}  // namespace vantrell::platform
