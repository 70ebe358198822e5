#pragma once
// The window's cycle: a frame draws the column and records what the player asked for; between
// frames, on the UI thread, that request is carried out (the file dialog, the quick actions) or
// handed to the job runner, and finished jobs come back into the state.

#include "app/state.h"
#include "ui/ui_resources.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace vantrell::ui {

// Creates a texture from non-premultiplied RGBA bytes and returns its handle.
using TextureRegistrar = std::function<std::uintptr_t(const std::uint8_t* rgba, int width, int height)>;

// The column in a panel filling the display, scrolling vertically; between NewFrame and Render.
void draw_page(AppState& state, UiAction& action);

// One frame between NewFrame and Render: the logo texture on the first one, then the page.
// Returns what the frame recorded; nothing of it has run yet.
UiAction update(AppState& state, const TextureRegistrar& register_texture);

// After the frame: a "Browse" opens the file dialog and its choice is saved, "Copy code" and
// "Paste code" write and read the clipboard; then the action is carried out or started as a job
// (app_state.h). Returns the action that was carried out.
UiAction after_frame(AppState& state, UiResources& resources, const UiAction& recorded);

// Before a frame: takes the jobs that have ended into the state. True when there was one.
bool collect_finished_work(AppState& state);

}  // namespace vantrell::ui
