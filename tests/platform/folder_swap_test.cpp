// Folder swaps: whichever step fails and wherever the work stops, the live folder holds one whole
// set once recovery has run (none only where there was none before), the companion file beside
// the work folder goes with that set, nothing else is ever in or beside it, and the swap and the
// recovery say what they left.
//
// One table of cases: the ways a set is swapped (replaced, written first, emptied; by the
// exchange or the two renames; with a companion or without), each stopped at every step it has by
// a failure and by a kill, and each state a kill leaves recovered by a recovery that is itself
// killed or failing at each of its own steps. What must be in place is taken from the step at
// which the work stopped, never from what the code under test says.

#include "platform/folder_swap.h"
#include "fixtures/file_faults.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrell::platform {
namespace {

using test::file_content;
using test::RecordedStep;
using test::TempDir;

using Set = std::map<std::string, std::string>;  // file name -> content

const Set OLD_SET{{"a.tbl", "old a"}, {"b.tbl", "old b"}, {"c.tbl", "old c"}};
const Set NEW_SET{{"a.tbl", "new a, longer than before"}, {"b.tbl", "new b"}, {"c.tbl", ""}};
const Set EMPTY_SET{};

constexpr const char* COMPANION = "record.json";
constexpr const char* OLD_RECORD = "the record of the old set";
constexpr const char* NEW_RECORD = "the record of the new set";

using test::bytes_of;

// How a swap is tried: the set in the live folder before it (none: no live folder), the set
// swapped in (empty: the live folder is emptied), and how.
struct Scenario {
    const char* name;
    std::optional<Set> before;
    Set after;
    bool renames;  // the two renames instead of the exchange (always so on Windows)
    bool companion;
};

const Scenario SCENARIOS[] = {
    {"ReplacingWithExchange", OLD_SET, NEW_SET, false, true},
    {"ReplacingWithRenames", OLD_SET, NEW_SET, true, true},
    {"ReplacingWithoutCompanion", OLD_SET, NEW_SET, false, false},
    {"FirstSet", std::nullopt, NEW_SET, false, false},
    {"FirstSetWithCompanion", std::nullopt, NEW_SET, true, true},
    {"EmptyingWithExchange", OLD_SET, EMPTY_SET, false, true},
    {"EmptyingWithRenames", OLD_SET, EMPTY_SET, true, true},
    {"EmptyingWhereThereIsNoSet", std::nullopt, EMPTY_SET, false, true},
};

// Where the mods of the table of cases are made. They swap and recover thousands of times, and
// what they show is the order of the steps, not the disk: where a memory file system is at hand
// (Linux, and Wine's drive for the whole Unix file system) they run on it, where a flush costs
// nothing. The other tests swap on the disk.
std::filesystem::path quick_folder() {
#ifdef _WIN32
    using DosName = WCHAR*(CDECL*)(LPCSTR);
    const auto wine_name = reinterpret_cast<DosName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
    if (WCHAR* name = wine_name ? wine_name("/dev/shm") : nullptr) {
        const std::filesystem::path memory(name);
        ::HeapFree(::GetProcessHeap(), 0, name);
        if (folder_exists(memory)) return memory;
    }
#else
    if (::access("/dev/shm", W_OK) == 0 && folder_exists("/dev/shm")) return "/dev/shm";
#endif
    return std::filesystem::temp_directory_path();
}

// A mod folder: the live folder deep under GBFR, the work folder and the companion at the top.
struct Mod {
    TempDir root;
    SwapFolders folders{root / "mod/GBFR/data/system/table", root / "mod/.vantrell-swap"};

    explicit Mod(const std::optional<Set>& before,
                 const std::filesystem::path& base = std::filesystem::temp_directory_path())
        : root(base) {
        root.make_dir("mod/GBFR/data/system");
        root.write(std::string("mod/") + COMPANION, OLD_RECORD);
        if (before) {
            root.make_dir("mod/GBFR/data/system/table");
            for (const auto& [name, content] : *before) root.write("mod/GBFR/data/system/table/" + name, content);
        }
    }
    // One of the table of cases.
    explicit Mod(const Scenario& scenario) : Mod(scenario.before, quick_folder()) {}

    bool live_exists() const { return entry_exists(folders.live); }
    // Everything in the live folder (nothing when there is none).
    Set files() const {
        Set set;
        for (const auto& entry : list_directory(folders.live).value_or(std::vector<std::filesystem::path>{})) {
            set[path_to_utf8(entry.filename())] = file_content(entry).value_or("<not a readable file>");
        }
        return set;
    }
    std::optional<std::string> record() const { return file_content(root / (std::string("mod/") + COMPANION)); }

    // Anything under GBFR but the folders down to the live one and the files of the live folder,
    // and anything in the mod folder but GBFR, the companion and the work folder.
    std::vector<std::string> strays() const {
        std::vector<std::string> found;
        const auto live = folders.live.lexically_normal();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "mod/GBFR")) {
            const auto path = entry.path().lexically_normal();
            const auto [end, ignored] = std::mismatch(path.begin(), path.end(), live.begin(), live.end());
            const bool on_the_way = entry.is_directory() && end == path.end();
            const bool file = path.parent_path() == live && entry.is_regular_file();
            if (!on_the_way && !file) found.push_back(path_to_utf8(path));
        }
        for (const auto& entry : std::filesystem::directory_iterator(root / "mod")) {
            const std::string name = path_to_utf8(entry.path().filename());
            if (name != "GBFR" && name != COMPANION && name != ".vantrell-swap") found.push_back(name);
        }
        return found;
    }
    bool work_left() const { return entry_exists(folders.work); }

    // Every entry under the mod folder with its content: two equal ones are one state to recover.
    std::string fingerprint() const {
        std::string text;
        std::set<std::string> lines;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "mod")) {
            const std::string path = path_to_utf8(entry.path().lexically_relative(root.path()));
            lines.insert(path + (entry.is_directory() ? "/" : "=" + file_content(entry.path()).value_or("?")));
        }
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
};

SwapResult run_swap(const SwapFolders& folders, const Set& set, bool companion, const Set& replaced = {}) {
    const CompanionState not_in_place = companion ? CompanionState::Dropped : CompanionState::None;
    StagedSet staged;
    if (SwapResult begun = begin_staged_set(folders, staged); !begun.ok()) {
        begun.companion = not_in_place;
        return begun;
    }
    for (const auto& [name, content] : replaced) staged.replaced.push_back(name);
    std::error_code error;
    for (const auto& [name, content] : set) {
        if (!error) error = add_to_staged_set(staged, name, bytes_of(content));
    }
    if (!error && companion) error = add_companion_to_staged_set(staged, COMPANION, bytes_of(NEW_RECORD));
    if (error) {
        discard_staged_set(staged);
        SwapResult failed;
        failed.error = error;
        failed.companion = not_in_place;
        return failed;
    }
    return swap_in_staged_set(staged);
}

SwapResult run_swap(const Mod& mod, const Scenario& scenario) {
    return run_swap(mod.folders, scenario.after, scenario.companion, scenario.before.value_or(Set{}));
}

// The steps of a swap that goes through, and where in them it takes effect, found from what each
// step does to the live folder.
struct Steps {
    std::vector<RecordedStep> all;  // targets relative to the mod's root
    // The step after which the live folder holds the new set: the exchange, or the rename that
    // puts it in (for an empty set the one that takes the old set out). Where there is no set to
    // take out, an empty set is in place from the start, and the swap takes effect once its
    // journal says so.
    int effect = -1;
    // The step after which a failure no longer makes the swap give up: the same, except where an
    // empty set finds no set to take out, which the swap gives up on at any failure before it
    // puts the companion in place.
    int failing_effect = -1;
    int journal = -1;          // the journal is written
    int journal_removed = -1;  // the journal is removed, at the end

    int count() const { return static_cast<int>(all.size()); }
};

int index_of(const std::vector<RecordedStep>& steps, FileStep kind, const std::filesystem::path& target = {}) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].step == kind && (target.empty() || steps[i].target == target)) return static_cast<int>(i);
    }
    return -1;
}

Steps steps_of(const Scenario& scenario) {
    Mod mod(scenario);
    Steps steps;
    {
        test::StepRecorder recorder(scenario.renames);
        EXPECT_TRUE(run_swap(mod, scenario).ok());
        steps.all = recorder.steps();
    }
    for (RecordedStep& step : steps.all) step.target = step.target.lexically_relative(mod.root.path());
    const std::filesystem::path live = "mod/GBFR/data/system/table";
    const std::filesystem::path replaced = "mod/.vantrell-swap/replaced";
    const std::filesystem::path journal = "mod/.vantrell-swap/journal";
    steps.journal = index_of(steps.all, FileStep::Journal);
    steps.journal_removed = index_of(steps.all, FileStep::Remove, journal);
    const int exchange = index_of(steps.all, FileStep::Exchange);
    if (!scenario.after.empty()) {
        const int put_in = index_of(steps.all, FileStep::Rename, live);
        steps.effect = put_in >= 0 ? put_in : exchange;
    } else if (!scenario.before) {
        steps.effect = steps.journal;
    } else {
        const int taken_out = index_of(steps.all, FileStep::Rename, replaced);
        steps.effect = taken_out >= 0 ? taken_out : exchange;
    }
    steps.failing_effect = steps.effect;
    if (scenario.after.empty() && !scenario.before) {
        steps.failing_effect = index_of(steps.all, FileStep::Rename, std::filesystem::path("mod") / COMPANION) - 1;
    }
    EXPECT_GE(steps.effect, 0);
    EXPECT_GE(steps.failing_effect, 0);
    EXPECT_GE(steps.journal, 0);
    EXPECT_GT(steps.journal_removed, steps.effect);
    return steps;
}

// What must be there once the work stopped before step `at` (the kill) and recovery has run.
struct Outcome {
    bool took_effect;
    Set files;
    std::string record;
};

Outcome outcome_of(const Scenario& scenario, bool took_effect) {
    return {took_effect, took_effect ? scenario.after : scenario.before.value_or(Set{}),
            took_effect && scenario.companion ? NEW_RECORD : OLD_RECORD};
}

void expect_outcome(const Mod& mod, const Outcome& expected) {
    EXPECT_EQ(mod.files(), expected.files);
    EXPECT_EQ(mod.record(), expected.record);
    EXPECT_EQ(mod.strays(), std::vector<std::string>{});
    EXPECT_FALSE(mod.work_left());
}

// The files a recovery says are in place are there.
void expect_said(const Mod& mod, const Scenario& scenario, const SwapRecovery& recovery) {
    switch (recovery.set) {
    case SetInPlace::AwaitingRecovery: EXPECT_FALSE(mod.live_exists()); break;
    case SetInPlace::New: EXPECT_EQ(mod.files(), scenario.after); break;
    case SetInPlace::Old: EXPECT_EQ(mod.files(), scenario.before.value_or(Set{})); break;
    }
}

std::string trace(const Scenario& scenario, const char* what, int at, const Steps& steps) {
    const RecordedStep& step = steps.all[static_cast<std::size_t>(at)];
    return std::string(scenario.name) + ": " + what + " at step " + std::to_string(at) + " of " +
           std::to_string(steps.count()) + " (kind " + std::to_string(static_cast<int>(step.step)) + " on " +
           path_to_utf8(step.target) + ")";
}

// Nothing stops it: the new set and its companion are in place and nothing else is left.
TEST(FolderSwap, EachScenarioPutsTheWholeNewSetAndItsCompanionInPlace) {
    for (const Scenario& scenario : SCENARIOS) {
        SCOPED_TRACE(scenario.name);
        Mod mod(scenario.before);  // on the disk
        SwapResult result;
        {
            test::StepHookScope refusing([&](FileStep step, const std::filesystem::path&) {
                return scenario.renames ? test::refuse_exchange(step) : std::error_code();
            });
            result = run_swap(mod, scenario);
        }
        ASSERT_TRUE(result.ok()) << result.error.message();
        EXPECT_EQ(result.set, SetInPlace::New);
        EXPECT_EQ(result.companion, scenario.companion ? CompanionState::InPlace : CompanionState::None);
        expect_outcome(mod, outcome_of(scenario, true));
        EXPECT_EQ(recover_folder_swap(mod.folders).interruption, Interruption::None);
    }
}

// Each step failing in turn: the swap reports the set the live folder really holds and what became
// of the companion, the old set is never lost, and recovery leaves the set it reported, with the
// companion that goes with it.
TEST(FolderSwapFailing, AtEachStepSaysWhatIsInPlaceAndRecoveryKeepsItWithItsCompanion) {
    for (const Scenario& scenario : SCENARIOS) {
        const Steps steps = steps_of(scenario);
        std::map<FileStep, int> seen;
        for (int at = 0; at < steps.count(); ++at) {
            const RecordedStep& recorded = steps.all[static_cast<std::size_t>(at)];
            const int occurrence = seen[recorded.step]++;
            if (scenario.renames && recorded.step == FileStep::Exchange) continue;  // refused already
            SCOPED_TRACE(trace(scenario, "failing", at, steps));
            Mod mod(scenario);
            test::InjectedFault fault(recorded.step, occurrence);
            fault.without_exchange = scenario.renames;
            SwapResult result;
            {
                test::FaultScope scope(fault);
                result = run_swap(mod, scenario);
            }
            EXPECT_EQ(fault.failed_target.lexically_relative(mod.root.path()), recorded.target);
            // Up to the step that puts the new set in, the old one stays; after it, the new one.
            const bool took_effect = at > steps.failing_effect;
            EXPECT_EQ(result.set == SetInPlace::New, took_effect);
            if (result.ok()) {
                // Only what follows the swap may fail without failing it: the companion's rename
                // (said apart), the clean-up, and for an empty set putting the empty folder in.
                EXPECT_TRUE(took_effect);
                if (result.companion == CompanionState::NotPlaced) {
                    EXPECT_EQ(result.companion_error, fault.error);
                }
            } else {
                EXPECT_EQ(result.error, fault.error);
            }
            switch (result.companion) {
            case CompanionState::None: EXPECT_FALSE(scenario.companion); break;
            case CompanionState::InPlace: EXPECT_EQ(mod.record(), NEW_RECORD); break;
            case CompanionState::Dropped:
            case CompanionState::NotPlaced:
            case CompanionState::Lost: EXPECT_EQ(mod.record(), OLD_RECORD); break;
            }
            EXPECT_EQ(result.companion == CompanionState::Dropped, scenario.companion && !took_effect);
            if (result.set == SetInPlace::AwaitingRecovery) {
                EXPECT_FALSE(mod.live_exists());
            } else {
                EXPECT_EQ(mod.files(), took_effect ? scenario.after : scenario.before.value_or(Set{}));
            }
            EXPECT_EQ(mod.strays(), std::vector<std::string>{});
            // The work folder is gone unless something of it must outlive this call.
            if (result.set == SetInPlace::Old || (result.ok() && result.companion != CompanionState::NotPlaced)) {
                EXPECT_EQ(mod.work_left(), recorded.step == FileStep::Remove);
            }

            const SwapRecovery recovery = recover_folder_swap(mod.folders);
            EXPECT_FALSE(recovery.error) << recovery.error.message();
            expect_outcome(mod, outcome_of(scenario, took_effect));
        }
    }
}

// The work stopped at each step as a kill stops it, then the next start's recovery, itself killed
// or failing at each of its steps, then the one after it.
TEST(FolderSwapKilled, AtEachStepRecoveryLeavesTheSetAndCompanionOfWhereItStopped) {
    for (const Scenario& scenario : SCENARIOS) {
        const Steps steps = steps_of(scenario);
        std::set<std::string> states_recovered;
        for (int at = 0; at < steps.count(); ++at) {
            SCOPED_TRACE(trace(scenario, "killed", at, steps));
            const auto killed = [&](Mod& mod) {
                test::KillScope kill(at, scenario.renames);
                EXPECT_THROW(run_swap(mod, scenario), test::SimulatedKill);
            };
            const Outcome expected = outcome_of(scenario, at > steps.effect);
            const bool journal_there = at > steps.journal && at <= steps.journal_removed;
            Mod mod(scenario);
            killed(mod);
            // Right after the kill: a whole set, or none while the renames were under way.
            EXPECT_TRUE(!mod.live_exists() || mod.files() == scenario.after ||
                        mod.files() == scenario.before.value_or(Set{}));
            EXPECT_EQ(mod.strays(), std::vector<std::string>{});
            const bool live_was_missing = !mod.live_exists();
            const std::string state = mod.fingerprint();

            const SwapRecovery recovery = recover_folder_swap(mod.folders);
            EXPECT_FALSE(recovery.error) << recovery.error.message();
            expect_outcome(mod, expected);
            if (journal_there) {
                EXPECT_EQ(recovery.intent, scenario.after.empty() ? SwapIntent::EmptySet : SwapIntent::NewSet);
                EXPECT_EQ(recovery.interruption, expected.took_effect ? Interruption::AfterSwap
                                                 : !scenario.before   ? Interruption::NoSetBefore
                                                 : live_was_missing   ? Interruption::PutBack
                                                                      : Interruption::BeforeSwap);
                if (scenario.companion) {
                    EXPECT_EQ(recovery.companion,
                              expected.took_effect ? CompanionState::InPlace : CompanionState::Dropped);
                }
            } else {
                EXPECT_EQ(recovery.intent, SwapIntent::Unknown);
                EXPECT_NE(recovery.interruption, Interruption::AfterSwap);
            }
            if (recovery.interruption != Interruption::None) expect_said(mod, scenario, recovery);

            // Each state a kill leaves is recovered once more with the recovery stopped at each of
            // its steps, killed and failing.
            if (!states_recovered.insert(state).second) continue;
            std::vector<RecordedStep> recovery_steps;
            {
                Mod again(scenario);
                killed(again);
                test::StepRecorder recorder;
                recover_folder_swap(again.folders);
                recovery_steps = recorder.steps();
            }
            std::map<FileStep, int> seen;
            for (int in_recovery = 0; in_recovery < static_cast<int>(recovery_steps.size()); ++in_recovery) {
                const RecordedStep& step = recovery_steps[static_cast<std::size_t>(in_recovery)];
                const int occurrence = seen[step.step]++;
                SCOPED_TRACE("recovery stopped at its step " + std::to_string(in_recovery) + " (kind " +
                             std::to_string(static_cast<int>(step.step)) + ")");
                {
                    Mod twice(scenario);
                    killed(twice);
                    {
                        test::KillScope kill(in_recovery);
                        EXPECT_THROW(recover_folder_swap(twice.folders), test::SimulatedKill);
                    }
                    EXPECT_EQ(twice.strays(), std::vector<std::string>{});
                    EXPECT_FALSE(recover_folder_swap(twice.folders).error);
                    expect_outcome(twice, expected);
                }
                {
                    Mod failing(scenario);
                    killed(failing);
                    test::InjectedFault fault(step.step, occurrence);
                    SwapRecovery failed;
                    {
                        test::FaultScope scope(fault);
                        failed = recover_folder_swap(failing.folders);
                    }
                    EXPECT_EQ(failed.error, fault.error);
                    if (failed.interruption != Interruption::None) expect_said(failing, scenario, failed);
                    EXPECT_EQ(failing.strays(), std::vector<std::string>{});
                    EXPECT_FALSE(recover_folder_swap(failing.folders).error);
                    expect_outcome(failing, expected);
                }
            }
        }
    }
}

TEST(FolderSwap, FlushesTheSetOnceAndTheSwapOnceOnLinuxAndEachFileOnceOnWindows) {
    Mod mod(OLD_SET);
    test::StepRecorder recorder;
    ASSERT_TRUE(run_swap(mod.folders, NEW_SET, true).ok());
#ifdef _WIN32
    // The three files, the companion and the journal.
    EXPECT_EQ(recorder.count(FileStep::Flush), 5);
#else
    EXPECT_EQ(recorder.count(FileStep::Flush), 2);
#endif
}

// Neither the rename into place nor the rename back: no set until recovery, which puts the old
// one back (and, failing itself, says so, names the folder and where the old set waits, and
// leaves it for the next one).
TEST(FolderSwapFailing, BothRenamesLeaveTheOldSetWaitingForRecovery) {
    Mod mod(OLD_SET);
    int renames = 0;
    const auto error = std::make_error_code(std::errc::permission_denied);
    SwapResult result;
    {
        test::StepHookScope scope([&](FileStep step, const std::filesystem::path&) {
            if (step == FileStep::Rename && renames++ >= 1) return error;  // all but taking the old set out
            return test::refuse_exchange(step);
        });
        result = run_swap(mod.folders, NEW_SET, true);
    }
    EXPECT_EQ(result.error, error);
    EXPECT_EQ(result.set, SetInPlace::AwaitingRecovery);
    EXPECT_EQ(result.companion, CompanionState::Dropped);
    EXPECT_FALSE(mod.live_exists());
    EXPECT_EQ(mod.strays(), std::vector<std::string>{});

    // Nor does a new swap begin before the old set is back.
    {
        test::InjectedFault fault(FileStep::Rename, 0);
        test::FaultScope scope(fault);
        const SwapResult refused = run_swap(mod.folders, NEW_SET, true);
        EXPECT_EQ(refused.error, fault.error);
        EXPECT_EQ(refused.problem, SwapProblem::Unrecovered);
        EXPECT_EQ(refused.set, SetInPlace::AwaitingRecovery);
        EXPECT_EQ(refused.earlier.set, SetInPlace::AwaitingRecovery);
        EXPECT_EQ(refused.earlier.unrestored, mod.folders.live);
        EXPECT_EQ(refused.earlier.waiting_in, mod.folders.work / "replaced");
    }
    EXPECT_FALSE(mod.live_exists());
    EXPECT_TRUE(mod.work_left());

    const SwapRecovery recovery = recover_folder_swap(mod.folders);
    EXPECT_FALSE(recovery.error);
    EXPECT_EQ(recovery.interruption, Interruption::PutBack);
    EXPECT_EQ(recovery.set, SetInPlace::Old);
    EXPECT_EQ(recovery.companion, CompanionState::Dropped);
    expect_outcome(mod, {false, OLD_SET, OLD_RECORD});
}

// Cut off between the two renames, then the player deletes GBFR (no tables were in place): the
// next swap puts the old set back in folders it makes again, then swaps the new one in. Where a
// folder cannot be made, the recovery names the folder it could not restore.
TEST(FolderSwapRecovery, MakesTheFoldersOnTheWayWhenTheyAreGone) {
    const auto cut_between_renames = [](Mod& mod) {
        int renames = 0;
        test::StepHookScope kill([&](FileStep step, const std::filesystem::path&) {
            if (step == FileStep::Rename && renames++ == 1) throw test::SimulatedKill{};
            return test::refuse_exchange(step);
        });
        EXPECT_THROW(run_swap(mod.folders, NEW_SET, true), test::SimulatedKill);
    };
    {
        Mod mod(OLD_SET);
        cut_between_renames(mod);
        ASSERT_FALSE(mod.live_exists());
        std::filesystem::remove_all(mod.root / "mod/GBFR");
        const SwapResult result = run_swap(mod.folders, NEW_SET, true);
        ASSERT_TRUE(result.ok()) << result.error.message();
        EXPECT_EQ(result.earlier.interruption, Interruption::PutBack);
        EXPECT_EQ(result.earlier.set, SetInPlace::Old);
        expect_outcome(mod, {true, NEW_SET, NEW_RECORD});
    }
    {
        Mod mod(OLD_SET);
        cut_between_renames(mod);
        std::filesystem::remove_all(mod.root / "mod/GBFR");
        mod.root.write("mod/GBFR", "a file where a folder must be");
        const SwapRecovery recovery = recover_folder_swap(mod.folders);
        EXPECT_TRUE(recovery.error);
        EXPECT_EQ(recovery.set, SetInPlace::AwaitingRecovery);
        EXPECT_EQ(recovery.unrestored, mod.folders.live);
        EXPECT_EQ(recovery.waiting_in, mod.folders.work / "replaced");
        EXPECT_EQ(recovery.companion, CompanionState::Dropped);
        EXPECT_EQ(mod.record(), OLD_RECORD);
        // The old set is kept where it waits.
        EXPECT_EQ(file_content(mod.folders.work / "replaced/a.tbl"), "old a");
    }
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
        Mod mod(OLD_SET);
        if (c.folder) {
            std::filesystem::remove(mod.folders.live / c.entry);
            std::filesystem::create_directories(mod.folders.live / c.entry / "inside");
        } else {
            ASSERT_FALSE(write_file(mod.folders.live / c.entry, "mine"));
        }
        const auto before = mod.files();
        const SwapResult result = run_swap(mod.folders, NEW_SET, true);
        EXPECT_TRUE(result.error);
        EXPECT_EQ(result.problem, SwapProblem::ForeignEntry);
        EXPECT_EQ(result.entry, c.entry);
        EXPECT_EQ(result.set, SetInPlace::Old);
        EXPECT_EQ(result.companion, CompanionState::Dropped);
        EXPECT_EQ(mod.files(), before);
        EXPECT_EQ(mod.record(), OLD_RECORD);
        EXPECT_FALSE(mod.work_left());
    }
}

TEST(FolderSwap, ATemporaryOfOursInTheLiveFolderGoesWithTheOldSet) {
    Mod mod(OLD_SET);
    ASSERT_FALSE(write_file(mod.folders.live / "a.tbl.4294967291-1.vantrell-tmp", "left by an older version"));
    ASSERT_TRUE(run_swap(mod.folders, NEW_SET, false).ok());
    EXPECT_EQ(mod.files(), NEW_SET);
}

#ifndef _WIN32
TEST(FolderSwap, TheTestSwitchTakesTheTwoRenamesOnLinux) {
    Mod mod(OLD_SET);
    ASSERT_EQ(::setenv(SWAP_WITHOUT_EXCHANGE_VARIABLE, "1", 1), 0);
    std::vector<RecordedStep> steps;
    {
        test::StepRecorder recorder;
        EXPECT_TRUE(run_swap(mod.folders, NEW_SET, false).ok());
        steps = recorder.steps();
    }
    ::unsetenv(SWAP_WITHOUT_EXCHANGE_VARIABLE);
    EXPECT_GE(index_of(steps, FileStep::Rename, mod.folders.work / "replaced"), 0);
    EXPECT_EQ(mod.files(), NEW_SET);
}
#endif

// Journals that cannot be trusted, and companions that a power cut cut short: what is in place
// stays, and a companion is never put in place unless its content is the journal's.
TEST(FolderSwapRecovery, TrustsOnlyAWholeJournalAndAWholeCompanion) {
    // The journal of a swap of NEW_SET with NEW_RECORD, by hand: each file's size and XXH3-64 (as
    // Debian's libxxhash computes it), then its name.
    const std::string new_set_lines =
        "file 25 663d67fbf20df693 a.tbl\n"
        "file 5 8bd120a95351030b b.tbl\n"
        "file 0 2d06800538d394c2 c.tbl\n";
    const std::string companion_line = "companion 25 232444ac1e59f42a record.json\n";
    const std::string whole = "vantrell folder swap 2\n" + new_set_lines + companion_line + "end\n";

    struct Case {
        const char* name;
        std::optional<std::string> journal;           // none: no journal
        std::optional<std::string> staged_companion;  // none: not in the work folder
        bool new_set_in_place;
        Interruption interruption;
        CompanionState companion;
        bool error;
        const char* record;
    };
    const Case cases[] = {
        {"NothingButAnEmptyWorkFolder", std::nullopt, std::nullopt, false, Interruption::None, CompanionState::None,
         false, OLD_RECORD},
        {"CutOffWhileStaging", std::nullopt, NEW_RECORD, false, Interruption::BeforeSwap, CompanionState::Dropped,
         false, OLD_RECORD},
        {"AJournalCutShort", "vantrell folder swap 2\n" + new_set_lines, NEW_RECORD, true, Interruption::BeforeSwap,
         CompanionState::Dropped, false, OLD_RECORD},
        {"AnOlderVersionsJournal", "vantrell folder swap 1\n5 0000000000000000 a.tbl\nend\n", std::nullopt, true,
         Interruption::BeforeSwap, CompanionState::None, false, OLD_RECORD},
        {"NotOurJournal", std::string("something else\nend\n"), NEW_RECORD, false, Interruption::BeforeSwap,
         CompanionState::Dropped, false, OLD_RECORD},
        {"ABadHash", "vantrell folder swap 2\nfile 5 XYZ a.tbl\nend\n", std::nullopt, false, Interruption::BeforeSwap,
         CompanionState::None, false, OLD_RECORD},
        {"TheSwapDoneAndItsCompanionWhole", whole, NEW_RECORD, true, Interruption::AfterSwap, CompanionState::InPlace,
         false, NEW_RECORD},
        {"TheSwapDoneAndItsCompanionCutShort", whole, std::string("the record"), true, Interruption::AfterSwap,
         CompanionState::Lost, true, OLD_RECORD},
        {"TheSwapDoneAndItsCompanionGone", whole, std::nullopt, true, Interruption::AfterSwap, CompanionState::Lost,
         true, OLD_RECORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mod mod(c.new_set_in_place ? NEW_SET : OLD_SET);
        std::filesystem::create_directories(mod.folders.work / "staged");
        if (c.journal) {
            ASSERT_FALSE(write_file(mod.folders.work / "journal", *c.journal));
        }
        if (c.staged_companion) {
            ASSERT_FALSE(write_file(mod.folders.work / "companion", *c.staged_companion));
        }
        if (!c.journal && !c.staged_companion) std::filesystem::remove(mod.folders.work / "staged");
        const SwapRecovery recovery = recover_folder_swap(mod.folders);
        EXPECT_EQ(static_cast<bool>(recovery.error), c.error) << recovery.error.message();
        EXPECT_EQ(recovery.interruption, c.interruption);
        EXPECT_EQ(recovery.companion, c.companion);
        EXPECT_EQ(mod.files(), c.new_set_in_place ? NEW_SET : OLD_SET);
        EXPECT_EQ(mod.record(), c.record);
        // A companion that cannot be had blocks nothing: the work folder goes all the same.
        EXPECT_FALSE(mod.work_left());
    }
}

TEST(ContentHash, IsXxh3As16LowerCaseHexDigits) {
    // As computed with Debian's libxxhash (the first is also the published XXH3-64 of nothing).
    const std::pair<std::string, std::string> cases[] = {
        {"", "2d06800538d394c2"},
        {"vantrell", "0e8b004bac022d4f"},
        {"91", "004901d6d0084f13"},
    };
    for (const auto& [text, hash] : cases) EXPECT_EQ(content_hash(bytes_of(text)), hash) << text;
}

#ifdef _WIN32

TEST(FolderSwap, AFileOfTheLiveFolderHeldOpenStopsTheSwapBeforeAnythingChanges) {
    Mod mod(OLD_SET);
    // As the running game opens a table: reading, shared for reading only.
    HANDLE held = ::CreateFileW((mod.folders.live / "b.tbl").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const SwapResult result = run_swap(mod.folders, NEW_SET, true);
    ::CloseHandle(held);
    EXPECT_TRUE(result.error);
    EXPECT_EQ(result.problem, SwapProblem::InUse);
    EXPECT_EQ(result.set, SetInPlace::Old);
    expect_outcome(mod, {false, OLD_SET, OLD_RECORD});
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
    Mod mod(std::nullopt);
    std::filesystem::remove_all(mod.root / "mod/GBFR/data/system");
    std::filesystem::create_directory_symlink(elsewhere, mod.root / "mod/GBFR/data/system");

    const SwapResult result = run_swap(mod.folders, NEW_SET, true);
    const auto after = mod.files();
    const auto record = mod.record();
    const bool work_left = mod.work_left();
    std::filesystem::remove_all(elsewhere);
    EXPECT_TRUE(result.error);
    EXPECT_EQ(result.problem, SwapProblem::OtherDrive);
    EXPECT_EQ(result.set, SetInPlace::Old);
    EXPECT_EQ(after, OLD_SET);
    EXPECT_EQ(record, OLD_RECORD);
    EXPECT_FALSE(work_left);
}

#endif

}  // namespace
}  // namespace vantrell::platform
