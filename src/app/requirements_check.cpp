#include "app/requirements_check.h"

#include "app/app_state.h"
#include "loader/requirement_findings.h"

#include <utility>

namespace vantrell {

void take_requirements_check(AppState& state, CheckResult result) {
    const bool first = state.requirements.required_mods.empty();
    take_game_tables(state, std::move(result.game_tables));
    state.requirements = std::move(result.requirements);
    const bool recheck = std::exchange(state.recheck_asked, false);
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

void start_requirements_check(AppState& state, bool recheck) {
    if (recheck) {
        state.recheck_asked = true;
        state.status = RECHECKING_STATUS;
    }
    // Copies: the work never touches the state.
    run_job(state, JobKind::Check, [discovery = state.discovery, paths = state.paths, known = state.game_tables] {
        CheckResult result{check_requirements(discovery, paths), load_game_tables(paths.game_path, known)};
        return JobFold(
            [result = std::move(result)](AppState& s) mutable { take_requirements_check(s, std::move(result)); });
    });
}

}  // namespace vantrell
