#include "app/run_mode.h"

#include "app/app_state.h"
#include "app/apply.h"

#include <string_view>

namespace vantrell {

bool headless_requested(std::span<const char* const> arguments) {
    for (const char* argument : arguments) {
        if (argument && std::string_view(argument) == "--apply") return true;
    }
    return false;
}

int run_headless() {
    AppState state = create();
    return apply(state.selection, state.paths).ok() ? 0 : 1;
}

}  // namespace vantrell
