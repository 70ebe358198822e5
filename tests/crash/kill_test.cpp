// The built program killed while it applies or removes the tables: at each system call with which
// it changes a file, on both ways of swapping the table folder, and at random moments, over and
// over. Once the next start has run, the eight tables are all from one selection, or none with the
// record saying they were removed, nothing but them is under GBFR/data, and the manifest and the
// settings file are each one complete version. Traced the same way, a run's log is written once,
// at its end, however the run ends.

#include "crash_fixture.h"
#include "traced_run.h"

#include "app/on_disk.h"
#include "app/start_up.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace vantrell {
namespace {

#ifndef _WIN32

using Clock = std::chrono::steady_clock;

// Every version a file may hold: missing (only before any run got that far) or complete.
struct Versions {
    std::set<std::optional<std::string>> allowed;
    bool holds(const std::optional<std::string>& content) const { return allowed.contains(content); }
};

test::TableSet no_tables() {
    test::TableSet none;
    for (TableId id : test::ALL_TABLES) none[std::string(table_file_name(id))] = std::nullopt;
    return none;
}

test::TableSet set_for(const Selection& s) {
    return test::tables_as_generated(build_patch_picks(s), true, all_traits_allowed());
}

// The state after a kill and the next start's recovery. `sets` are the table sets allowed.
void expect_whole(const test::RunFolder& folder, const std::vector<test::TableSet>& sets, const Versions& settings,
                  const Versions& manifest) {
    // Even before the next start, the game is never handed anything but tables.
    EXPECT_EQ(folder.strays(), std::vector<std::string>{}) << "right after the kill";
    const platform::SwapRecovery recovery = folder.recover();
    EXPECT_FALSE(recovery.error) << recovery.error.message();
    const test::TableSet found = test::read_table_set(folder.tables());
    EXPECT_TRUE(std::find(sets.begin(), sets.end(), found) != sets.end()) << "the tables are not one set";
    EXPECT_EQ(folder.strays(), std::vector<std::string>{});
    EXPECT_FALSE(platform::entry_exists(table_swap_dir(folder.mod)));
    EXPECT_TRUE(settings.holds(test::file_content(folder.settings())));
    EXPECT_TRUE(manifest.holds(test::file_content(folder.manifest())));
}

// A run killed, as the table of cases has it.
struct KillCase {
    const char* name;
    const char* command;  // --apply or --remove
    bool first_set;       // no tables before the run (an apply only)
    bool renames;         // the two renames instead of the exchange
};

const KillCase KILL_CASES[] = {
    {"--apply replacing a set, exchange", "--apply", false, false},
    {"--apply replacing a set, two renames", "--apply", false, true},
    {"--apply writing the first set, exchange", "--apply", true, false},
    {"--apply writing the first set, two renames", "--apply", true, true},
    {"--remove, exchange", "--remove", false, false},
    {"--remove, two renames", "--remove", false, true},
};

bool no_tables_in(const test::TableSet& set) {
    return std::all_of(set.begin(), set.end(), [](const auto& entry) { return !entry.second; });
}

// Killed at the n-th system call that changes a file, for every n a run has, on both ways of
// swapping, then judged after the next start (its recovery and its first-start write): the tables
// are all eight of one apply, or none with the record saying they were removed, nothing else is
// under GBFR/data, and the start went the way the killed run had got to. An apply's settings file
// is in another layout than the program's own, so that it writes it as well.
TEST(KillDuringRun, AtEachFileChangeTheNextStartFindsTheRunWholeOrUndone) {
    test::RunFolder folder;
    const Selection before = test::one_pick(0);
    const Selection after = test::one_pick(22);
    const test::TableSet set_before = set_for(before);
    const test::TableSet set_after = set_for(after);
    ASSERT_NE(set_before, set_after);
    const std::string settings_written = nlohmann::json::parse(folder.settings_for(after)).dump();
    ASSERT_NE(settings_written, folder.settings_for(after));

    for (const KillCase& c : KILL_CASES) {
        SCOPED_TRACE(c.name);
        const bool removal = std::string_view(c.command) == "--remove";
        const auto prepare = [&] {
            if (c.first_set) {
                // No earlier apply: with its record left, missing tables are the player's to restore.
                std::filesystem::remove_all(folder.mod / "GBFR");
                std::filesystem::remove(folder.manifest());
                std::filesystem::remove(applied_record_path(folder.mod));
            } else {
                folder.save_selection(before);
                ASSERT_EQ(folder.apply().exit_code, 0);
                ASSERT_EQ(test::read_table_set(folder.tables()), set_before);
            }
            if (!removal) {
                ASSERT_FALSE(platform::write_file(folder.settings(), settings_written));
            }
        };
        test::Environment environment = folder.environment();
        if (c.renames) environment.emplace_back(platform::SWAP_WITHOUT_EXCHANGE_VARIABLE, "1");
        const Versions settings = removal ? Versions{{folder.settings_for(before)}}
                                          : Versions{{settings_written, folder.settings_for(after)}};
        Versions manifest{{std::string(manifest_text())}};

        prepare();
        const test::TracedRun whole = test::run_traced(folder.exe, {c.command}, environment, std::nullopt);
        ASSERT_TRUE(whole.started);
        ASSERT_EQ(whole.exit_code, 0);
        ASSERT_GT(whole.file_changes, removal ? 3 : 10);
        std::printf("[ kills    ] %s: %d kill points\n", c.name, whole.file_changes);
        for (int at = 1; at <= whole.file_changes; ++at) {
            SCOPED_TRACE("killed at file change " + std::to_string(at) + " of " + std::to_string(whole.file_changes));
            prepare();
            const std::optional<std::string> record_before = test::file_content(applied_record_path(folder.mod));
            const test::TracedRun killed = test::run_traced(folder.exe, {c.command}, environment, at);
            ASSERT_TRUE(killed.killed);
            // Even before the next start, the game is never handed anything but tables.
            EXPECT_EQ(folder.strays(), std::vector<std::string>{}) << "right after the kill";
            const test::TableSet right_after = test::read_table_set(folder.tables());
            // How far the killed run got: its swap had put the new set in, or taken the old one out.
            const bool swapped = removal ? no_tables_in(right_after) : right_after == set_after;
            { const AppState started = create(folder.mod, test::no_discovery()); }

            const test::TableSet found = test::read_table_set(folder.tables());
            const std::optional<AppliedRecord> record = read_applied_record(folder.mod);
            EXPECT_EQ(folder.strays(), std::vector<std::string>{});
            EXPECT_FALSE(platform::entry_exists(table_swap_dir(folder.mod)));
            EXPECT_TRUE(settings.holds(test::file_content(folder.settings())));
            EXPECT_TRUE(manifest.holds(test::file_content(folder.manifest())));
            if (removal) {
                if (swapped) {
                    EXPECT_TRUE(no_tables_in(found)) << "a start undid a finished removal";
                    EXPECT_TRUE(record && record->removed);
                } else {
                    EXPECT_EQ(found, set_before);
                    EXPECT_EQ(test::file_content(applied_record_path(folder.mod)), record_before);
                }
                continue;
            }
            // A first set cut off before its swap is written by the next start.
            EXPECT_EQ(found, swapped || c.first_set ? set_after : set_before);
            // The settings are saved after the tables: saved settings mean the new set.
            if (test::file_content(folder.settings()) == folder.settings_for(after)) {
                EXPECT_EQ(found, set_after);
            }
            // The record is swapped in with the set: it speaks of the tables in place.
            EXPECT_TRUE(record && !record->removed && record->written_tables == hash_table_files(folder.mod));
        }
    }
}

// Starts the program with --apply; stdout and stderr go to /dev/null.
pid_t start_apply(const test::RunFolder& folder) {
    std::vector<std::string> env_storage;
    for (char** e = environ; *e; ++e) {
        if (!std::string_view(*e).starts_with("APPDATA=")) env_storage.emplace_back(*e);
    }
    env_storage.push_back("APPDATA=" + platform::path_to_utf8(folder.appdata));
    std::vector<char*> envp;
    for (auto& e : env_storage) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = folder.exe.native();
    std::string flag = "--apply";
    char* argv[] = {program.data(), flag.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int result = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

// Killed at random moments of runs that alternate between two selections, each run starting
// from what the last one left.
TEST(KillDuringApply, AtRandomMomentsEveryFileIsAlwaysOneCompleteVersion) {
    test::RunFolder folder;
    const std::vector<Selection> selections{test::one_pick(0), test::one_pick(22)};
    std::vector<test::TableSet> sets;
    for (const Selection& s : selections) sets.push_back(set_for(s));
    bool none_allowed = true;
    Versions manifest{{std::nullopt, std::string(manifest_text())}};
    Versions settings;
    for (const Selection& s : selections) settings.allowed.insert(folder.settings_for(s));

    // The shortest of a few runs to the end gives a first length of a run (the first one also
    // warms the caches); kills land anywhere within it.
    auto run_length = std::chrono::microseconds::max();
    for (const Selection& s : {selections[0], selections[1], selections[0]}) {
        folder.save_selection(s);
        const auto started = Clock::now();
        ASSERT_EQ(folder.apply().exit_code, 0);
        run_length =
            std::min(run_length, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started));
    }
    std::filesystem::remove_all(folder.tables());
    std::filesystem::remove(folder.manifest());

    // Runs in the loop are often shorter than those measured (a flush to disk takes anything from
    // milliseconds to a tenth of a second here), so the range of the kill follows what happens:
    // narrower after a run that ended on its own, wider after a kill. It settles where about two
    // runs in three are cut off, still past the end of a typical run.
    std::mt19937 random(20240611);
    double range = static_cast<double>(run_length.count());
    int killed = 0;
    int runs = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(4);
    while (Clock::now() < deadline || runs < 20) {
        folder.save_selection(selections[static_cast<std::size_t>(runs) % selections.size()]);
        const pid_t pid = start_apply(folder);
        ASSERT_GT(pid, 0);
        std::uniform_int_distribution<std::int64_t> delay(0, static_cast<std::int64_t>(range));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ++runs;
        if (WIFSIGNALED(status)) {
            ++killed;
            range *= 1.05;
        } else {
            range *= 0.9;
        }

        SCOPED_TRACE(runs);
        std::vector<test::TableSet> allowed = sets;
        if (none_allowed) allowed.push_back(no_tables());
        expect_whole(folder, allowed, settings, manifest);
        if (HasFailure()) return;
        // Once there, the set and the manifest are only ever replaced, never gone again.
        if (test::read_table_set(folder.tables()) != no_tables()) none_allowed = false;
        if (platform::entry_exists(folder.manifest())) manifest.allowed.erase(std::nullopt);
    }
    // Most runs must really have been cut off somewhere, or this proves little.
    EXPECT_GT(killed, runs / 2) << killed << " of " << runs << " runs killed";

    // The next run completes the set and leaves nothing of ours behind.
    folder.save_selection(selections[1]);
    ASSERT_EQ(folder.apply().exit_code, 0);
    EXPECT_EQ(folder.temporaries(), std::vector<std::string>{});
    EXPECT_EQ(test::read_table_set(folder.tables()), sets[1]);
    EXPECT_EQ(test::file_content(folder.manifest()), std::string(manifest_text()));
}

// The headless run writes Vantrell.log once, at its end, whichever way it ends: the file is
// opened for writing exactly once, and it ends with the run's exit status.
TEST(TracedHeadlessRun, WritesItsLogOnceAtTheEndHoweverItEnds) {
    struct LogCase {
        const char* name;
        std::vector<std::string> arguments;
        bool block_tables;  // the table folder cannot be made: the apply fails
        int exit_code;
    };
    const LogCase cases[] = {
        {"applied", {"--apply"}, false, 0},
        {"the apply failed", {"--apply"}, true, 1},
        {"refused: a code that cannot be read", {"--apply", "--code", "not a code"}, false, 1},
        {"removed", {"--remove"}, false, 0},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::RunFolder folder;
        folder.save_selection(test::one_pick(3));
        if (c.block_tables) folder.root.write("mod/GBFR/data/system", "in the way");
        const test::TracedRun run = test::run_traced(folder.exe, c.arguments, folder.environment(), std::nullopt);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exit_code, c.exit_code);
        const auto writes = std::count_if(run.opened_to_write.begin(), run.opened_to_write.end(),
                                          [](const std::string& path) { return path.ends_with("/Vantrell.log"); });
        EXPECT_EQ(writes, 1) << testing::PrintToString(run.opened_to_write);
        const std::string log = test::file_content(folder.mod / "Vantrell.log").value_or("");
        EXPECT_TRUE(log.ends_with("  Exit status " + std::to_string(c.exit_code) + "\n")) << log;
    }
}

#endif

}  // namespace
}  // namespace vantrell
