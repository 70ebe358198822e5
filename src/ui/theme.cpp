/*
 * Turns the palette into a Dear ImGui style. widget_look gives the colours of a widget in each
 * state, and apply_theme spreads them over ImGui's colour slots together with fixed paddings,
 * borders and roundings. frame_padding_for supplies the frame padding for the body text size. No
 * display scale is applied here.
 */
#include "ui/theme.h"

#include <algorithm>

namespace vantrell::ui {
namespace {

// ImGui's style holds colours as floats from 0 to 1, so a channel of 255 becomes 1.0.
ImVec4 vec(ImU32 c) { return ImGui::ColorConvertU32ToFloat4(c); }

}  // namespace

WidgetLook widget_look(WidgetState state) {
    switch (state) {
    case WidgetState::NonInteractive: return {rgb(30, 32, 42), rgb(45, 50, 65), rgb(223, 227, 234)};
    case WidgetState::Inactive: return {rgb(40, 44, 56), rgb(45, 50, 65), rgb(223, 227, 234)};
    case WidgetState::Hovered: return {rgb(50, 55, 70), rgb(107, 95, 192), rgb(255, 255, 255)};
    case WidgetState::Active: return {rgb(59, 65, 83), rgb(139, 124, 240), rgb(255, 255, 255)};
    // Repeats Hovered's first colour and Inactive's other two as literals; a change to either of
    // those does not carry over.
    case WidgetState::Open: return {rgb(50, 55, 70), rgb(45, 50, 65), rgb(223, 227, 234)};
    }
    // Reached only by a value outside the enumerators, which gets the Inactive look.
    return {rgb(40, 44, 56), rgb(45, 50, 65), rgb(223, 227, 234)};
}

// A frame is as high as its text plus twice the vertical padding. With a minimum of 30, size 14
// gives (30 - 14) / 2 = 8 and a height of exactly 30; size 20 would give 5, so the floor of 7
// applies and the frame is 34 high. The two meet at size 16.
ImVec2 frame_padding_for(float font_size) {
    // Buttons pad 14 x 7; the vertical padding grows so that no frame is lower than 30.
    return ImVec2(14.0f, std::max(7.0f, (MIN_WIDGET_HEIGHT - font_size) * 0.5f));
}

void apply_theme(ImGuiStyle& style, float corner_radius) {
    // Starts again from ImGui's defaults, which drops whatever the caller had set or scaled in
    // this style: such changes have to come after this call.
    style = ImGuiStyle();
    // Colours not assigned below, such as those of tabs and plots, keep ImGui's dark values.
    ImGui::StyleColorsDark(&style);

    style.ItemSpacing = ImVec2(10.0f, 8.0f);
    // Fits the body size only; a frame with text of another size needs its own frame_padding_for
    // value to keep the minimum height.
    style.FramePadding = frame_padding_for(BODY_SIZE);
    style.WindowRounding = 10.0f;
    style.PopupRounding = 10.0f;
    // The caller's radius rounds frames, grabs, child areas and scrollbars, while windows and
    // popups stay at 10.
    style.FrameRounding = corner_radius;
    style.GrabRounding = corner_radius;
    style.ChildRounding = corner_radius;
    style.ScrollbarRounding = corner_radius;
    style.FrameBorderSize = 1.0f;
    style.PopupBorderSize = 1.0f;
    style.WindowBorderSize = 1.0f;
    // ImGui's 0.6 left a disabled accent button looking pressable.
    style.DisabledAlpha = DISABLED_ALPHA;

    const WidgetLook inactive = widget_look(WidgetState::Inactive);
    const WidgetLook hovered = widget_look(WidgetState::Hovered);
    const WidgetLook active = widget_look(WidgetState::Active);
    const WidgetLook open = widget_look(WidgetState::Open);

    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = vec(COLOR_TEXT);
    c[ImGuiCol_WindowBg] = vec(COLOR_WINDOW_FILL);
    // Fully transparent, so a child area shows the window's fill behind it.
    c[ImGuiCol_ChildBg] = vec(rgb(0, 0, 0, 0));
    c[ImGuiCol_PopupBg] = vec(COLOR_WINDOW_FILL);
    c[ImGuiCol_Border] = vec(inactive.outline);
    c[ImGuiCol_BorderShadow] = vec(rgb(0, 0, 0, 0));
    // ImGui draws only the text fields with its frame colours: their interior keeps the extreme
    // background in every state (text_field sets the outline and the text by state).
    c[ImGuiCol_FrameBg] = vec(COLOR_EXTREME_BG);
    c[ImGuiCol_FrameBgHovered] = vec(COLOR_EXTREME_BG);
    c[ImGuiCol_FrameBgActive] = vec(COLOR_EXTREME_BG);
    c[ImGuiCol_Button] = vec(inactive.fill);
    c[ImGuiCol_ButtonHovered] = vec(hovered.fill);
    c[ImGuiCol_ButtonActive] = vec(active.fill);
    c[ImGuiCol_Header] = vec(COLOR_SELECTION_FILL);
    c[ImGuiCol_HeaderHovered] = vec(hovered.fill);
    c[ImGuiCol_HeaderActive] = vec(active.fill);
    c[ImGuiCol_CheckMark] = vec(inactive.foreground);
    c[ImGuiCol_SliderGrab] = vec(COLOR_SELECTION_STROKE);
    c[ImGuiCol_SliderGrabActive] = vec(active.outline);
    c[ImGuiCol_Separator] = vec(inactive.outline);
    c[ImGuiCol_SeparatorHovered] = vec(hovered.outline);
    c[ImGuiCol_SeparatorActive] = vec(active.outline);
    c[ImGuiCol_ScrollbarBg] = vec(rgb(0, 0, 0, 0));
    // The page almost always scrolls: the grab stands out from the page (over 3 : 1) at rest too.
    c[ImGuiCol_ScrollbarGrab] = vec(COLOR_SCROLL_GRAB);
    c[ImGuiCol_ScrollbarGrabHovered] = vec(COLOR_MUTED);
    c[ImGuiCol_ScrollbarGrabActive] = vec(COLOR_ACCENT);
    c[ImGuiCol_TitleBg] = vec(COLOR_FAINT_BG);
    // The focused window's title bar is the one place here that uses the Open look.
    c[ImGuiCol_TitleBgActive] = vec(open.fill);
    c[ImGuiCol_TitleBgCollapsed] = vec(COLOR_FAINT_BG);
    c[ImGuiCol_TableRowBgAlt] = vec(COLOR_FAINT_BG);
    c[ImGuiCol_TextSelectedBg] = vec(COLOR_SELECTION_FILL);
    c[ImGuiCol_NavHighlight] = vec(COLOR_ACCENT);
    c[ImGuiCol_ResizeGrip] = vec(inactive.fill);
    c[ImGuiCol_ResizeGripHovered] = vec(hovered.fill);
    c[ImGuiCol_ResizeGripActive] = vec(active.fill);
}

}  // namespace vantrell::ui
