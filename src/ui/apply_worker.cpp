#include "ui/apply_worker.h"

#include "app/sentences_apply.h"

#include <chrono>
#include <exception>
#include <string>

namespace vantrell::ui {

ApplyWorker::~ApplyWorker() {
    if (thread_.joinable()) thread_.join();
}

void ApplyWorker::start(ApplyRequest request) {
    if (busy()) return;
    if (thread_.joinable()) thread_.join();
    std::promise<ApplyOutcome> promise;
    outcome_ = promise.get_future();
    thread_ =
        std::thread([run = run_, wake = wake_, request = std::move(request), promise = std::move(promise)]() mutable {
            try {
                promise.set_value(run(request));
            } catch (const std::exception& error) {
                // Nothing may escape the thread; the player reads what went wrong instead. Where it
                // stopped is unknown, so the sentence claims nothing about the tables.
                ApplyOutcome outcome;
                outcome.status = apply_stopped_status(error.what());
                outcome.log.push_back(outcome.status);
                promise.set_value(std::move(outcome));
            }
            if (wake) wake();
        });
}

std::optional<ApplyOutcome> ApplyWorker::take() {
    if (!busy() || outcome_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
    thread_.join();
    return outcome_.get();
}

void ApplyWorker::wait() const {
    if (busy()) outcome_.wait();
}

}  // namespace vantrell::ui
