#include "app/run_mode.h"

#include "app/app_state.h"
#include "app/apply.h"

namespace vantrell {

bool headless_requested(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--apply") return true;
    }
    return false;
}

int run_headless() {
    AppState state = create(RunMode::Headless);
    ApplyOutcome outcome = run_apply(apply_request(state, ApplyCaller::Headless));
    const int status = outcome.applied ? 0 : 1;
    finish_apply(state, std::move(outcome));
    log_line(state.log, "Exit status " + std::to_string(status));
    return status;
}

}  // namespace vantrell
