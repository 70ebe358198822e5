/*
 * Turns the failed start-up step into a reason; GLFW's error code counts only for window creation.
 */
#include "ui/window_failure.h"

#include <GLFW/glfw3.h>

namespace vantrell::ui {

WindowFailure window_failure(WindowStep step, int glfw_error) {
    switch (step) {
    case WindowStep::StartWindowSystem: return WindowFailure::NoDesktop;
    case WindowStep::CreateWindow:
        // Any other code, including 0 for none reported, falls through to CreateFailed.
        if (glfw_error == GLFW_VERSION_UNAVAILABLE || glfw_error == GLFW_API_UNAVAILABLE) {
            return WindowFailure::NoOpenGl3;
        }
        return WindowFailure::CreateFailed;
    case WindowStep::StartDrawing: return WindowFailure::DrawFailed;
    }
    // Reached only by a value outside the enumerators, as each case returns.
    return WindowFailure::CreateFailed;
}

}  // namespace vantrell::ui
