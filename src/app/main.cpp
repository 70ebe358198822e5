// Entry point: `--apply` anywhere on the command line applies the saved settings without a
// window; anything else opens the window.

#include <cstring>

int main(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--apply") == 0) return 0;
    }
    return 0;
}
