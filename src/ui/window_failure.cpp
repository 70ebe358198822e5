#include "ui/window_failure.h"

#include <GLFW/glfw3.h>

namespace vantrell::ui {
namespace {

constexpr std::string_view NO_WINDOW_ADVICE =
    "Start Vantrell from the desktop, or run \"Vantrell --apply\" to apply the saved picks without a window.";
constexpr std::string_view DRIVER_ADVICE = "Install or update the graphics driver of this computer.";

std::string detail(std::string_view glfw_text) {
    if (glfw_text.empty()) return {};
    std::string text(glfw_text);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n')) text.pop_back();
    return " (" + text + ")";
}

}  // namespace

std::string window_failure_message(WindowStep step, int glfw_error, std::string_view glfw_text) {
    switch (step) {
    case WindowStep::StartWindowSystem:
        return "Vantrell could not open a window: no desktop to show it on was found" + detail(glfw_text) + ". " +
               std::string(NO_WINDOW_ADVICE);
    case WindowStep::CreateWindow:
        if (glfw_error == GLFW_VERSION_UNAVAILABLE || glfw_error == GLFW_API_UNAVAILABLE) {
            return "Vantrell needs OpenGL 3.0, which the graphics driver does not provide" + detail(glfw_text) + ". " +
                   std::string(DRIVER_ADVICE);
        }
        return "Vantrell could not create its window with OpenGL 3.0" + detail(glfw_text) + ". " +
               std::string(DRIVER_ADVICE);
    case WindowStep::StartDrawing:
        return "Vantrell could not draw in its window with OpenGL 3.0" + detail(glfw_text) + ". " +
               std::string(DRIVER_ADVICE);
    }
    return "Vantrell could not open its window" + detail(glfw_text) + ".";
}

}  // namespace vantrell::ui
