/*
 * Runs jobs on two lanes, one for checks and one for the rest, and hands their results back as
 * folds. submit queues a job; a worker in work_loop, or the caller in run_in_place, takes it from
 * the front of its lane, calls run_one and puts the fold in finished_, from where take_finished
 * applies it to the state. mutex_ guards the queues and flags and is released around work, folds
 * and the wake callback, so those may submit again.
 */
#include "app/jobs.h"

#include "app/state.h"
#include "app/words.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <utility>

namespace vantrell {

JobRunner::JobRunner(Mode mode) : mode_(mode) {
    // Without workers, jobs run through run_in_place, and stop_workers later finds no thread to
    // join.
    if (mode_ != Mode::Workers) return;
    for (std::size_t i = 0; i < LANES; ++i) {
        lanes_[i].worker = std::thread([this, i] { work_loop(static_cast<Lane>(i)); });
    }
}

JobRunner::~JobRunner() { stop_workers(); }

JobRunner::Lane JobRunner::lane_of(JobKind kind) { return kind == JobKind::Check ? Lane::Check : Lane::Disk; }

bool JobRunner::coalesces(JobKind kind) {
    return kind == JobKind::Save || kind == JobKind::SavePresets || kind == JobKind::Log;
}

std::chrono::steady_clock::duration JobRunner::delay_of(JobKind kind) {
    return kind == JobKind::Log ? std::chrono::steady_clock::duration::zero() : SAVE_DELAY;
}

bool JobRunner::busy_locked(JobKind kind) const {
    const LaneState& lane = lanes_[static_cast<std::size_t>(lane_of(kind))];
    if (lane.running && lane.running_kind == kind) return true;
    return std::any_of(lane.waiting.begin(), lane.waiting.end(), [kind](const Waiting& w) { return w.kind == kind; }) ||
           std::any_of(finished_.begin(), finished_.end(), [kind](const Finished& f) { return f.kind == kind; });
}

bool JobRunner::busy(JobKind kind) const {
    const std::lock_guard lock(mutex_);
    return busy_locked(kind);
}

bool JobRunner::waiting(JobKind kind) const {
    const std::lock_guard lock(mutex_);
    const LaneState& lane = lanes_[static_cast<std::size_t>(lane_of(kind))];
    return std::any_of(lane.waiting.begin(), lane.waiting.end(), [kind](const Waiting& w) { return w.kind == kind; });
}

bool JobRunner::submit(JobKind kind, JobWork work) {
    bool at_once = mode_ == Mode::InPlace;
    {
        const std::lock_guard lock(mutex_);
        if (closing_ && kind != JobKind::Log) return false;
        at_once = at_once || closing_;
        LaneState& lane = lanes_[static_cast<std::size_t>(lane_of(kind))];
        const auto now = std::chrono::steady_clock::now();
        if (kind == JobKind::Apply || kind == JobKind::Remove) {
            // Refused while one of the same kind waits, runs or has a fold not yet taken in. An
            // apply does not block a removal, or the reverse: they queue behind each other.
            if (busy_locked(kind)) return false;
            lane.waiting.push_back({kind, std::move(work), now});
        } else {
            // A check's result not yet taken in is stale once a newer check is asked for.
            if (kind == JobKind::Check) {
                std::erase_if(finished_, [](const Finished& f) { return f.kind == JobKind::Check; });
            }
            const auto waiting = std::find_if(lane.waiting.begin(), lane.waiting.end(),
                                              [kind](const Waiting& w) { return w.kind == kind; });
            if (coalesces(kind)) {
                // Replaced, and asked for again at the back: see the lane's rule in jobs.h.
                if (waiting != lane.waiting.end()) lane.waiting.erase(waiting);
                // A save asked for at 0 ms and again at 200 ms is due at 500 ms, since each
                // replacement starts the 300 ms anew.
                lane.waiting.push_back({kind, std::move(work), now + delay_of(kind)});
            } else if (waiting != lane.waiting.end()) {
                waiting->work = std::move(work);  // a check alone in its lane keeps its place
            } else {
                lane.waiting.push_back({kind, std::move(work), now});
            }
        }
    }
    // Both workers and settle sleep on this one condition variable, so waking a single sleeper
    // could pick the wrong one.
    changed_.notify_all();
    // Called after the lock's scope has ended, because run_in_place locks the same non-recursive
    // mutex.
    if (at_once) run_in_place();
    return true;
}

void JobRunner::set_wake(std::function<void()> wake) {
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void JobRunner::set_gate(std::function<void(JobKind)> gate) {
    const std::lock_guard lock(mutex_);
    gate_ = std::move(gate);
}

JobRunner::Finished JobRunner::run_one(JobKind kind, const JobWork& work) {
    std::function<void(JobKind)> gate;
    {
        const std::lock_guard lock(mutex_);
        // Copied under the lock and called outside it, so a gate that blocks does not hold up the
        // other lane or submit.
        gate = gate_;
    }
    if (gate) gate(kind);
    // Nothing may escape a worker; the player reads what went wrong instead.
    try {
        return {kind, work()};
    } catch (const std::bad_alloc&) {
        return {kind, [kind](AppState& state) { take_failed_job(state, kind, {}); }};
    } catch (const std::exception& error) {
        return {kind, [kind, what = std::string(error.what())](AppState& state) {
                    // An empty text means out of memory to take_failed_job, so an exception with
                    // an empty message gets the unknown-error clause instead.
                    take_failed_job(state, kind, what.empty() ? std::string(UNKNOWN_ERROR_CLAUSE) : what);
                }};
    } catch (...) {
        return {kind, [kind](AppState& state) { take_failed_job(state, kind, std::string(UNKNOWN_ERROR_CLAUSE)); }};
    }
}

void JobRunner::work_loop(Lane which) {
    LaneState& lane = lanes_[static_cast<std::size_t>(which)];
    std::unique_lock lock(mutex_);
    for (;;) {
        if (lane.waiting.empty()) {
            // Looked at only when the lane is empty, so jobs still waiting at the close run before
            // the worker leaves.
            if (closing_) return;
            changed_.wait(lock);
            continue;
        }
        const auto not_before = lane.waiting.front().not_before;
        // Only the front job is looked at, so an apply queued 100 ms after a save waits out the
        // remaining 200 ms and the lane keeps its order. The loop starts over after each wait
        // because the front may have been replaced meanwhile.
        if (!hurry_ && std::chrono::steady_clock::now() < not_before) {
            changed_.wait_until(lock, not_before);
            continue;
        }
        Waiting job = std::move(lane.waiting.front());
        lane.waiting.pop_front();
        lane.running = true;
        lane.running_kind = job.kind;
        lock.unlock();
        Finished done = run_one(job.kind, job.work);
        job.work = nullptr;  // its copies go now, not under the lock
        lock.lock();
        lane.running = false;
        std::function<void()> wake;
        // Clearing running and storing the fold happen under one hold of the lock, so busy sees no
        // gap between them. An overtaken check leaves no fold and causes no wake.
        if (!overtaken(lane, done.kind)) {
            finished_.push_back(std::move(done));
            wake = wake_;
        }
        changed_.notify_all();
        if (wake) {
            lock.unlock();
            wake();
            lock.lock();
        }
    }
}

bool JobRunner::overtaken(const LaneState& lane, JobKind kind) {
    return kind == JobKind::Check && std::any_of(lane.waiting.begin(), lane.waiting.end(),
                                                 [](const Waiting& w) { return w.kind == JobKind::Check; });
}

void JobRunner::run_in_place() {
    std::unique_lock lock(mutex_);
    if (in_place_) return;  // the loop further up the stack takes this one too
    in_place_ = true;
    for (;;) {
        LaneState* lane = nullptr;
        // The scan restarts at the disk lane after each job, so waiting disk work goes before a
        // check. Delays are not looked at here.
        for (LaneState& l : lanes_) {
            if (!l.waiting.empty()) {
                lane = &l;
                break;
            }
        }
        // Finding both lanes empty and clearing in_place_ share one hold of the lock; otherwise a
        // job submitted in between could be left with no loop to run it.
        if (lane == nullptr) break;
        Waiting job = std::move(lane->waiting.front());
        lane->waiting.pop_front();
        lane->running = true;
        lane->running_kind = job.kind;
        lock.unlock();
        Finished done = run_one(job.kind, job.work);
        lock.lock();
        lane->running = false;
        if (!overtaken(*lane, done.kind)) finished_.push_back(std::move(done));
    }
    in_place_ = false;
}

bool JobRunner::take_finished(AppState& state) {
    bool any = false;
    for (;;) {
        Finished next;
        {
            const std::lock_guard lock(mutex_);
            if (finished_.empty()) return any;
            next = std::move(finished_.front());
            finished_.pop_front();
        }
        // Folded without the lock, one at a time, so a fold can submit more work and this loop
        // also takes what has finished by then.
        next.fold(state);
        any = true;
    }
}

bool JobRunner::idle_locked() const {
    return std::all_of(std::begin(lanes_), std::end(lanes_),
                       [](const LaneState& lane) { return lane.waiting.empty() && !lane.running; });
}

void JobRunner::settle(AppState& state) {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            hurry_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return idle_locked(); });
            // Later saves get their delay back, unless the runner is closing.
            hurry_ = closing_;
        }
        if (!take_finished(state)) {
            const std::lock_guard lock(mutex_);
            // Folds may have submitted new jobs, and a worker may have finished one since the last
            // take, so both conditions are tested together under the lock before returning.
            if (idle_locked() && finished_.empty()) return;
        }
    }
}

void JobRunner::stop_workers() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        hurry_ = true;
        auto& checks = lanes_[static_cast<std::size_t>(Lane::Check)].waiting;
        // Waiting checks are dropped, while the disk lane keeps its queue for its worker to
        // finish. A check already running is still waited for by the join.
        checks.clear();
    }
    changed_.notify_all();
    for (LaneState& lane : lanes_) {
        // After a first stop no thread is joinable, so the destructor can follow close without
        // joining twice.
        if (lane.worker.joinable()) lane.worker.join();
    }
}

void JobRunner::close(AppState& state) {
    stop_workers();
    // Folds may ask for more work now; it is refused.
    while (take_finished(state)) {}
}

}  // namespace vantrell
