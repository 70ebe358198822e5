#pragma once
// One frame of the window: logo texture on the first frame, the column inside a panel that
// fills the window, then the action the column recorded.

#include "app/app_state.h"
#include "ui/ui_resources.h"

#include <cstdint>
#include <functional>

namespace vantrell::ui {

// Creates a texture from non-premultiplied RGBA bytes and returns its handle.
using TextureRegistrar = std::function<std::uintptr_t(const std::uint8_t* rgba, int width, int height)>;

// Sets up the look of the current ImGui context (fonts already in its atlas) and creates the
// application state. Called once, after the window and its OpenGL context exist.
AppState make_app(UiResources& resources, const FontSet& fonts, float scale);

// The column in a panel filling the display, scrolling vertically; between NewFrame and Render.
void draw_page(AppState& state, UiAction& action);

// One frame between NewFrame and Render. Returns the action that was carried out.
UiAction update(AppState& state, const TextureRegistrar& register_texture);

}  // namespace vantrell::ui
