// The job runner's rules: what coalesces, what is refused, what runs again, when results come
// back into the state, and what closing keeps.

#include "app/jobs.h"
#include "app/state.h"
#include "app_fixture.h"
#include "fixtures/gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vantrell {
namespace {

// What the jobs of a test did: the work that ran and the folds taken in, by the job's number.
struct Record {
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<int> taken;
    std::vector<std::thread::id> threads;

    std::vector<int> ran_now() {
        const std::lock_guard lock(mutex);
        return ran;
    }
};

JobWork numbered(Record& record, int n) {
    return [&record, n] {
        {
            const std::lock_guard lock(record.mutex);
            record.ran.push_back(n);
            record.threads.push_back(std::this_thread::get_id());
        }
        return JobFold([&record, n](AppState&) { record.taken.push_back(n); });
    };
}

struct WorkerState {
    AppState state;
    test::Gate gate;
    JobKind gated = JobKind::Apply;
    Record record;

    WorkerState() {
        state.jobs = std::make_unique<JobRunner>(JobRunner::Mode::Workers);
        state.jobs->set_gate([this](JobKind kind) {
            if (kind == gated) gate.pass();
        });
    }
    ~WorkerState() {
        gate.open();
        state.jobs->close(state);
    }
};

TEST(JobRunner, ABurstOfSavesIsOneWriteOfTheLastState) {
    WorkerState w;
    w.gated = JobKind::Save;
    // The first save of the burst is under way; the rest wait, each replacing the one before.
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Save, numbered(w.record, 1)));
    w.gate.arrived();
    for (int n = 2; n <= 50; ++n) ASSERT_TRUE(w.state.jobs->submit(JobKind::Save, numbered(w.record, n)));
    w.gate.open();
    w.state.jobs->settle(w.state);
    EXPECT_EQ(w.record.ran, (std::vector<int>{1, 50}));
    EXPECT_EQ(w.record.taken, (std::vector<int>{1, 50}));
}

// The selection and the presets are saved by jobs of two kinds: a save replaces only a waiting
// one of its own kind, so neither file loses its last change to the other.
TEST(JobRunner, SavesOfTheSelectionAndOfThePresetsEachReplaceOnlyTheirOwnKind) {
    WorkerState w;
    w.gated = JobKind::Save;
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Save, numbered(w.record, 1)));
    w.gate.arrived();
    for (int n = 2; n <= 4; ++n) ASSERT_TRUE(w.state.jobs->submit(JobKind::SavePresets, numbered(w.record, n)));
    for (int n = 5; n <= 7; ++n) ASSERT_TRUE(w.state.jobs->submit(JobKind::Save, numbered(w.record, n)));
    EXPECT_TRUE(w.state.jobs->busy(JobKind::SavePresets));
    w.gate.open();
    w.state.jobs->settle(w.state);
    EXPECT_EQ(w.record.ran, (std::vector<int>{1, 4, 7}));
    EXPECT_FALSE(w.state.jobs->busy(JobKind::SavePresets));
}

// A save that replaces a waiting one goes to the back: nothing asked for before it lands after it.
TEST(JobRunner, AReplacedSaveMovesBehindTheWorkAskedForMeanwhile) {
    WorkerState w;
    w.gated = JobKind::Check;  // nothing held
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Save, numbered(w.record, 1)));
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Apply, numbered(w.record, 2)));
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Save, numbered(w.record, 3)));
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Remove, numbered(w.record, 4)));
    ASSERT_TRUE(w.state.jobs->submit(JobKind::SavePresets, numbered(w.record, 5)));
    ASSERT_TRUE(w.state.jobs->submit(JobKind::SavePresets, numbered(w.record, 6)));
    w.state.jobs->settle(w.state);
    EXPECT_EQ(w.record.ran, (std::vector<int>{2, 3, 4, 6}));
}

// Only the last save of a burst is written, once SAVE_DELAY has passed since it was asked for.
TEST(JobRunner, SavesWaitForTheBurstToEnd) {
    using Clock = std::chrono::steady_clock;
    WorkerState w;
    w.gated = JobKind::Remove;  // nothing held
    std::atomic<Clock::rep> last_asked{0};
    std::atomic<Clock::rep> last_ran{0};
    for (int n = 1; n <= 5; ++n) {
        last_asked = Clock::now().time_since_epoch().count();
        ASSERT_TRUE(w.state.jobs->submit(JobKind::Save, [&, n] {
            last_ran = Clock::now().time_since_epoch().count();
            return numbered(w.record, n)();
        }));
    }
    // Not settle: it cuts the delay short.
    while (w.state.jobs->busy(JobKind::Save)) {
        w.state.jobs->take_finished(w.state);
        std::this_thread::yield();
    }
    // On a machine slow enough to take longer than the delay to ask five times, the one under
    // way and the last.
    ASSERT_LE(w.record.ran.size(), 2u);
    EXPECT_EQ(w.record.ran.back(), 5);
    EXPECT_GE(Clock::duration(last_ran - last_asked), SAVE_DELAY);
}

TEST(JobRunner, ACheckAskedForWhileOneRunsRunsOnceMoreAndOnlyItsResultIsTakenIn) {
    WorkerState w;
    w.gated = JobKind::Check;
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Check, numbered(w.record, 1)));
    w.gate.arrived();
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Check, numbered(w.record, 2)));
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Check, numbered(w.record, 3)));
    w.gate.open();
    w.state.jobs->settle(w.state);
    EXPECT_EQ(w.record.ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(w.record.taken, std::vector<int>{3});
}

TEST(JobRunner, AnApplyOrRemovalIsRefusedWhileOneOfItsKindIsUnderWay) {
    for (const JobKind kind : {JobKind::Apply, JobKind::Remove}) {
        WorkerState w;
        w.gated = kind;
        ASSERT_TRUE(w.state.jobs->submit(kind, numbered(w.record, 1)));
        w.gate.arrived();
        EXPECT_TRUE(w.state.jobs->busy(kind));
        EXPECT_FALSE(w.state.jobs->submit(kind, numbered(w.record, 2)));
        w.gate.open();
        w.state.jobs->settle(w.state);
        EXPECT_FALSE(w.state.jobs->busy(kind));
        EXPECT_TRUE(w.state.jobs->submit(kind, numbered(w.record, 3)));
        w.state.jobs->settle(w.state);
        EXPECT_EQ(w.record.ran, (std::vector<int>{1, 3}));
    }
}

// The state changes only when the window asks for the finished jobs, between frames; the worker
// wakes the loop once per finished job.
TEST(JobRunner, AResultWaitsForTheLoopToTakeItInAndWakesItOnce) {
    AppState state;
    state.jobs = std::make_unique<JobRunner>(JobRunner::Mode::Workers);
    std::atomic<int> wakes{0};
    state.jobs->set_wake([&] { ++wakes; });
    state.status = "before";
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(state.jobs->submit(JobKind::Check, [n] {
            return JobFold([n](AppState& s) { s.status.append(1, ' ').append(std::to_string(n)); });
        }));
        while (wakes.load() < n + 1) std::this_thread::yield();
        // Finished, woken, and still not in the state: it is busy until taken in.
        EXPECT_EQ(state.status, "before") << n;
        EXPECT_TRUE(state.jobs->busy(JobKind::Check));
        EXPECT_TRUE(state.jobs->take_finished(state));
        EXPECT_EQ(state.status, "before " + std::to_string(n));
        state.status = "before";
        EXPECT_FALSE(state.jobs->take_finished(state));
    }
    EXPECT_EQ(wakes.load(), 3);
}

TEST(JobRunner, DiskJobsRunOneAtATimeInOrderWhileAChecksRunsBesideThem) {
    WorkerState w;
    w.gated = JobKind::Apply;
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Apply, numbered(w.record, 1)));
    w.gate.arrived();
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Remove, numbered(w.record, 2)));
    // The check lane is free while the disk lane is held.
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Check, numbered(w.record, 3)));
    while (w.record.ran_now().empty()) std::this_thread::yield();
    EXPECT_EQ(w.record.ran_now(), std::vector<int>{3});
    w.gate.open();
    w.state.jobs->settle(w.state);
    EXPECT_EQ(w.record.ran, (std::vector<int>{3, 1, 2}));
    for (const std::thread::id id : w.record.threads) EXPECT_NE(id, std::this_thread::get_id());
}

// Closing: the apply under way finishes, the waiting saves are written at once (not after their
// delay), a waiting check is dropped; all that finished is taken in, and nothing new is taken.
TEST(JobRunner, ClosingFinishesApplyAndLastSavesAndDropsWaitingChecks) {
    WorkerState w;
    w.gated = JobKind::Apply;
    test::Gate check_gate;
    w.state.jobs->set_gate([&](JobKind kind) {
        if (kind == JobKind::Apply) w.gate.pass();
        if (kind == JobKind::Check) check_gate.pass();
    });
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Apply, numbered(w.record, 1)));
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Save, numbered(w.record, 2)));
    ASSERT_TRUE(w.state.jobs->submit(JobKind::SavePresets, numbered(w.record, 5)));
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Check, numbered(w.record, 3)));
    check_gate.arrived();
    ASSERT_TRUE(w.state.jobs->submit(JobKind::Check, numbered(w.record, 4)));
    w.gate.arrived();
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        w.gate.open();
        check_gate.open();
    });
    const auto start = std::chrono::steady_clock::now();
    w.state.jobs->close(w.state);
    opener.join();
    std::vector<int> ran = w.record.ran;
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 5}));
    std::vector<int> taken = w.record.taken;
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(w.state.jobs->submit(JobKind::Save, numbered(w.record, 6)));
}

TEST(JobRunner, InPlaceEachJobIsDoneAndTakenInWhenSubmitted) {
    AppState state;
    Record record;
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(run_job(state, JobKind::Save, numbered(record, n)));
        EXPECT_EQ(record.taken.size(), static_cast<std::size_t>(n));
    }
    // A fold that asks for more work gets it done before the submit returns.
    run_job(state, JobKind::Apply, [&record] {
        return JobFold([&record](AppState& s) {
            record.taken.push_back(10);
            run_job(s, JobKind::Check, numbered(record, 11));
            record.taken.push_back(12);
        });
    });
    EXPECT_EQ(record.taken, (std::vector<int>{1, 2, 3, 10, 11, 12}));
    EXPECT_EQ(record.threads, std::vector<std::thread::id>(4, std::this_thread::get_id()));
}

TEST(JobRunner, AJobThatThrowsBecomesASentenceInsteadOfEndingTheProgram) {
    struct Case {
        JobKind kind;
        const char* what;
        std::string status;
    };
    const Case cases[] = {
        {JobKind::Apply, "vector::reserve",
         "The apply stopped unexpectedly (vector::reserve). Apply again; if this keeps happening, show "
         "Vantrell.log from the mod folder to whoever helps you."},
        {JobKind::Save, "disk on fire",
         "The selection could not be saved: disk on fire. Make sure the mod folder can be written to; until then "
         "Vantrell forgets these picks when it closes."},
        {JobKind::SavePresets, "disk on fire",
         "The presets could not be saved (disk on fire); make sure the mod folder can be written to, then save the "
         "preset again."},
    };
    for (const Case& c : cases) {
        AppState state;
        run_job(state, c.kind, [&c]() -> JobFold { throw std::runtime_error(c.what); });
        EXPECT_EQ(state.status, c.status);
        EXPECT_FALSE(state.jobs->busy(c.kind));
        ASSERT_FALSE(state.log.lines.empty());
        EXPECT_TRUE(state.log.lines.back().ends_with(c.status));
    }
}

//-----------------------------------------------------------------------------------------------
// Vantrell.log goes through the disk lane like every other write into the mod folder.

// The file as it holds these lines: one a line.
std::string log_file_text(const RunLog& log) {
    std::string text;
    for (const std::string& line : log.lines) text += line + "\n";
    return text;
}

// A window's state whose log writes the test can hold in the lane, counting them.
struct LoggingWindow {
    test::AppFolders f;
    test::Gate gate;
    std::atomic<int> log_writes{0};
    std::atomic<std::thread::id> writer{};
    AppState state = create(f.mod, test::no_discovery());

    LoggingWindow() {
        state.jobs->settle(state);  // start-up written
        state.jobs->set_gate([this](JobKind kind) {
            if (kind != JobKind::Log) return;
            ++log_writes;
            writer = std::this_thread::get_id();
            gate.pass();
        });
    }
    ~LoggingWindow() {
        gate.open();
        state.jobs->close(state);
    }
};

TEST(RunLogWrites, AFoldsLinesAreWrittenByTheLaneNotOnTheFramesThread) {
    LoggingWindow w;
    const std::string at_start = test::log_text(w.f);
    ASSERT_FALSE(at_start.empty());
    run_action(w.state, {UiAction::Kind::Apply});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!w.state.last_apply && std::chrono::steady_clock::now() < deadline) {
        w.state.jobs->take_finished(w.state);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(w.state.last_apply);
    // The apply's lines are in the state; the write of them waits in the lane.
    EXPECT_NE(w.gate.arrived(), std::this_thread::get_id());
    EXPECT_EQ(test::log_text(w.f), at_start);
    w.gate.open();
    w.state.jobs->settle(w.state);
    EXPECT_EQ(test::log_text(w.f), log_file_text(w.state.log));
    EXPECT_NE(w.writer.load(), std::this_thread::get_id());
}

TEST(RunLogWrites, AskedForWhileOneWaitsAreOneWriteOfEveryLine) {
    LoggingWindow w;
    log_line(w.state.log, "first");
    flush_log(w.state);
    w.gate.arrived();  // that write is held; the next ones wait behind it
    for (const char* line : {"second", "third", "fourth"}) {
        log_line(w.state.log, line);
        flush_log(w.state);
    }
    w.gate.open();
    w.state.jobs->settle(w.state);
    EXPECT_EQ(w.log_writes, 2);
    const std::string text = test::log_text(w.f);
    EXPECT_EQ(text, log_file_text(w.state.log));
    for (const char* line : {"first", "second", "third", "fourth"})
        EXPECT_NE(text.find(std::string("  ") + line + "\n"), std::string::npos) << line;
}

// Closing the window: what the last folds log still reaches the file.
TEST(RunLogWrites, TheLinesOfAnApplyFinishedWhileClosingAreWritten) {
    LoggingWindow w;
    w.gate.open();
    run_action(w.state, {UiAction::Kind::Apply});
    w.state.jobs->close(w.state);
    ASSERT_TRUE(w.state.last_apply);  // taken in while closing, its lines with it
    EXPECT_EQ(test::log_text(w.f), log_file_text(w.state.log));
}

}  // namespace
}  // namespace vantrell
