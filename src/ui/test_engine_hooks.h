#pragma once
// Dear ImGui is compiled with its test-engine hooks so tests can find widgets by label. The
// program itself installs no observer, and then the hooks cost nothing.

#include <imgui.h>
#include <imgui_internal.h>

#include <string_view>

namespace vantrell::ui {

struct ItemObserver {
    virtual ~ItemObserver() = default;
    virtual void item_added(ImGuiContext& ctx, const ImRect& bb, ImGuiID id) = 0;
    virtual void item_info(ImGuiContext& ctx, ImGuiID id, const char* label, ImGuiItemStatusFlags flags) = 0;
    // ImGui reports only interactive items; the texts and cards this program draws itself are
    // reported here, with the font they use and their colour or fill.
    virtual void text_shown(ImGuiContext&, const ImRect&, std::string_view, ImU32 /*colour*/, const ImFont*) {}
    virtual void card_shown(ImGuiContext&, const ImRect&, ImU32 /*fill*/) {}
    // The keyboard focus outline drawn around an item.
    virtual void outline_shown(ImGuiContext&, const ImRect&, ImGuiID) {}
};

// Installs an observer for a context (nullptr removes it) and turns the hooks on or off.
void set_item_observer(ImGuiContext* ctx, ItemObserver* observer);

// Called by the drawing code; do nothing unless an observer is installed.
void report_text(const ImRect& rect, std::string_view text, ImU32 colour, const ImFont* font);
void report_card(const ImRect& rect, ImU32 fill);
void report_outline(const ImRect& rect, ImGuiID id);
// For items this program draws itself: their label and status (checked, open) on top of what
// ImGui knows of the last item.
void report_item_label(ImGuiID id, std::string_view label, ImGuiItemStatusFlags status = 0);

}  // namespace vantrell::ui
