// The built program killed at random moments of --apply, over and over: afterwards every table,
// the manifest and the settings file are each one complete version, never a part of one.

#include "crash_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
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

// Every version a file may hold: missing (only before any run got that far) or complete.
struct Versions {
    std::set<std::optional<std::string>> allowed;
    bool holds(const std::optional<std::string>& content) const { return allowed.contains(content); }
};

TEST(KillDuringApply, EveryFileIsAlwaysOneCompleteVersion) {
    test::RunFolder folder;
    const std::vector<Selection> selections{test::one_pick(0), test::one_pick(22)};

    // What each table may hold: nothing yet, or its bytes for one of the two selections.
    std::map<std::string, Versions> table_versions;
    for (const Selection& s : selections) {
        for (auto& [name, content] : test::tables_as_generated(build_patch_picks(s), true, all_traits_allowed())) {
            ASSERT_TRUE(content);
            table_versions[name].allowed.insert(content);
            table_versions[name].allowed.insert(std::nullopt);
        }
    }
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
        for (const auto& [name, versions] : table_versions) {
            ASSERT_TRUE(versions.holds(test::file_content(folder.tables() / name))) << name;
        }
        ASSERT_TRUE(manifest.holds(test::file_content(folder.manifest())));
        ASSERT_TRUE(settings.holds(test::file_content(folder.settings())));
        // Once there, a file is only ever replaced, never gone again.
        bool all_there = platform::entry_exists(folder.manifest());
        for (const auto& entry : table_versions)
            all_there = all_there && platform::entry_exists(folder.tables() / entry.first);
        if (all_there) {
            for (auto& entry : table_versions) entry.second.allowed.erase(std::nullopt);
            manifest.allowed.erase(std::nullopt);
        }
    }
    // Most runs must really have been cut off somewhere, or this proves little.
    EXPECT_GT(killed, runs / 2) << killed << " of " << runs << " runs killed";

    // The next run cleans up what the killed ones left and completes the set.
    folder.save_selection(selections[1]);
    ASSERT_EQ(folder.apply().exit_code, 0);
    EXPECT_EQ(folder.temporaries(), std::vector<std::string>{});
    EXPECT_EQ(test::read_table_set(folder.tables()),
              test::tables_as_generated(build_patch_picks(selections[1]), true, all_traits_allowed()));
    EXPECT_EQ(test::file_content(folder.manifest()), std::string(manifest_text()));
}

#endif

}  // namespace
}  // namespace vantrell
