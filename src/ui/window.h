#pragma once
// The windowed mode: one native window (GLFW + OpenGL 3, Dear ImGui) driving the frame cycle.

namespace vantrell::ui {

// Opens the window, creates the application state once the window exists, and runs frames until
// the window is closed. Returns the process exit status: 0 after a normal close, non-zero when
// the window or its OpenGL context cannot be created.
int run_window();

}  // namespace vantrell::ui
