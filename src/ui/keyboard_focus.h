#pragma once
// The keyboard on the page's own widgets. Dear ImGui 1.86 tabs only between text fields, and from
// a focused button Tab jumps back to the first field; so every focusable widget registers here in
// drawing order, and Tab and Shift+Tab move along that order (within the innermost popup while one
// is open, else on the page), scrolling the item into view and outlining it. Enter presses the
// focused item as Space does; Escape closes the innermost popup, else the open editor.

#include <imgui.h>
#include <imgui_internal.h>

namespace vantrell::ui {

// Around the page's frame: the first reads Tab and Escape, the second keeps this frame's order
// for the next Tab.
void begin_keyboard_frame();
void end_keyboard_frame();

// Just before a focusable item is added: gives it the focus when Tab or a request moved it there.
void before_focusable(ImGuiID id);
// Just after: the item joins this frame's order, unless it is disabled.
void after_focusable(ImGuiID id);

// The item takes the focus, with its outline, when it is next drawn (within two frames).
void request_focus(ImGuiID id);

// True when Enter (or the keypad's) pressed the focused item in this frame.
bool pressed_by_enter(ImGuiID id);

// True while the focus outline shows, that is while the keyboard is in use.
bool keyboard_focus_shown();

// The focused item of the last frame, as ImGui knows it.
ImGuiID focused_item();

// Whether this frame's Escape is the page's: no popup or dialog was open and no field is typed in.
bool page_escape();

// The focus outline around an item that has the keyboard focus, outside its edges (`inside`: on
// them, for items that touch their neighbours), in ImGui's navigation highlight colour.
void draw_focus_outline(const ImRect& bb, ImGuiID id, bool inside = false);

}  // namespace vantrell::ui
