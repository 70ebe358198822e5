#pragma once
// Why the window cannot open: which step failed, told apart by GLFW's error code.

#include "app/words.h"

namespace vantrell::ui {

enum class WindowStep {
    StartWindowSystem,  // glfwInit
    CreateWindow,       // the window and its OpenGL 3 context
    StartDrawing,       // Dear ImGui's GLFW and OpenGL 3 backends
};

// From the step and GLFW's last error code (0 when it reported none).
WindowFailure window_failure(WindowStep step, int glfw_error);

}  // namespace vantrell::ui
