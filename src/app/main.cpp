// Entry point: `--apply` anywhere on the command line applies the saved settings (or, with
// `--code <code>` or `--preset <name>`, that selection) without a window; `--remove` takes
// Vantrell's tables out without a window, so the game uses its own; anything else opens the
// window.

#include "app/start_up.h"
#include "platform/platform.h"
#include "ui/window.h"

int main(int argc, char** argv) {
    return vantrell::run_program(vantrell::platform::program_arguments(argc, argv), vantrell::ui::run_window);
}
