#pragma once
// The program's look: the palette shared by every panel and the dark theme applied at start-up.

#include <imgui.h>

namespace vantrell::ui {

constexpr ImU32 rgb(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

inline constexpr ImU32 COLOR_TEXT = rgb(223, 227, 234);
inline constexpr ImU32 COLOR_STRONG_TEXT = rgb(255, 255, 255);
inline constexpr ImU32 COLOR_MUTED = rgb(139, 146, 160);
inline constexpr ImU32 COLOR_ACCENT = rgb(139, 124, 240);
inline constexpr ImU32 COLOR_WARNING = rgb(232, 146, 146);
inline constexpr ImU32 COLOR_NOTICE = rgb(217, 180, 106);
inline constexpr ImU32 COLOR_CARD_BORDER = rgb(45, 50, 65);
inline constexpr ImU32 COLOR_CARD_FILL = rgb(30, 32, 42);
inline constexpr ImU32 COLOR_PREVIEW_FILL = rgb(23, 34, 50);
inline constexpr ImU32 COLOR_INSTALLED = rgb(123, 214, 154);
inline constexpr ImU32 COLOR_TONE_WARNING_FILL = rgb(64, 54, 28);
inline constexpr ImU32 COLOR_TONE_READY_FILL = rgb(23, 50, 38);
inline constexpr ImU32 COLOR_TONE_MISSING_FILL = rgb(68, 34, 36);

inline constexpr ImU32 COLOR_WINDOW_FILL = rgb(20, 21, 28);
inline constexpr ImU32 COLOR_FAINT_BG = rgb(30, 32, 42);
inline constexpr ImU32 COLOR_EXTREME_BG = rgb(14, 15, 21);
inline constexpr ImU32 COLOR_SELECTION_FILL = rgb(139, 124, 240, 96);
inline constexpr ImU32 COLOR_SELECTION_STROKE = rgb(139, 124, 240);

inline constexpr ImU32 COLOR_SCROLL_GRAB = rgb(112, 118, 134);

inline constexpr float CORNER_RADIUS = 7.0f;
// The opacity of disabled widgets.
inline constexpr float DISABLED_ALPHA = 0.4f;

// How a widget looks in one interaction state: buttons, check boxes, combo buttons and
// collapsible sections are drawn with it; text fields take its outline and text colour.
struct WidgetLook {
    ImU32 fill;
    ImU32 outline;
    ImU32 foreground;
};

enum class WidgetState { NonInteractive, Inactive, Hovered, Active, Open };

WidgetLook widget_look(WidgetState state);

// ImGui's dark style with the program's colours, spacing and corner radius, in unscaled points.
void apply_theme(ImGuiStyle& style, float corner_radius);

// Frame padding that makes a frame at least the minimum widget height for a given font size.
ImVec2 frame_padding_for(float font_size);

inline constexpr float MIN_WIDGET_HEIGHT = 30.0f;
inline constexpr float BODY_SIZE = 14.5f;
inline constexpr float HEADING_SIZE = 21.0f;
inline constexpr float SECTION_TITLE_SIZE = 15.5f;
inline constexpr float SUMMARY_SIZE = 15.0f;
inline constexpr float NOTE_SIZE = 12.5f;
inline constexpr float MONO_SIZE = 13.0f;

}  // namespace vantrell::ui
