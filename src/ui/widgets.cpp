/*
 * Draws the page's widgets over ImGui's internals, in pixels scaled from points by px. A clickable
 * widget drawn here measures its text, reserves its box with ItemSize, registers it through
 * add_focusable, reads presses through press_behavior and takes its colours from its state; its
 * label is reported even when the box was clipped. Text labels go through draw_text, whose line
 * breaks come from wrapped_lines. Row and Card place other widgets by moving the cursor or the
 * window's right edge, then submit one item for the whole area. Fonts and scale come from
 * resources(), so install_ui must have run for the current context.
 */
#include "ui/widgets.h"

#include "ui/keyboard_focus.h"
#include "ui/test_engine_hooks.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"

#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace vantrell::ui {
namespace {

// A newline is not blank here: wrapped_lines splits paragraphs on it first, and wrapped_pair tests
// for it separately.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Wrapped at the column's right edge, at the breaks wrapped_lines finds.
ImRect draw_text(std::string_view text, ImFont* font, ImU32 colour, bool wrap) {
    ImGui::PushFont(font);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    if (wrap) {
        // The 0.0f stands for the right edge of the window's work rectangle, which narrow_content
        // moves, so text inside a card wraps within the card's margin.
        const float width = ImGui::CalcWrapWidthForPos(ImGui::GetCursorScreenPos(), 0.0f);
        const std::vector<std::string_view> cut = wrapped_lines(font, text, width);
        std::string lines;
        for (std::size_t i = 0; i < cut.size(); ++i) {
            // The cut lines are joined again so that ImGui gets one text item, whose rectangle
            // covers the whole paragraph.
            if (i > 0) lines += '\n';
            lines += cut[i];
        }
        ImGui::PushTextWrapPos(-1.0f);  // the lines are cut already
        ImGui::TextUnformatted(lines.data(), lines.data() + lines.size());
        ImGui::PopTextWrapPos();
    } else {
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
    }
    ImGui::PopStyleColor();
    ImGui::PopFont();
    // The rectangle is that of the last item submitted, so nothing else may be submitted between
    // the text and this line.
    return ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

ImU32 lighten(ImU32 colour, float amount) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    c.x += (1.0f - c.x) * amount;
    c.y += (1.0f - c.y) * amount;
    c.z += (1.0f - c.z) * amount;
    return ImGui::ColorConvertFloat4ToU32(c);
}

// Scales each colour channel towards black and keeps the alpha. With 0.12 the accent (139, 124,
// 240) becomes about (122, 109, 211).
ImU32 darken(ImU32 colour, float amount) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    c.x *= 1.0f - amount;
    c.y *= 1.0f - amount;
    c.z *= 1.0f - amount;
    return ImGui::ColorConvertFloat4ToU32(c);
}

// Both button_size and button ask here, so a label is measured in the font it is drawn with and
// stays centred.
ImFont* button_font(ButtonKind kind) {
    const FontSet& f = resources().fonts;
    return kind == ButtonKind::Plain ? f.body : f.strong;
}

}  // namespace

// False means the box is clipped: callers then skip input and drawing, but their ItemSize has
// already kept the layout. Both focus hooks run either way, around the ItemAdd.
bool add_focusable(const ImRect& bb, ImGuiID id) {
    before_focusable(id);
    const bool shown = ImGui::ItemAdd(bb, id);
    after_focusable(id);
    return shown;
}

// Call it after add_focusable has accepted the same box and id. Enter is asked about only when
// ButtonBehavior reports no click, so one frame gives at most one press.
bool press_behavior(const ImRect& bb, ImGuiID id, bool* hovered, bool* held) {
    const bool clicked = ImGui::ButtonBehavior(bb, id, hovered, held);
    return clicked || pressed_by_enter(id);
}

void space(float points) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->DC.CursorPos.y += px(points);
    // No item is submitted, so no item spacing is added to the gap. Raising the maximum makes the
    // gap count in the content height even when nothing follows it.
    window->DC.CursorMaxPos.y = std::max(window->DC.CursorMaxPos.y, window->DC.CursorPos.y);
}

void colored_label(std::string_view text, ImFont* font, ImU32 colour, bool wrap) {
    // The text reported is the one passed in, without the newlines that wrapping inserts.
    report_text(draw_text(text, font, colour, wrap), text, colour, font);
}

void body_label(std::string_view text) { colored_label(text, resources().fonts.body, COLOR_TEXT, true); }
void muted_label(std::string_view text) { colored_label(text, resources().fonts.body, COLOR_MUTED, true); }
void heading_label(std::string_view text) { colored_label(text, resources().fonts.heading, COLOR_TEXT, true); }
void section_title(std::string_view text) { colored_label(text, resources().fonts.section, COLOR_ACCENT, true); }
void strong_label(std::string_view text, bool wrap) {
    colored_label(text, resources().fonts.strong, COLOR_STRONG_TEXT, wrap);
}
void summary_label(std::string_view text) { colored_label(text, resources().fonts.summary, COLOR_STRONG_TEXT, true); }
void note(std::string_view text, ImU32 colour) { colored_label(text, resources().fonts.note, colour, true); }
// Unwrapped: a long line runs on past the right edge instead of breaking.
void mono_label(std::string_view text, ImU32 colour) { colored_label(text, resources().fonts.mono, colour, false); }

// Cuts the text into lines no wider than the given pixels, except where a single character is
// wider. The lines are views into the text, which must outlive them. There is at least one line:
// an empty text gives one empty line, and "a\n\nb" gives "a", "" and "b".
std::vector<std::string_view> wrapped_lines(ImFont* font, std::string_view text, float width) {
    std::vector<std::string_view> lines;
    const char* const end = text.data() + text.size();
    const char* line = text.data();
    while (true) {
        const char* const paragraph_end = std::find(line, end, '\n');
        // An empty paragraph would not enter the loop below, so its blank line is added here.
        if (line == paragraph_end) lines.emplace_back(line, 0);
        while (line < paragraph_end) {
            const char* cut = font->CalcWordWrapPositionA(1.0f, line, paragraph_end, width);
            // ImGui also breaks right after a '.', ',', ';', '!', '?' or '"' inside a word; the
            // word goes whole to the next line instead, unless it starts this one.
            if (cut > line && cut < paragraph_end && !is_blank(*cut) && !is_blank(cut[-1])) {
                // Back to the start of the word that was broken. In "open file.txt" with a break
                // after the dot, this stops at the "f": the line becomes "open" and the next one
                // starts with "file.txt".
                const char* word = cut;
                while (word > line && !is_blank(word[-1])) --word;
                if (word > line) {
                    cut = word;
                } else {
                    // A word wider than the line: as much of it as fits.
                    font->CalcTextSizeA(font->FontSize, width, 0.0f, line, paragraph_end, &cut);
                }
            }
            if (cut <= line) {
                // Not even one character fits: it gets the line alone.
                unsigned int c = 0;
                // The step covers a whole UTF-8 character, so none is split between lines, and it
                // is at least one byte, so the loop moves on even when the decoder returns 0.
                cut = line + std::max(1, ImTextCharFromUtf8(&c, line, paragraph_end));
            }
            // Blanks around a break belong to neither line: those before it are trimmed here and
            // those after it are skipped below. Blanks that open a paragraph stay, since skipping
            // happens only after a cut.
            const char* last = cut;
            while (last > line && is_blank(last[-1])) --last;
            lines.emplace_back(line, static_cast<std::size_t>(last - line));
            line = cut;
            while (line < paragraph_end && is_blank(*line)) ++line;
        }
        // A text ending in a newline does not stop here: it goes round once more and gains a final
        // empty line.
        if (paragraph_end == end) break;
        line = paragraph_end + 1;
    }
    return lines;
}

// Size in pixels without wrapping; only newlines in the text add height.
ImVec2 text_size(std::string_view text, ImFont* font) {
    return font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
}

// Draws a label and, beside it, a text that wraps under both. The second text is drawn in one or
// two pieces but reported once, with the rectangle around them.
void wrapped_pair(std::string_view first, ImFont* first_font, ImU32 first_colour, std::string_view second,
                  ImFont* second_font, ImU32 second_colour) {
    colored_label(first, first_font, first_colour, false);
    ImGui::SameLine();
    // Measured after SameLine, so it is the width left beside the label, item spacing already
    // taken off.
    const float available = content_right() - ImGui::GetCursorScreenPos().x;
    const char* begin = second.data();
    const char* end = begin + second.size();
    const std::vector<std::string_view> lines = wrapped_lines(second_font, second, available);
    // Length of the first word; a text without any break gives npos, which is brought down to the
    // whole length.
    const std::size_t first_word = std::min(second.find_first_of(" \t\n"), second.size());
    // The lines are views into the second text, so the end of the first one also marks where the
    // rest of that text begins.
    const char* cut = lines.empty() ? end : lines.front().data() + lines.front().size();
    ImRect whole;
    if (lines.size() <= 1) {
        whole = draw_text(second, second_font, second_colour, false);
    } else if (lines.front().size() < first_word) {
        // Not even its first word fits beside the label: it starts on the next line.
        ImGui::NewLine();
        // Reached when the first line holds only part of the first word: if "abc" of "abcdef gh"
        // fits, 3 is less than 6. NewLine has taken back the SameLine, so the whole text wraps at
        // full width.
        whole = draw_text(second, second_font, second_colour, true);
    } else {
        // The first line continues after the label; the rest starts at the left edge, one text
        // line below, as a single wrapped paragraph.
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
        whole = draw_text(std::string_view(begin, static_cast<std::size_t>(cut - begin)), second_font, second_colour,
                          false);
        // The vertical spacing is applied when the first line is submitted, so the zero is needed
        // for that call alone; the rest gets the usual spacing after it.
        ImGui::PopStyleVar();
        while (cut < end && (is_blank(*cut) || *cut == '\n')) ++cut;
        // Nothing is left when only blanks or newlines followed the first line, as in "done\n",
        // which counts as two lines.
        if (cut < end) {
            const ImRect rest =
                draw_text(std::string_view(cut, static_cast<std::size_t>(end - cut)), second_font, second_colour, true);
            whole.Add(rest);
        }
    }
    report_text(whole, second, second_colour, second_font);
}

// Takes the minimum in points and returns pixels. At scale 1.5 a button is at least 45 pixels
// high, whatever minimum is asked for. Callers placing a button in a Row use this to know its size
// before it is drawn.
ImVec2 button_size(std::string_view text, ButtonKind kind, ImVec2 min_points) {
    const ImVec2 label = text_size(text, button_font(kind));
    const ImVec2 pad = ImGui::GetStyle().FramePadding;
    return ImVec2(std::max(label.x + 2.0f * pad.x, px(min_points.x)),
                  std::max({label.y + 2.0f * pad.y, px(min_points.y), px(MIN_WIDGET_HEIGHT)}));
}

// Reads the flags of the current item scope, so call it before EndDisabled. Disabled wins over the
// rest, and keyboard focus looks the same as a held button while ImGui shows its navigation
// highlight.
WidgetState interaction_state(ImGuiID id, bool hovered, bool held) {
    ImGuiContext& g = *GImGui;
    if (g.CurrentItemFlags & ImGuiItemFlags_Disabled) return WidgetState::NonInteractive;
    const bool focused = g.NavId == id && !g.NavDisableHighlight;
    if (held || focused) return WidgetState::Active;
    return hovered ? WidgetState::Hovered : WidgetState::Inactive;
}

void draw_widget_frame(ImDrawList* draw, const ImRect& bb, const WidgetLook& look) {
    const float radius = px(CORNER_RADIUS);
    // GetColorU32 multiplies in the style's alpha, which BeginDisabled lowers; this is how a
    // disabled widget fades.
    draw->AddRectFilled(bb.Min, bb.Max, ImGui::GetColorU32(look.fill), radius);
    // The outline is one point wide and centred on its path, so half a point of inset keeps it
    // inside the box.
    const float half = px(0.5f);
    draw->AddRect(ImVec2(bb.Min.x + half, bb.Min.y + half), ImVec2(bb.Max.x - half, bb.Max.y - half),
                  ImGui::GetColorU32(look.outline), radius, 0, px(1.0f));
}

// The id comes from the text, so two buttons with the same text in one window need different ID
// scopes around them.
bool button(std::string_view text, ButtonKind kind, ImVec2 min_points, bool enabled) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 size = button_size(text, kind, min_points);
    const ImGuiID id = window->GetID(text.data(), text.data() + text.size());
    // Taken before ItemSize, which moves the cursor past the button.
    const ImRect bb(window->DC.CursorPos, ImVec2(window->DC.CursorPos.x + size.x, window->DC.CursorPos.y + size.y));
    if (!enabled) ImGui::BeginDisabled();
    ImGui::ItemSize(size, ImGui::GetStyle().FramePadding.y);
    bool clicked = false;
    if (add_focusable(bb, id)) {
        bool hovered = false;
        bool held = false;
        clicked = press_behavior(bb, id, &hovered, &held);
        const WidgetState state = interaction_state(id, hovered, held);
        WidgetLook look = widget_look(state);
        // Only the fill is replaced; the outline still follows the state. A disabled accent button
        // matches neither case, so it keeps the plain accent and is faded by the style's alpha.
        if (kind == ButtonKind::Accent) {
            look.fill = state == WidgetState::Hovered  ? lighten(COLOR_ACCENT, 0.12f)
                        : state == WidgetState::Active ? darken(COLOR_ACCENT, 0.12f)
                                                       : COLOR_ACCENT;
        }
        if (kind != ButtonKind::Plain) look.foreground = COLOR_STRONG_TEXT;
        draw_widget_frame(window->DrawList, bb, look);
        draw_focus_outline(bb, id);

        ImFont* font = button_font(kind);
        const ImVec2 label = text_size(text, font);
        // Centres the label when a minimum size makes the button larger than its text: 60 pixels
        // of label in a 100-pixel button start 20 pixels in.
        const ImVec2 at(bb.Min.x + (size.x - label.x) * 0.5f, bb.Min.y + (size.y - label.y) * 0.5f);
        const ImVec4 clip(bb.Min.x, bb.Min.y, bb.Max.x, bb.Max.y);
        window->DrawList->AddText(font, font->FontSize, at, ImGui::GetColorU32(look.foreground), text.data(),
                                  text.data() + text.size(), 0.0f, &clip);
    }
    report_item_label(id, text);
    if (!enabled) ImGui::EndDisabled();
    // Masked with enabled, so a disabled button returns false whatever the press check answered.
    return clicked && enabled;
}

bool checkbox(std::string_view label, bool& value, ImFont* font, ImU32 colour) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 label_size = text_size(label, font);
    // The box is a little taller than the text and sits centred in a full-height row.
    const float box = label_size.y + 2.0f * px(3.0f);
    const ImVec2 size(box + style.ItemInnerSpacing.x + label_size.x, box);
    // Row raises the height to the minimum widget height, and next centres the box in it, so a
    // check box lines up with buttons of that height.
    Row row(box);
    row.next(size);
    const ImGuiID id = window->GetID(label.data(), label.data() + label.size());
    const ImRect bb(window->DC.CursorPos, ImVec2(window->DC.CursorPos.x + size.x, window->DC.CursorPos.y + size.y));
    ImGui::ItemSize(size);
    bool toggled = false;
    if (add_focusable(bb, id)) {
        bool hovered = false;
        bool held = false;
        toggled = press_behavior(bb, id, &hovered, &held);
        // The value flips before the mark is drawn, so the new state shows in the same frame.
        if (toggled) {
            value = !value;
            ImGui::MarkItemEdited(id);
        }
        const WidgetState state = interaction_state(id, hovered, held);
        const WidgetLook look = widget_look(state);
        ImDrawList* draw = window->DrawList;
        const ImRect box_bb(bb.Min, ImVec2(bb.Min.x + box, bb.Min.y + box));
        draw_widget_frame(draw, box_bb, look);
        if (value) {
            // A sixth of the box, in whole pixels, is left on each side of the mark: a 20-pixel
            // box leaves 3 and draws a mark 14 wide.
            const float pad = std::max(1.0f, std::floor(box / 6.0f));
            ImGui::RenderCheckMark(draw, ImVec2(box_bb.Min.x + pad, box_bb.Min.y + pad),
                                   ImGui::GetColorU32(look.foreground), box - 2.0f * pad);
        }
        draw_focus_outline(bb, id);
        // The label keeps the caller's colour until the box is hovered, held or focused, then
        // takes the state's text colour.
        const bool lit = state == WidgetState::Hovered || state == WidgetState::Active;
        draw->AddText(font, font->FontSize,
                      ImVec2(box_bb.Max.x + style.ItemInnerSpacing.x, bb.Min.y + (box - label_size.y) * 0.5f),
                      ImGui::GetColorU32(lit ? look.foreground : colour), label.data(), label.data() + label.size());
    }
    report_item_label(id, label, ImGuiItemStatusFlags_Checkable | (value ? ImGuiItemStatusFlags_Checked : 0));
    // This submits the row's Dummy, which becomes ImGui's last item: IsItemHovered after a
    // checkbox call asks about the row, not the box.
    row.end();
    return toggled;
}

bool list_entry(std::string_view label, bool selected) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiStyle& style = ImGui::GetStyle();
    ImFont* font = resources().fonts.body;
    const ImGuiID id = window->GetID(label.data(), label.data() + label.size());
    const ImVec2 pos = window->DC.CursorPos;
    const float height = font->FontSize;
    // Zero width, so a long label does not widen the window's content; the text is clipped to the
    // entry instead.
    ImGui::ItemSize(ImVec2(0.0f, height));
    // Entries touch: each reaches half the spacing into its neighbours, so no click falls between.
    const float half_x = std::floor(style.ItemSpacing.x * 0.5f);
    const float half_y = std::floor(style.ItemSpacing.y * 0.5f);
    // With a spacing of 8 and a height of 14, an entry at y 100 moves the cursor to 122 and covers
    // 96 to 118; the next one covers from 118 on.
    const ImRect bb(pos.x - half_x, pos.y - half_y, window->WorkRect.Max.x + (style.ItemSpacing.x - half_x),
                    window->DC.CursorPos.y - half_y);  // where the next entry's box starts
    bool clicked = false;
    if (add_focusable(bb, id)) {
        bool hovered = false;
        bool held = false;
        clicked = press_behavior(bb, id, &hovered, &held);
        const WidgetState state = interaction_state(id, hovered, held);
        const WidgetLook look = widget_look(state);
        ImDrawList* draw = window->DrawList;
        // Hover and focus take the place of the selection fill, so the entry about to be chosen
        // stands out even when it is the selected one.
        if (state == WidgetState::Hovered || state == WidgetState::Active) {
            draw_widget_frame(draw, bb, look);
        } else if (selected) {
            draw->AddRectFilled(bb.Min, bb.Max, ImGui::GetColorU32(COLOR_SELECTION_FILL), px(CORNER_RADIUS));
        }
        draw_focus_outline(bb, id, true);
        const ImVec4 clip(bb.Min.x, bb.Min.y, bb.Max.x, bb.Max.y);
        draw->AddText(font, font->FontSize, pos, ImGui::GetColorU32(look.foreground), label.data(),
                      label.data() + label.size(), 0.0f, &clip);
    }
    report_item_label(id, label, selected ? ImGuiItemStatusFlags_Checked : 0);
    return clicked;
}

bool text_field(const char* label, std::string& text, const char* hint, ImGuiInputTextFlags flags) {
    ImGuiContext& g = *GImGui;
    // InputText derives the same id from this label and the same ID stack, so the field's state
    // can be looked up before it is drawn.
    const ImGuiID id = ImGui::GetID(label);
    // ImGui draws the field itself, so it takes the state the field had at the end of the last
    // frame; the window draws a few frames after every event, which shows the settled state.
    const WidgetState state = g.ActiveId == id                 ? WidgetState::Active
                              : g.HoveredIdPreviousFrame == id ? WidgetState::Hovered
                                                               : WidgetState::Inactive;
    const WidgetLook look = widget_look(state);
    // Only the outline and the text follow the state; the field's fill stays the style's own.
    ImGui::PushStyleColor(ImGuiCol_Border, look.outline);
    ImGui::PushStyleColor(ImGuiCol_Text, look.foreground);
    before_focusable(id);
    // These overloads of imgui_stdlib resize the string as the user types. A null hint selects the
    // plain field.
    const bool edited =
        hint ? ImGui::InputTextWithHint(label, hint, &text, flags) : ImGui::InputText(label, &text, flags);
    after_focusable(id);
    ImGui::PopStyleColor(2);
    return edited;
}

bool link_button(std::string_view text, ImFont* font) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 size = text_size(text, font);
    const ImGuiID id = window->GetID(text.data(), text.data() + text.size());
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect bb(pos, ImVec2(pos.x + size.x, pos.y + size.y));
    ImGui::ItemSize(size);
    bool clicked = false;
    if (add_focusable(bb, id)) {
        bool hovered = false;
        bool held = false;
        clicked = press_behavior(bb, id, &hovered, &held);
        // Chosen from the mouse alone: keyboard focus does not lighten the link, it is left to the
        // focus outline below.
        const ImU32 colour = hovered || held ? lighten(COLOR_ACCENT, 0.25f) : COLOR_ACCENT;
        ImDrawList* draw = window->DrawList;
        draw->AddText(font, font->FontSize, pos, colour, text.data(), text.data() + text.size());
        const float underline = std::floor(bb.Max.y - px(1.0f)) + 0.5f;
        // At least one pixel thick, so the underline does not thin out at scales below 1.
        draw->AddLine(ImVec2(bb.Min.x, underline), ImVec2(bb.Max.x, underline), colour, std::max(1.0f, px(1.0f)));
        draw_focus_outline(bb, id);
        if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    report_item_label(id, text);
    return clicked;
}

// Draws the header only; the caller draws the contents when this returns true. The open flag lives
// in the window's state storage under the title's id, so changing the title starts a new, closed
// section.
bool collapsible_section(std::string_view title) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGuiStorage* storage = window->DC.StateStorage;
    const ImGuiID id = window->GetID(title.data(), title.data() + title.size());
    bool open = storage->GetInt(id, 0) != 0;

    ImFont* font = resources().fonts.body;
    const ImVec2 label = text_size(title, font);
    const float pad = ImGui::GetStyle().FramePadding.y;
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect bb(pos, ImVec2(content_right(), pos.y + std::max(label.y + 2.0f * pad, px(MIN_WIDGET_HEIGHT))));
    ImGui::ItemSize(bb, pad);
    if (add_focusable(bb, id)) {
        bool hovered = false;
        bool held = false;
        // Toggled before the arrow is drawn and the result returned, so header and contents change
        // in the same frame.
        if (press_behavior(bb, id, &hovered, &held)) {
            open = !open;
            storage->SetInt(id, open ? 1 : 0);
        }
        const WidgetLook look = widget_look(interaction_state(id, hovered, held));
        ImDrawList* draw = window->DrawList;
        draw_widget_frame(draw, bb, look);
        draw_focus_outline(bb, id);
        const ImU32 foreground = ImGui::GetColorU32(look.foreground);
        const float top = bb.Min.y + (bb.GetHeight() - label.y) * 0.5f;
        const float arrow_x = bb.Min.x + px(10.0f);
        ImGui::RenderArrow(draw, ImVec2(arrow_x, top), foreground, open ? ImGuiDir_Down : ImGuiDir_Right, 0.9f);
        // The text starts after a column one font size wide for the arrow. With a 14.5-pixel font
        // at scale 1 that is 10 + 14.5 + 4 = 28.5 pixels from the left edge.
        draw->AddText(font, font->FontSize, ImVec2(arrow_x + font->FontSize + px(4.0f), top), foreground, title.data(),
                      title.data() + title.size());
    }
    report_item_label(id, title, ImGuiItemStatusFlags_Openable | (open ? ImGuiItemStatusFlags_Opened : 0));
    return open;
}

// A card lasts as long as the object: what is drawn between constructor and destructor is its
// contents. ImGui does not nest channel splits, so one card must be finished before another starts
// in the same window.
Card::Card(ImU32 fill, float margin_points, float radius_points)
    : margin_(px(margin_points)), radius_(px(radius_points)), fill_(fill) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    start_ = window->DC.CursorPos;
    // Read before narrow_content below: this is the card's outer edge, while the contents see one
    // that is a margin further in.
    right_ = content_right();
    saved_content_max_x_ = window->ContentRegionRect.Max.x;
    saved_work_max_x_ = window->WorkRect.Max.x;
    // Contents go to channel 1 so the frame, known only at the end, can be put behind them.
    window->DrawList->ChannelsSplit(2);
    window->DrawList->ChannelsSetCurrent(1);
    narrow_content(margin_);
    window->DC.CursorPos.y += margin_;
    ImGui::Indent(margin_);
    // The group gathers the contents into one item, from which the destructor learns how far down
    // they reach.
    ImGui::BeginGroup();
}

Card::~Card() {
    ImGui::EndGroup();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // EndGroup has just made the group the last item, so its lower edge is that of the contents.
    const float bottom = ImGui::GetItemRectMax().y + margin_;
    ImGui::Unindent(margin_);
    window->ContentRegionRect.Max.x = saved_content_max_x_;
    window->WorkRect.Max.x = saved_work_max_x_;

    const ImRect rect(start_, ImVec2(right_, bottom));
    ImDrawList* draw = window->DrawList;
    // Channel 0 is merged beneath channel 1, which puts the fill and border behind contents
    // already drawn.
    draw->ChannelsSetCurrent(0);
    draw->AddRectFilled(rect.Min, rect.Max, fill_, radius_);
    draw->AddRect(rect.Min, rect.Max, COLOR_CARD_BORDER, radius_, 0, px(1.0f));
    draw->ChannelsMerge();

    // The cursor goes back to the top so that the card is laid out again as one item of its full
    // size, margins included. Id 0 makes it an item that takes no input.
    window->DC.CursorPos = start_;
    ImGui::ItemSize(rect.GetSize());
    ImGui::ItemAdd(rect, 0);
    report_card(rect, fill_);
}

ItemCardFrame::ItemCardFrame() : Card(COLOR_CARD_FILL, 11.0f, 9.0f) {}

// Nothing is submitted until end(). The height is in pixels, the minimum in points. x_ is
// initialised from origin_, so the class must declare origin_ first.
Row::Row(float height_pixels)
    : origin_(ImGui::GetCursorScreenPos()),
      height_(std::max(height_pixels, px(MIN_WIDGET_HEIGHT))),
      x_(origin_.x),
      right_x_(content_right()) {}

// Call it just before drawing each item, with the size the item will really have: the next
// position is worked out from this size, not from what was drawn. An item taller than the row
// starts at its top.
void Row::next(ImVec2 item_size) {
    ImGui::SetCursorScreenPos(ImVec2(x_, origin_.y + std::max(0.0f, (height_ - item_size.y) * 0.5f)));
    x_ += item_size.x + ImGui::GetStyle().ItemSpacing.x;
}

// Fills from the right, so the first call places the rightmost item. With the edge at 500, an item
// of 80 and a spacing of 8, it starts at 420 and the next one ends at 412. Nothing checks whether
// it meets the items from the left.
void Row::next_from_right(ImVec2 item_size) {
    right_x_ -= item_size.x;
    ImGui::SetCursorScreenPos(ImVec2(right_x_, origin_.y + std::max(0.0f, (height_ - item_size.y) * 0.5f)));
    right_x_ -= ImGui::GetStyle().ItemSpacing.x;
}

void Row::gap(float points) { x_ += px(points); }

// Each item has moved ImGui's cursor in its own way; going back to the origin and submitting the
// full height makes what follows start below the whole row.
void Row::end() {
    ImGui::SetCursorScreenPos(origin_);
    ImGui::Dummy(ImVec2(0.0f, height_));
}

// Both rectangles move together because content_right reads the content region while wrapping uses
// the work rectangle. The caller puts them back, as Card does from its saved values.
void narrow_content(float pixels) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->ContentRegionRect.Max.x -= pixels;
    window->WorkRect.Max.x -= pixels;
}

float content_right() { return ImGui::GetContentRegionMaxAbs().x; }

// Pair each call with ImGui::PopTextWrapPos. In an unscrolled window at x 100, a screen position
// of 500 becomes 400.
void push_text_wrap_at(float screen_x) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // ImGui takes the position in window space; at least 1 so that 0 does not mean "window edge".
    ImGui::PushTextWrapPos(std::max(1.0f, screen_x - window->Pos.x + window->Scroll.x));
}

//-----------------------------------------------------------------------------------------------
// The dialogs

namespace {

constexpr float DIALOG_WIDTH = 420.0f;
constexpr float DIALOG_MARGIN = 20.0f;

// Key repeat is off, so a key held down counts only on the frame it goes down.
bool key_pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }

}  // namespace

bool confirm_key() { return key_pressed(ImGuiKey_Enter) || key_pressed(ImGuiKey_KeyPadEnter); }
bool cancel_key() { return key_pressed(ImGuiKey_Escape); }

// ImGui::OpenPopup must have been called with the same id, and the caller ends the dialog with
// EndPopup only when this returns true.
bool begin_dialog(const char* id) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Keeps a margin on both sides of a narrow window: at scale 1, a width of 1000 gives 420 and a
    // width of 400 gives 360.
    const float width = std::min(px(DIALOG_WIDTH), viewport->WorkSize.x - 2.0f * px(DIALOG_MARGIN));
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Equal minimum and maximum fix the width, while the height stays free to follow the contents.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, FLT_MAX));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(px(16.0f), px(14.0f)));
    const bool open = ImGui::BeginPopupModal(id, nullptr,
                                             ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    // Begin has already taken the padding for this window, so popping it here keeps it from
    // windows opened inside the dialog.
    ImGui::PopStyleVar();
    // The page behind is dimmed at once: the window draws only a few frames after each event, so
    // ImGui's fade would stop part of the way.
    if (open) GImGui->DimBgRatio = 1.0f;
    return open;
}

// Draws both buttons and returns the answer given this frame, or None. It does not close the
// dialog; that is left to the caller.
Answer answer_row(std::string_view yes, std::string_view no, bool yes_enabled, Answer by_default) {
    space(4.0f);
    // The default answer is the accented button, the one Enter gives.
    const bool no_default = by_default == Answer::No;
    const ButtonKind yes_kind = no_default ? ButtonKind::Plain : ButtonKind::Accent;
    const ButtonKind no_kind = no_default ? ButtonKind::Accent : ButtonKind::Plain;
    const ImVec2 yes_size = button_size(yes, yes_kind);
    const ImVec2 no_size = button_size(no, no_kind);
    Row row(std::max(yes_size.y, no_size.y));
    row.next(yes_size);
    const bool yes_clicked = button(yes, yes_kind, ImVec2(0, 0), yes_enabled);
    row.next(no_size);
    const bool no_clicked = button(no, no_kind);
    row.end();
    // A button pressed (also by Enter while it has the focus) answers before the keys do.
    if (yes_clicked) return Answer::Yes;
    if (no_clicked) return Answer::No;
    if (confirm_key()) {
        if (no_default) return Answer::No;
        // With Yes as the default but disabled, Enter gives no answer and the dialog stays.
        if (yes_enabled) return Answer::Yes;
    }
    // Escape means No whichever answer is the default.
    if (cancel_key()) return Answer::No;
    return Answer::None;
}

}  // namespace vantrell::ui
