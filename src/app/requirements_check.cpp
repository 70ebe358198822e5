#include "app/requirements_check.h"

#include "app/app_state.h"
#include "loader/requirement_findings.h"

namespace vantrell {
namespace {

void take_in(AppState& state, RequirementStatus status, bool recheck) {
    const bool first = state.requirements.required_mods.empty();
    state.requirements = std::move(status);
    const std::string prefix = recheck ? "Re-check: " : "Requirements: ";
    log_line(state.log, prefix + requirements_summary(state.requirements).text);
    for (const Finding& finding : requirement_findings(state.requirements)) {
        log_line(state.log, prefix + (finding.tone == FindingTone::Warning ? "warning: " : "") + finding.text);
    }
    if (recheck) state.status = RECHECKED_STATUS;
    // The first result belongs with the start-up lines.
    if (first) keep_start_lines(state.log);
    flush_log(state.log);
}

}  // namespace

void start_requirements_check(AppState& state, bool recheck) {
    RequirementsJob& job = state.requirements_job;
    if (job.running()) {
        job.again = true;
        job.recheck = job.recheck || recheck;
    } else {
        // Copies: the worker never touches the state.
        job.result = std::async(std::launch::async, [discovery = state.discovery, paths = state.paths] {
            return check_requirements(discovery, paths);
        });
        job.recheck = recheck;
        job.again = false;
    }
    if (recheck) state.status = RECHECKING_STATUS;
}

bool collect_requirements_check(AppState& state) {
    RequirementsJob& job = state.requirements_job;
    if (!job.running() || job.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    RequirementStatus status = job.result.get();
    const bool recheck = job.recheck;
    if (job.again) {
        // The paths or the files may have changed since it started: its result would be stale.
        start_requirements_check(state, false);
        job.recheck = recheck;
        return false;
    }
    job.recheck = false;
    take_in(state, std::move(status), recheck);
    return true;
}

void finish_requirements_check(AppState& state) {
    while (state.requirements_job.running()) {
        state.requirements_job.result.wait();
        collect_requirements_check(state);
    }
}

void check_requirements_now(AppState& state) {
    take_in(state, check_requirements(state.discovery, state.paths), false);
}

}  // namespace vantrell
