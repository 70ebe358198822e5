#pragma once
// What the player reads when the window cannot open: which step failed and what is missing.

#include <string>
#include <string_view>

namespace vantrell::ui {

enum class WindowStep {
    StartWindowSystem,  // glfwInit
    CreateWindow,       // the window and its OpenGL 3 context
    StartDrawing,       // Dear ImGui's GLFW and OpenGL 3 backends
};

// From the step and GLFW's last error (its code and text; 0 and empty when it reported none).
std::string window_failure_message(WindowStep step, int glfw_error, std::string_view glfw_text);

}  // namespace vantrell::ui
