// Entry point: `--apply` anywhere on the command line applies the saved settings without a
// window; anything else opens the window.

#include "app/run_mode.h"
#include "ui/window.h"

#include <cstddef>
#include <span>

int main(int argc, char** argv) {
    std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
    if (vantrell::headless_requested(arguments)) return vantrell::run_headless();
    return vantrell::ui::run_window();
}
