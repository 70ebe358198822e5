// Entry point: `--apply` anywhere on the command line applies the saved settings (or, with
// `--code <code>` or `--preset <name>`, that selection) without a window; `--remove` takes
// Vantrell's tables out without a window, so the game uses its own; anything else opens the
// window.

#include "app/game_start.h"
#include "app/start_up.h"
#include "platform/platform.h"
#include "ui/window.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = vantrell::platform::program_arguments(argc, argv);
    // `--run <command>`: the tables brought up to date, then the game; everything after the first
    // --run is the game's, whatever it looks like.
    if (vantrell::game_start_requested(arguments)) return vantrell::run_game_start(arguments);
    return vantrell::run_program(arguments, vantrell::ui::run_window);
}
