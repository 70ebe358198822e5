#pragma once
// Building blocks shared by every panel: text roles, cards, buttons, gaps and rows. Sizes are
// in points; the helpers scale them to pixels.

#include "ui/theme.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>
#include <vector>

namespace vantrell::ui {

// An empty vertical gap on top of the usual spacing between items.
void space(float points);

// Text roles.
void body_label(std::string_view text);
void muted_label(std::string_view text);
void heading_label(std::string_view text);
void section_title(std::string_view text);
void strong_label(std::string_view text, bool wrap = false);
void summary_label(std::string_view text);
void note(std::string_view text, ImU32 colour);  // wraps at the column's width
void mono_label(std::string_view text, ImU32 colour);
void colored_label(std::string_view text, ImFont* font, ImU32 colour, bool wrap = false);

ImVec2 text_size(std::string_view text, ImFont* font);

// The lines of a paragraph wrapped at `width`, without the blanks at the breaks: it breaks at
// blanks and newlines only, never inside a word such as gbfrelink.utility.manager or
// granblue_fantasy_relink.exe, unless the word alone is wider than a line.
std::vector<std::string_view> wrapped_lines(ImFont* font, std::string_view text, float width);

// A label followed by a text that continues on further lines from the left edge when it is too
// long for the rest of the line.
void wrapped_pair(std::string_view first, ImFont* first_font, ImU32 first_colour, std::string_view second,
                  ImFont* second_font, ImU32 second_colour);

enum class ButtonKind { Plain, Strong, Accent };

// Size a button needs for its text, at least the minimum size (points) and the minimum height.
ImVec2 button_size(std::string_view text, ButtonKind kind, ImVec2 min_points = ImVec2(0, 0));
// True when clicked; a disabled button is drawn dimmed and never clicks.
bool button(std::string_view text, ButtonKind kind, ImVec2 min_points = ImVec2(0, 0), bool enabled = true);

// A check box with its label in a font and colour, in a row of the minimum widget height.
// True when toggled.
bool checkbox(std::string_view label, bool& value, ImFont* font, ImU32 colour);

// One entry of a list to choose from, as wide as the list; the chosen one is drawn selected.
// True when clicked.
bool list_entry(std::string_view label, bool selected);

// A text in the accent colour, underlined, that acts as a button (the "Undo" after "Remove").
// True when clicked.
bool link_button(std::string_view text, ImFont* font);

// A one-line text field; `label` is its identifier ("##name"), the width comes from
// SetNextItemWidth. True when the text changed (or as the flags say).
bool text_field(const char* label, std::string& text, const char* hint = nullptr, ImGuiInputTextFlags flags = 0);

// The header of a section that opens and closes with a click, as wide as the column, closed at
// first. True while open; the section's contents follow it.
bool collapsible_section(std::string_view title);

// Adds a clickable item that Tab reaches (keyboard_focus.h); true when it is in view.
bool add_focusable(const ImRect& bb, ImGuiID id);
// ImGui's button behaviour, pressed by Enter too when the item has the keyboard focus.
bool press_behavior(const ImRect& bb, ImGuiID id, bool* hovered, bool* held);

// The look of a clickable item in this frame: pressed or focused by keyboard is active, a
// disabled item is non-interactive.
WidgetState interaction_state(ImGuiID id, bool hovered, bool held);

// A widget's fill and its outline inside the edge, with the theme's corner radius. The colours
// take the style's alpha, so a disabled widget comes out dimmed.
void draw_widget_frame(ImDrawList* draw, const ImRect& bb, const WidgetLook& look);

// A framed box around a group of items, as wide as the column.
class Card {
public:
    Card(ImU32 fill, float margin_points, float radius_points);
    ~Card();
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

private:
    ImVec2 start_;
    float right_;
    float margin_;
    float radius_;
    ImU32 fill_;
    float saved_content_max_x_;
    float saved_work_max_x_;
};

// The card of the requirements panel, the mode switch, the preview and the sigils-only switch.
struct CardFrame : Card {
    explicit CardFrame(ImU32 fill) : Card(fill, 10.0f, 8.0f) {}
};
// The card of each pick, each gacha group and the trait filter.
struct ItemCardFrame : Card {
    ItemCardFrame();
};

// Items laid out left to right, each centred vertically in a row at least as tall as the
// minimum widget height.
class Row {
public:
    explicit Row(float height_pixels);
    // Moves the cursor to where the next item of this size goes.
    void next(ImVec2 item_size);
    // Right-to-left placement from the row's right edge.
    void next_from_right(ImVec2 item_size);
    void gap(float points);
    void end();
    float height() const { return height_; }

private:
    ImVec2 origin_;
    float height_;
    float x_;
    float right_x_;
};

// Narrows the usable width of the current window on the right, for margins of a frame.
void narrow_content(float pixels);

// The right edge of the column at the cursor.
float content_right();

// Wraps the texts that follow at a screen x (pop with ImGui::PopTextWrapPos).
void push_text_wrap_at(float screen_x);

// The dialogs: modal, in the middle of the window, as wide as fits up to 420 points. Enter
// answers with the default button, Escape with the last.
bool begin_dialog(const char* id);
enum class Answer { None, Yes, No };
// The dialog's two buttons, the default answer's accented; Enter gives the default, Escape No. A
// question whose Yes destroys something makes No the default.
Answer answer_row(std::string_view yes, std::string_view no, bool yes_enabled = true, Answer by_default = Answer::Yes);
// Enter (either one) or Escape pressed this frame.
bool confirm_key();
bool cancel_key();

}  // namespace vantrell::ui
