// Where the window system part comes from: the module carried inside the program (Linux), or the
// program itself (Windows).

#include "ui/window_system.h"

#ifndef _WIN32
#include "platform/module_image.h"

#include <cstddef>
#include <span>

namespace vantrell::embedded {
extern const unsigned char WINDOW_MODULE[];
extern const std::size_t WINDOW_MODULE_SIZE;
}  // namespace vantrell::embedded
#endif

namespace vantrell::ui {

WindowSystemLoad load_window_system() {
#ifdef _WIN32
    return {vantrell_window_system(), {}};
#else
    static const WindowSystemLoad loaded = [] {
        const platform::ModuleSymbol entry =
            platform::load_module_image(std::span(embedded::WINDOW_MODULE, embedded::WINDOW_MODULE_SIZE),
                                        "vantrell-window", "vantrell_window_system");
        if (!entry.address) return WindowSystemLoad{nullptr, entry.error};
        const auto table = reinterpret_cast<decltype(&vantrell_window_system)>(entry.address);
        return WindowSystemLoad{table(), {}};
    }();
    return loaded;
#endif
}

}  // namespace vantrell::ui
