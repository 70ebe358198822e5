#pragma once
// The windowed mode: one native window (GLFW + OpenGL 3, Dear ImGui) driving the frame cycle.
// The ui module owns drawing and turning input into UiActions. Must not: touch files or the
// game inside a frame (actions go to src/app, whose jobs run off the frame), or make the
// player's sentences about what happened (src/app's sentences_* do).

namespace vantrell::ui {

// Opens the window, creates the application state once the window exists, and runs frames until
// the window is closed. Returns the process exit status: 0 after a normal close, non-zero when
// the window or its OpenGL context cannot be created.
int run_window();

}  // namespace vantrell::ui
