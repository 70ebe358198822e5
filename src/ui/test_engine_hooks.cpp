#include "ui/test_engine_hooks.h"

namespace vantrell::ui {
namespace {
ItemObserver* g_observer = nullptr;  // one observer per process: tests drive one context at a time
}

void set_item_observer(ImGuiContext* ctx, ItemObserver* observer) {
    g_observer = observer;
    if (ctx) ctx->TestEngineHookItems = observer != nullptr;
}

}  // namespace vantrell::ui

void ImGuiTestEngineHook_ItemAdd(ImGuiContext* ctx, const ImRect& bb, ImGuiID id) {
    if (vantrell::ui::g_observer) vantrell::ui::g_observer->item_added(*ctx, bb, id);
}

void ImGuiTestEngineHook_ItemInfo(ImGuiContext* ctx, ImGuiID id, const char* label, ImGuiItemStatusFlags flags) {
    if (vantrell::ui::g_observer) vantrell::ui::g_observer->item_info(*ctx, id, label, flags);
}

void ImGuiTestEngineHook_Log(ImGuiContext*, const char*, ...) {}

const char* ImGuiTestEngine_FindItemDebugLabel(ImGuiContext*, ImGuiID) { return nullptr; }
