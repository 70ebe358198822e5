/*
 * Builds each window failure sentence from the same parts: the cause, the system's own words in
 * brackets if there are any, a full stop, and advice on what to do. A missing desktop leads to the
 * windowless way of running, while the three OpenGL failures share the driver advice.
 */
#include "app/sentences_window.h"

namespace vantrell {
namespace {

constexpr std::string_view NO_WINDOW_ADVICE =
    "Start Vantrell from the desktop, or run \"Vantrell --apply\" to apply the saved picks without a window.";
constexpr std::string_view DRIVER_ADVICE = "Install or update the graphics driver of this computer.";

// The system's words in brackets, without the full stop they may end with.
std::string detail(std::string_view system_text) {
    // No words means no brackets, so the sentence closes directly with its full stop.
    if (system_text.empty()) return {};
    std::string text(system_text);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n')) text.pop_back();
    return " (" + text + ")";
}

}  // namespace

std::string window_failure_sentence(WindowFailure failure, std::string_view system_text) {
    switch (failure) {
    case WindowFailure::NoDesktop:
        return "Vantrell could not open a window: no desktop to show it on was found" + detail(system_text) + ". " +
               std::string(NO_WINDOW_ADVICE);
    case WindowFailure::NoOpenGl3:
        return "Vantrell needs OpenGL 3.0, which the graphics driver does not provide" + detail(system_text) + ". " +
               std::string(DRIVER_ADVICE);
    case WindowFailure::CreateFailed:
        return "Vantrell could not create its window with OpenGL 3.0" + detail(system_text) + ". " +
               std::string(DRIVER_ADVICE);
    case WindowFailure::DrawFailed:
        return "Vantrell could not draw in its window with OpenGL 3.0" + detail(system_text) + ". " +
               std::string(DRIVER_ADVICE);
    }
    // Reached only by a value outside the enumerators, as every case returns; it offers no advice
    // because the cause is unknown.
    return "Vantrell could not open its window" + detail(system_text) + ".";
}

// Unlike the sentences above, this keeps the system's text unchanged, including any closing full
// stop.
std::string window_system_error_line(std::string_view system_text) { return "GLFW error: " + std::string(system_text); }

}  // namespace vantrell
