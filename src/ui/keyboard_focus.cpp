/*
 * Keeps its own Tab order in UiResources, beside ImGui's navigation. While a frame is drawn,
 * after_focusable fills focus_stops_drawing; end_keyboard_frame swaps it into focus_stops, so Tab
 * is answered from the previous frame's order. The target gets the focus in two steps:
 * request_focus stores its id, and before_focusable hands the focus over when that item is drawn.
 */
#include "ui/keyboard_focus.h"

#include "ui/test_engine_hooks.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"

#include <algorithm>

namespace vantrell::ui {
namespace {

// Covers a request made after its item was drawn: that frame's end counts 2 down to 1, and the
// item can still take the focus in the next frame. If it is not drawn then, the count reaches 0
// and the request is dropped.
constexpr int FOCUS_REQUEST_FRAMES = 2;

// A key the backend has not mapped has a negative index and counts as not pressed.
bool key_pressed(ImGuiKey key, bool repeat = false) {
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, repeat);
}

// The stops Tab moves between now: those of the innermost popup while one is open, else the page's.
std::vector<ImGuiID> current_ring(const UiResources& res) {
    ImGuiContext& g = *GImGui;
    ImGuiID popup_root = 0;
    // A popup that was opened but not yet begun has no window; until then the page's stops are
    // used.
    if (!g.OpenPopupStack.empty() && g.OpenPopupStack.back().Window) {
        popup_root = g.OpenPopupStack.back().Window->RootWindow->ID;
    }
    std::vector<ImGuiID> ring;
    for (const UiResources::FocusStop& stop : res.focus_stops) {
        if (popup_root != 0 ? stop.root == popup_root : !stop.in_popup) ring.push_back(stop.id);
    }
    return ring;
}

void move_focus_by_tab(UiResources& res) {
    ImGuiContext& g = *GImGui;
    // ImGui's own tabbing request would take the focus to a text field; this one replaces it.
    if (g.NavMoveSubmitted && (g.NavMoveFlags & ImGuiNavMoveFlags_Tabbing)) ImGui::NavMoveRequestCancel();
    const std::vector<ImGuiID> ring = current_ring(res);
    if (ring.empty()) return;
    const bool back = g.IO.KeyShift;
    const auto at = std::find(ring.begin(), ring.end(), g.NavId);
    std::size_t next = 0;
    if (at == ring.end()) {
        // The focus is on none of the stops: Tab starts at the first, Shift+Tab at the last.
        next = back ? ring.size() - 1 : 0;
    } else {
        const auto position = static_cast<std::size_t>(at - ring.begin());
        // Wraps at both ends. With 4 stops, Shift+Tab at 0 gives (0 + 4 - 1) % 4 = 3; adding the
        // size first keeps the unsigned value from passing below zero.
        next = back ? (position + ring.size() - 1) % ring.size() : (position + 1) % ring.size();
    }
    request_focus(ring[next]);
}

}  // namespace

void begin_keyboard_frame() {
    UiResources& res = resources();
    ImGuiContext& g = *GImGui;
    // ImGui may already have closed a popup on this same Escape when the frame began, so the
    // answer comes from what was open at the last frame's end.
    res.page_escape = key_pressed(ImGuiKey_Escape) && !res.popup_was_open && g.ActiveId == 0;
    if (key_pressed(ImGuiKey_Tab, true) && !g.IO.KeyCtrl && !g.IO.KeyAlt) move_focus_by_tab(res);
    // After the swap this list still holds an older frame's order.
    res.focus_stops_drawing.clear();
}

void end_keyboard_frame() {
    UiResources& res = resources();
    res.focus_stops.swap(res.focus_stops_drawing);
    res.popup_was_open = !GImGui->OpenPopupStack.empty();
    if (res.focus_request != 0 && --res.focus_request_frames <= 0) res.focus_request = 0;
}

void before_focusable(ImGuiID id) {
    UiResources& res = resources();
    // Zero also means that no request is pending, so without the first test an item with id 0
    // would match and take the focus.
    if (id == 0 || res.focus_request != id) return;
    res.focus_request = 0;
    ImGui::SetKeyboardFocusHere();
}

void after_focusable(ImGuiID id) {
    ImGuiContext& g = *GImGui;
    // Reads the flags in force now, so the call must come before the item's disabled scope is
    // closed.
    if (id == 0 || (g.CurrentItemFlags & ImGuiItemFlags_Disabled)) return;
    ImGuiWindow* window = g.CurrentWindow;
    const bool in_popup = (window->RootWindow->Flags & ImGuiWindowFlags_Popup) != 0;
    resources().focus_stops_drawing.push_back({id, in_popup, window->RootWindow->ID});
}

void request_focus(ImGuiID id) {
    UiResources& res = resources();
    res.focus_request = id;
    res.focus_request_frames = FOCUS_REQUEST_FRAMES;
}

bool pressed_by_enter(ImGuiID id) {
    ImGuiContext& g = *GImGui;
    if (id == 0 || g.NavId != id || g.NavDisableHighlight) return false;
    if (g.NavActivateInputId == id) return true;  // Enter, as ImGui maps it
    // ActiveId must be 0, so that the keypad's Enter does not press while a field is being typed
    // in.
    return g.ActiveId == 0 && key_pressed(ImGuiKey_KeyPadEnter);
}

bool keyboard_focus_shown() { return GImGui->NavId != 0 && !GImGui->NavDisableHighlight; }

ImGuiID focused_item() { return GImGui->NavId; }

bool page_escape() { return resources().page_escape; }

void draw_focus_outline(const ImRect& bb, ImGuiID id, bool inside) {
    ImGuiContext& g = *GImGui;
    if (id == 0 || g.NavId != id || g.NavDisableHighlight) return;
    ImGuiWindow* window = g.CurrentWindow;
    const float thickness = px(2.0f);
    // Around the part of the item in view, as ImGui's own highlight.
    ImRect outline = bb;
    outline.ClipWith(window->ClipRect);
    // Clipping an item that is scrolled out of view can turn the rectangle inside out; nothing is
    // drawn then.
    if (outline.GetWidth() <= 0.0f || outline.GetHeight() <= 0.0f) return;
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_NavHighlight);
    if (inside) {
        // The stroke is centred on the rectangle, so half its thickness inwards keeps it within
        // the item.
        outline.Expand(-thickness * 0.5f);
        window->DrawList->AddRect(outline.Min, outline.Max, colour, px(CORNER_RADIUS), 0, thickness);
        report_outline(outline, id);
        return;
    }
    const float distance = px(3.0f);
    // At a scale of 1 this moves the line's centre out by 3 + 1 = 4, leaving a gap of about 3
    // beside the item.
    outline.Expand(distance + thickness * 0.5f);
    // The outline may reach past the window's clipping, into the margin around the column.
    window->DrawList->PushClipRect(ImVec2(outline.Min.x - thickness, outline.Min.y - thickness),
                                   ImVec2(outline.Max.x + thickness, outline.Max.y + thickness), false);
    window->DrawList->AddRect(outline.Min, outline.Max, colour, px(CORNER_RADIUS) + distance, 0, thickness);
    window->DrawList->PopClipRect();
    report_outline(outline, id);
}

}  // namespace vantrell::ui
