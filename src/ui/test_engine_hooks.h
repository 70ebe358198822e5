#pragma once
// Dear ImGui is compiled with its test-engine hooks so tests can find widgets by label. The
// program itself installs no observer, and then the hooks cost nothing.

#include <imgui.h>
#include <imgui_internal.h>

namespace vantrell::ui {

struct ItemObserver {
    virtual ~ItemObserver() = default;
    virtual void item_added(ImGuiContext& ctx, const ImRect& bb, ImGuiID id) = 0;
    virtual void item_info(ImGuiContext& ctx, ImGuiID id, const char* label, ImGuiItemStatusFlags flags) = 0;
};

// Installs an observer for a context (nullptr removes it) and turns the hooks on or off.
void set_item_observer(ImGuiContext* ctx, ItemObserver* observer);

}  // namespace vantrell::ui
