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
    AppState state = create();
    return apply(state.selection, state.paths).ok() ? 0 : 1;
}

}  // namespace vantrell
