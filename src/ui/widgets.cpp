#include "ui/widgets.h"

#include "ui/test_engine_hooks.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"

#include <algorithm>
#include <string>

namespace vantrell::ui {
namespace {

ImRect draw_text(std::string_view text, ImFont* font, ImU32 colour, bool wrap) {
    ImGui::PushFont(font);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    if (wrap) ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (wrap) ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::PopFont();
    return ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

ImU32 lighten(ImU32 colour, float amount) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    c.x += (1.0f - c.x) * amount;
    c.y += (1.0f - c.y) * amount;
    c.z += (1.0f - c.z) * amount;
    return ImGui::ColorConvertFloat4ToU32(c);
}

ImU32 darken(ImU32 colour, float amount) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    c.x *= 1.0f - amount;
    c.y *= 1.0f - amount;
    c.z *= 1.0f - amount;
    return ImGui::ColorConvertFloat4ToU32(c);
}

ImFont* button_font(ButtonKind kind) {
    const FontSet& f = resources().fonts;
    return kind == ButtonKind::Plain ? f.body : f.strong;
}

}  // namespace

void space(float points) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->DC.CursorPos.y += px(points);
    window->DC.CursorMaxPos.y = std::max(window->DC.CursorMaxPos.y, window->DC.CursorPos.y);
}

void colored_label(std::string_view text, ImFont* font, ImU32 colour, bool wrap) {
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
void mono_label(std::string_view text, ImU32 colour) { colored_label(text, resources().fonts.mono, colour, false); }

ImVec2 text_size(std::string_view text, ImFont* font) {
    return font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
}

void wrapped_pair(std::string_view first, ImFont* first_font, ImU32 first_colour, std::string_view second,
                  ImFont* second_font, ImU32 second_colour) {
    colored_label(first, first_font, first_colour, false);
    ImGui::SameLine();
    const float available = content_right() - ImGui::GetCursorScreenPos().x;
    const char* begin = second.data();
    const char* end = begin + second.size();
    const char* cut = second_font->CalcWordWrapPositionA(1.0f, begin, end, available);
    ImRect whole;
    if (cut >= end) {
        whole = draw_text(second, second_font, second_colour, false);
    } else if (cut == begin) {
        ImGui::NewLine();
        whole = draw_text(second, second_font, second_colour, true);
    } else {
        // The first line continues after the label; the rest starts at the left edge, one text
        // line below, as a single wrapped paragraph.
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
        whole = draw_text(std::string_view(begin, static_cast<std::size_t>(cut - begin)), second_font, second_colour,
                          false);
        ImGui::PopStyleVar();
        while (cut < end && (*cut == ' ' || *cut == '\n')) ++cut;
        if (cut < end) {
            const ImRect rest =
                draw_text(std::string_view(cut, static_cast<std::size_t>(end - cut)), second_font, second_colour, true);
            whole.Add(rest);
        }
    }
    report_text(whole, second, second_colour, second_font);
}

ImVec2 button_size(std::string_view text, ButtonKind kind, ImVec2 min_points) {
    const ImVec2 label = text_size(text, button_font(kind));
    const ImVec2 pad = ImGui::GetStyle().FramePadding;
    return ImVec2(std::max(label.x + 2.0f * pad.x, px(min_points.x)),
                  std::max({label.y + 2.0f * pad.y, px(min_points.y), px(MIN_WIDGET_HEIGHT)}));
}

bool button(std::string_view text, ButtonKind kind, ImVec2 min_points, bool enabled) {
    const ImVec2 size = button_size(text, kind, min_points);
    const std::string label(text);
    if (!enabled) ImGui::BeginDisabled();
    ImGui::PushFont(button_font(kind));
    int colours = 0;
    if (kind == ButtonKind::Accent) {
        ImGui::PushStyleColor(ImGuiCol_Button, COLOR_ACCENT);
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, lighten(COLOR_ACCENT, 0.12f));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, darken(COLOR_ACCENT, 0.12f));
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32_WHITE);
        colours = 4;
    } else if (kind == ButtonKind::Strong) {
        ImGui::PushStyleColor(ImGuiCol_Text, COLOR_STRONG_TEXT);
        colours = 1;
    }
    const bool clicked = ImGui::Button(label.c_str(), size);
    ImGui::PopStyleColor(colours);
    ImGui::PopFont();
    if (!enabled) ImGui::EndDisabled();
    return clicked && enabled;
}

bool checkbox(std::string_view label, bool& value, ImFont* font, ImU32 colour) {
    const std::string text(label);
    ImGui::PushFont(font);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    // ImGui sizes the box by the frame height; keep it small and centre it in a full-height row.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, px(3.0f)));
    const float box = ImGui::GetFrameHeight();
    Row row(box);
    row.next(ImVec2(box, box));
    const bool toggled = ImGui::Checkbox(text.c_str(), &value);
    row.end();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    ImGui::PopFont();
    return toggled;
}

Card::Card(ImU32 fill, float margin_points, float radius_points)
    : margin_(px(margin_points)), radius_(px(radius_points)), fill_(fill) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    start_ = window->DC.CursorPos;
    right_ = content_right();
    saved_content_max_x_ = window->ContentRegionRect.Max.x;
    saved_work_max_x_ = window->WorkRect.Max.x;
    // Contents go to channel 1 so the frame, known only at the end, can be put behind them.
    window->DrawList->ChannelsSplit(2);
    window->DrawList->ChannelsSetCurrent(1);
    narrow_content(margin_);
    window->DC.CursorPos.y += margin_;
    ImGui::Indent(margin_);
    ImGui::BeginGroup();
}

Card::~Card() {
    ImGui::EndGroup();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float bottom = ImGui::GetItemRectMax().y + margin_;
    ImGui::Unindent(margin_);
    window->ContentRegionRect.Max.x = saved_content_max_x_;
    window->WorkRect.Max.x = saved_work_max_x_;

    const ImRect rect(start_, ImVec2(right_, bottom));
    ImDrawList* draw = window->DrawList;
    draw->ChannelsSetCurrent(0);
    draw->AddRectFilled(rect.Min, rect.Max, fill_, radius_);
    draw->AddRect(rect.Min, rect.Max, COLOR_CARD_BORDER, radius_, 0, px(1.0f));
    draw->ChannelsMerge();

    window->DC.CursorPos = start_;
    ImGui::ItemSize(rect.GetSize());
    ImGui::ItemAdd(rect, 0);
    report_card(rect, fill_);
}

ItemCardFrame::ItemCardFrame() : Card(COLOR_CARD_FILL, 11.0f, 9.0f) {}

Row::Row(float height_pixels)
    : origin_(ImGui::GetCursorScreenPos()),
      height_(std::max(height_pixels, px(MIN_WIDGET_HEIGHT))),
      x_(origin_.x),
      right_x_(content_right()) {}

void Row::next(ImVec2 item_size) {
    ImGui::SetCursorScreenPos(ImVec2(x_, origin_.y + std::max(0.0f, (height_ - item_size.y) * 0.5f)));
    x_ += item_size.x + ImGui::GetStyle().ItemSpacing.x;
}

void Row::next_from_right(ImVec2 item_size) {
    right_x_ -= item_size.x;
    ImGui::SetCursorScreenPos(ImVec2(right_x_, origin_.y + std::max(0.0f, (height_ - item_size.y) * 0.5f)));
    right_x_ -= ImGui::GetStyle().ItemSpacing.x;
}

void Row::gap(float points) { x_ += px(points); }

void Row::end() {
    ImGui::SetCursorScreenPos(origin_);
    ImGui::Dummy(ImVec2(0.0f, height_));
}

void narrow_content(float pixels) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->ContentRegionRect.Max.x -= pixels;
    window->WorkRect.Max.x -= pixels;
}

float content_right() { return ImGui::GetContentRegionMaxAbs().x; }

void push_text_wrap_at(float screen_x) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // ImGui takes the position in window space; at least 1 so that 0 does not mean "window edge".
    ImGui::PushTextWrapPos(std::max(1.0f, screen_x - window->Pos.x + window->Scroll.x));
}

}  // namespace vantrell::ui
