#pragma once
// The one runner for all work that leaves the frame.
//
// The disk lane (everything that writes into the mod folder) runs its jobs one at a time in the
// order they were asked for, so the files end as the player's last action left them. A save asked
// for while one of its kind waits replaces it and goes to the back of the lane: it carries
// everything the replaced one would have written, and nothing asked for before it may land after
// it. A write of the run log is replaced the same way, without the save's wait: it carries every
// line. While the runner closes, a write of the run log asked for by the last folds runs at once,
// so the run's last lines still reach the file.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrell {

struct AppState;

enum class JobKind : std::uint8_t { Apply, Remove, Save, SavePresets, Check, Log };

inline constexpr std::chrono::milliseconds SAVE_DELAY{300};

// What a finished job does to the state; run on the UI thread between frames.
using JobFold = std::function<void(AppState&)>;
// A job's work: copies of what it needs in, a fold out. Exceptions become a fold that says so.
using JobWork = std::function<JobFold()>;

class JobRunner {
public:
    enum class Mode : std::uint8_t {
        Workers,  // the window: one worker per lane
        InPlace,  // the headless run and tests of the steps: a job runs inside submit
    };

    explicit JobRunner(Mode mode);
    // Closes without a state to fold into: what must finish still finishes.
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    Mode mode() const { return mode_; }

    // Queues the job by its kind's rules; false when refused (or once closed).
    bool submit(JobKind kind, JobWork work);

    // A job of this kind waits, runs, or has finished and is still to be taken in.
    bool busy(JobKind kind) const;

    // A job of this kind waits to start.
    bool waiting(JobKind kind) const;

    // Folds the finished jobs into the state, in the order they finished, also those that the
    // folds themselves submit and that finish meanwhile in place. True when any was taken in.
    bool take_finished(AppState& state);

    // Called on a worker each time a job has finished and its fold waits to be taken in.
    void set_wake(std::function<void()> wake);

    // Before a job's work starts, on its worker: tests hold a job there.
    void set_gate(std::function<void(JobKind)> gate);

    // Waits until no job waits or runs (cutting a save's delay short), taking each in: tests,
    // and the headless run between its steps.
    void settle(AppState& state);

    // The program ends: waiting checks are dropped, a waiting save is written at once, running
    // jobs and waiting applies and removals finish, and all of them are taken in. Nothing is
    // accepted afterwards but the run log's last write, which runs in place.
    void close(AppState& state);

private:
    enum class Lane : std::uint8_t { Disk, Check };
    static constexpr std::size_t LANES = 2;

    struct Waiting {
        JobKind kind;
        JobWork work;
        std::chrono::steady_clock::time_point not_before;
    };
    struct LaneState {
        std::deque<Waiting> waiting;
        bool running = false;
        JobKind running_kind = JobKind::Apply;
        std::thread worker;
    };
    struct Finished {
        JobKind kind;
        JobFold fold;
    };

    static Lane lane_of(JobKind kind);
    // Saves and log writes: a newer one replaces the waiting one.
    static bool coalesces(JobKind kind);
    // Saves wait for their burst to end.
    static std::chrono::steady_clock::duration delay_of(JobKind kind);
    // A check's result that the waiting check will replace.
    static bool overtaken(const LaneState& lane, JobKind kind);
    bool busy_locked(JobKind kind) const;
    bool idle_locked() const;
    void work_loop(Lane lane);
    Finished run_one(JobKind kind, const JobWork& work);
    void run_in_place();
    void stop_workers();

    Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // a lane got work, or a job finished
    LaneState lanes_[LANES];
    std::deque<Finished> finished_;
    std::function<void()> wake_;
    std::function<void(JobKind)> gate_;
    bool closing_ = false;
    bool hurry_ = false;     // delays are cut short (settle, close)
    bool in_place_ = false;  // a job runs in place: submissions meanwhile wait for the loop
};

// A job whose work ended in an exception: says so on the status line and in the log. `what` is
// empty when it ran out of memory.
void take_failed_job(AppState& state, JobKind kind, const std::string& what);

}  // namespace vantrell
