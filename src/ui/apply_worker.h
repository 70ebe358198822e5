#pragma once
// Applies run on a thread of their own, one at a time, so that a slow disk never holds up a
// frame; the outcome is taken back on the UI thread, which folds it into the state.

#include "app/apply.h"

#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace vantrell::ui {

class ApplyWorker {
public:
    using Runner = std::function<ApplyOutcome(const ApplyRequest&)>;

    ApplyWorker() = default;
    // Waits for a running apply: the tables are never left half-written by an early exit.
    ~ApplyWorker();
    ApplyWorker(const ApplyWorker&) = delete;
    ApplyWorker& operator=(const ApplyWorker&) = delete;

    // What runs the apply (tests slow it down), and what wakes the UI thread once an outcome is
    // ready; the wake is called on the worker's thread.
    void set_runner(Runner run) { run_ = std::move(run); }
    void set_wake(std::function<void()> wake) { wake_ = std::move(wake); }

    // From start until the outcome has been taken.
    bool busy() const { return outcome_.valid(); }
    // Starts an apply; does nothing while one is busy.
    void start(ApplyRequest request);
    // The outcome once the apply has ended; none while it runs or when none was started.
    std::optional<ApplyOutcome> take();
    // Blocks until a started apply has ended (its outcome is still to be taken).
    void wait() const;

private:
    Runner run_ = run_apply;
    std::function<void()> wake_;
    std::thread thread_;
    std::future<ApplyOutcome> outcome_;
};

}  // namespace vantrell::ui
