/*
 * Passes Dear ImGui's test-engine callbacks, and this program's own reports of the text, cards and
 * outlines it draws, to one observer. set_item_observer stores the pointer and switches the hooks
 * of one context; the report functions then check both before they forward anything.
 */
#include "ui/test_engine_hooks.h"

#include <string>

namespace vantrell::ui {
namespace {
ItemObserver* g_observer = nullptr;  // one observer per process: tests drive one context at a time

// Checks the current context's flag as well as the pointer, so drawing in a context whose hooks
// are off reports nothing.
bool observing() { return g_observer && GImGui && GImGui->TestEngineHookItems; }
}  // namespace

void set_item_observer(ImGuiContext* ctx, ItemObserver* observer) {
    g_observer = observer;
    // With a null context the observer still changes, but no context's flag does.
    if (ctx) ctx->TestEngineHookItems = observer != nullptr;
}

void report_text(const ImRect& rect, std::string_view text, ImU32 colour, const ImFont* font) {
    if (observing()) g_observer->text_shown(*GImGui, rect, text, colour, font);
}

void report_card(const ImRect& rect, ImU32 fill) {
    if (observing()) g_observer->card_shown(*GImGui, rect, fill);
}

void report_outline(const ImRect& rect, ImGuiID id) {
    if (observing()) g_observer->outline_shown(*GImGui, rect, id);
}

void report_item_label(ImGuiID id, std::string_view label, ImGuiItemStatusFlags status) {
    if (observing()) {
        // A string_view need not end in a null character, which the observer's C string needs; the
        // copy lasts only for the call.
        const std::string text(label);
        g_observer->item_info(*GImGui, id, text.c_str(), GImGui->LastItemData.StatusFlags | status);
    }
}

}  // namespace vantrell::ui

// ImGui calls this only for contexts whose hook flag is set, so the pointer is all that is
// checked.
void ImGuiTestEngineHook_ItemAdd(ImGuiContext* ctx, const ImRect& bb, ImGuiID id) {
    if (vantrell::ui::g_observer) vantrell::ui::g_observer->item_added(*ctx, bb, id);
}

void ImGuiTestEngineHook_ItemInfo(ImGuiContext* ctx, ImGuiID id, const char* label, ImGuiItemStatusFlags flags) {
    if (vantrell::ui::g_observer) vantrell::ui::g_observer->item_info(*ctx, id, label, flags);
}

void ImGuiTestEngineHook_Log(ImGuiContext*, const char*, ...) {}

const char* ImGuiTestEngine_FindItemDebugLabel(ImGuiContext*, ImGuiID) { return nullptr; }
