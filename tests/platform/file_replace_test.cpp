// Files replaced whole and sets of files replaced together: every target is always its old
// content or its new content, and no temporary outlives the call.

#include "fixtures/file_faults.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"
#include "platform/read_only_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vantrell::platform {
namespace {

using test::FaultScope;
using test::file_content;
using test::InjectedFault;
using test::TempDir;

using test::bytes_of;

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    const auto listed = list_directory(folder);
    if (!listed) return names;
    for (const auto& entry : *listed) names.push_back(path_to_utf8(entry.filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::uint64_t this_process_id() {
#ifdef _WIN32
    return ::GetCurrentProcessId();
#else
    return static_cast<std::uint64_t>(::getpid());
#endif
}

TEST(ReplaceFile, CreatesOrReplacesAndLeavesNothingElse) {
    TempDir dir;
    dir.write("neighbour.txt", "n");
    const auto path = dir / "gem.tbl";
    ASSERT_FALSE(replace_file(path, bytes_of("first version, rather long")));
    EXPECT_EQ(file_content(path), "first version, rather long");
    ASSERT_FALSE(replace_file(path, bytes_of("second")));
    EXPECT_EQ(file_content(path), "second");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"gem.tbl", "neighbour.txt"}));
}

TEST(ReplaceFile, AReaderHoldingTheOldFileSeesTheOldContentWhole) {
    TempDir dir;
    const auto path = dir.write("gem.tbl", "old!");
    auto reader = ReadOnlyFile::open(path);
    ASSERT_TRUE(reader);
    const std::error_code error = replace_file(path, bytes_of("new!"));
    std::array<std::uint8_t, 4> seen{};
    ASSERT_TRUE(reader->read_at(0, seen));
    EXPECT_EQ(std::string(seen.begin(), seen.end()), "old!");
#ifdef _WIN32
    // Windows does not rename over a file that is open, however it was shared: the replace fails
    // and the file stays as it was.
    EXPECT_TRUE(error);
    EXPECT_EQ(file_content(path), "old!");
#else
    EXPECT_FALSE(error);
    EXPECT_EQ(file_content(path), "new!");
#endif
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"gem.tbl"});
}

TEST(StageFile, WritesATemporaryOfOursBesideTheTargetUntilCommitted) {
    TempDir dir;
    const auto target = dir.write("gacha.tbl", "old");
    StagedFile staged;
    ASSERT_FALSE(stage_file(target, bytes_of("new"), staged));
    EXPECT_EQ(staged.target, target);
    EXPECT_EQ(staged.temporary.parent_path(), dir.path());
    // The name a later start recognises: the target's, this process's id, our suffix.
    const std::string name = path_to_utf8(staged.temporary.filename());
    EXPECT_TRUE(name.starts_with("gacha.tbl." + std::to_string(this_process_id()) + "-")) << name;
    EXPECT_TRUE(name.ends_with(".vantrell-tmp")) << name;
    EXPECT_EQ(file_content(staged.temporary), "new");
    EXPECT_EQ(file_content(target), "old");

    // Two stagings of one target never share a name.
    StagedFile second;
    ASSERT_FALSE(stage_file(target, bytes_of("newer"), second));
    EXPECT_NE(second.temporary, staged.temporary);

    discard_staged_files(std::array{staged, second});
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"gacha.tbl"});
    EXPECT_EQ(file_content(target), "old");
}

TEST(StageFile, AFailedWriteLeavesNoTemporary) {
    TempDir dir;
    InjectedFault fault{FileStep::Write, 0};
    FaultScope scope(fault);
    StagedFile staged;
    EXPECT_EQ(stage_file(dir / "gem.tbl", bytes_of("x"), staged), fault.error);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{});
    // A folder that does not exist gives the system's own error.
    EXPECT_TRUE(stage_file(dir / "missing/gem.tbl", bytes_of("x"), staged));
}

TEST(CommitStagedFile, AFailedRenameLeavesTheTargetAsItWasAndNoTemporary) {
    TempDir dir;
    const auto target = dir.write("picker_settings.json", "old");
    StagedFile staged;
    ASSERT_FALSE(stage_file(target, bytes_of("new"), staged));
    InjectedFault fault{FileStep::Rename, 0};
    {
        FaultScope scope(fault);
        EXPECT_EQ(commit_staged_file(staged), fault.error);
    }
    EXPECT_EQ(fault.failed_target, target);
    EXPECT_EQ(file_content(target), "old");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"picker_settings.json"});
}

TEST(ReplaceFile, AFlushThatFailsLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const auto target = dir.write("picker_settings.json", "old");
    InjectedFault fault{FileStep::Flush, 0};  // the file's own flush, before its rename
    {
        FaultScope scope(fault);
        EXPECT_EQ(replace_file(target, bytes_of("new")), fault.error);
    }
    EXPECT_EQ(file_content(target), "old");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"picker_settings.json"});
}

TEST(LeftoverTemporaries, OnlyOursOfEndedProcessesAreRemoved) {
    TempDir dir;
    const std::string self = std::to_string(this_process_id());
    // No process has an id this large on either system.
    const std::string ended = "4294967291";
    const std::vector<std::string> removed{
        "gem.tbl." + ended + "-1.vantrell-tmp",
        "picker_settings.json." + ended + "-12.vantrell-tmp",
    };
    const std::vector<std::string> kept{
        "gem.tbl",
        "gem.tbl." + self + "-3.vantrell-tmp",  // this process may be writing it right now
        "notes.vantrell-tmp",
        "gem.tbl.-1.vantrell-tmp",
        "gem.tbl." + ended + "-.vantrell-tmp",
        "gem.tbl." + ended + "-1.vantrell-tmp.txt",
        "gem.tbl.12x-1.vantrell-tmp",
        "picker_settings.json.tmp",
    };
    for (const auto& name : removed) dir.write(name, "x");
    for (const auto& name : kept) dir.write(name, "x");
    dir.make_dir("folder." + ended + "-1.vantrell-tmp");

    remove_dead_temporaries(dir.path());
    std::vector<std::string> expected = kept;
    expected.push_back("folder." + ended + "-1.vantrell-tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir.path()), expected);
#ifndef _WIN32
    dir.write("gem.tbl.1-1.vantrell-tmp", "x");  // process 1 always runs
    remove_dead_temporaries(dir.path());
    EXPECT_TRUE(entry_exists(dir / "gem.tbl.1-1.vantrell-tmp"));
#endif
    remove_dead_temporaries(dir / "missing");  // nothing to do, no failure
}

// --- FileLock ---

constexpr std::chrono::milliseconds NO_WAIT{0};

TEST(FileLock, ExcludesASecondHolderUntilReleased) {
    TempDir dir;
    const auto lock_file = dir / "vantrell.lock";
    std::optional<FileLock> first = FileLock::acquire(lock_file, NO_WAIT);
    EXPECT_EQ(first->outcome(), FileLock::Outcome::Locked);
    EXPECT_EQ(FileLock::acquire(lock_file, std::chrono::milliseconds(100)).outcome(), FileLock::Outcome::Busy);

    // Moving keeps the lock held.
    FileLock moved = std::move(*first);
    first.reset();
    EXPECT_EQ(FileLock::acquire(lock_file, NO_WAIT).outcome(), FileLock::Outcome::Busy);

    { FileLock released = std::move(moved); }
    EXPECT_TRUE(FileLock::acquire(lock_file, NO_WAIT).locked());
}

TEST(FileLock, AWaiterGetsTheLockWhenAnotherThreadReleasesIt) {
    TempDir dir;
    const auto lock_file = dir / "vantrell.lock";
    FileLock held = FileLock::acquire(lock_file, NO_WAIT);
    ASSERT_TRUE(held.locked());
    // Taken on this thread, released on another.
    std::thread releaser([lock = std::move(held)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        FileLock dropped = std::move(lock);
    });
    const FileLock waiter = FileLock::acquire(lock_file, std::chrono::seconds(30));
    releaser.join();
    EXPECT_TRUE(waiter.locked());
}

// A lock call the system refuses is neither "held by another run" nor "no lock file": the caller
// must not go on as if it held the lock.
TEST(FileLock, ALockCallThatFailsIsItsOwnOutcome) {
    TempDir dir;
    InjectedFault fault(FileStep::Lock, 0);
    fault.error = std::make_error_code(std::errc::no_lock_available);
    FaultScope scope(fault);
    const FileLock lock = FileLock::acquire(dir / "vantrell.lock", NO_WAIT);
    EXPECT_EQ(lock.outcome(), FileLock::Outcome::Failed);
    EXPECT_FALSE(lock.locked());
    EXPECT_EQ(lock.error(), fault.error);
}

TEST(FileLock, AFolderThatCannotHoldTheLockFileIsSaidSo) {
    TempDir dir;
    const FileLock lock = FileLock::acquire(dir / "missing/vantrell.lock", NO_WAIT);
    EXPECT_EQ(lock.outcome(), FileLock::Outcome::NoLockFile);
    EXPECT_TRUE(lock.error());
}

}  // namespace
}  // namespace vantrell::platform
