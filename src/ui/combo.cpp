#include "ui/combo.h"

#include "app/words.h"
#include "platform/unicode_text.h"
#include "ui/keyboard_focus.h"
#include "ui/test_engine_hooks.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"
#include "ui/widgets.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace vantrell::ui {
namespace {

constexpr float BUTTON_HEIGHT = 28.0f;
constexpr float MULTI_LIST_HEIGHT = 280.0f;
constexpr float SINGLE_LIST_HEIGHT = 260.0f;
constexpr std::size_t FILTER_FIELD_MIN_ITEMS = 9;

ImGuiID sub_id(ImGuiID id, const char* name) { return ImHashStr(name, 0, id); }

// The closed combo: a clickable, focusable rectangle with the text and a down arrow.
bool combo_button(ImGuiID id, float width, std::string_view text) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect bb(pos, ImVec2(pos.x + width, pos.y + px(BUTTON_HEIGHT)));
    ImGui::ItemSize(bb);
    if (!add_focusable(bb, id)) return false;

    bool hovered = false;
    bool held = false;
    const bool pressed = press_behavior(bb, id, &hovered, &held);
    const bool open = ImGui::IsPopupOpen(id, ImGuiPopupFlags_None);
    const WidgetLook look = widget_look(open ? WidgetState::Open : interaction_state(id, hovered, held));
    ImDrawList* draw = window->DrawList;
    draw_widget_frame(draw, bb, look);
    draw_focus_outline(bb, id);

    ImFont* font = resources().fonts.body;
    const float middle = (bb.Min.y + bb.Max.y) * 0.5f;
    const float right = bb.Max.x;
    const ImVec4 clip(bb.Min.x, bb.Min.y, right - px(20.0f), bb.Max.y);
    draw->AddText(font, font->FontSize, ImVec2(bb.Min.x + px(10.0f), middle - font->FontSize * 0.5f), look.foreground,
                  text.data(), text.data() + text.size(), 0.0f, &clip);
    draw->AddTriangleFilled(ImVec2(right - px(17.5f), middle - px(2.5f)), ImVec2(right - px(8.5f), middle - px(2.5f)),
                            ImVec2(right - px(13.0f), middle + px(3.0f)), look.foreground);
    report_item_label(id, text);
    return pressed;
}

void open_popup(ImGuiID id) {
    UiResources& res = resources();
    res.text_memory[sub_id(id, "q")].clear();
    res.flag_memory.SetBool(sub_id(id, "focus"), true);
    res.popup_places[id] = {ImGui::GetFrameCount(), std::nullopt, {}};
    ImGui::OpenPopupEx(id, ImGuiPopupFlags_None);
}

// Opens the popup after a click on the button (or closes it), with an empty filter whose field
// will take the keyboard focus.
void toggle_popup(ImGuiID id) {
    ImGuiContext& g = *GImGui;
    for (int level = 0; level < g.OpenPopupStack.Size; ++level) {
        if (g.OpenPopupStack[level].PopupId == id) {
            ImGui::ClosePopupToLevel(level, true);
            return;
        }
    }
    open_popup(id);
}

// Closes the popup from the keyboard: the focus goes back to its button.
void close_popup_by_keyboard(ImGuiID id) {
    ImGui::CloseCurrentPopup();
    request_focus(id);
}

// The popup is placed once, when it has been measured with the whole list (ImGui hides a new
// popup for its first frame to measure it): below the button when that fits, else where ImGui's
// combo rule finds room. It keeps that place while open, so a filter that shortens the list moves
// nothing under the mouse; only when the page scrolls under it (a new pick brought into view) does
// it follow its button. (ImGui's BeginComboPopup places its popup anew from the current height in
// every frame, so it is not used.) One Escape closes it, also while the filter has the keyboard.
bool begin_combo_popup(ImGuiID id, const ImRect& button, float width) {
    if (!ImGui::IsPopupOpen(id, ImGuiPopupFlags_None)) return false;
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, FLT_MAX));
    UiResources::PopupPlace& place = resources().popup_places[id];
    if (place.position) {
        place.position->x += button.Min.x - place.anchor.x;
        place.position->y += button.Min.y - place.anchor.y;
    }
    place.anchor = button.Min;
    ImVec2 pos = place.position.value_or(button.GetBL());
    if (!place.position && ImGui::GetFrameCount() > place.opened_frame) {
        char name[20];
        ImFormatString(name, IM_ARRAYSIZE(name), "##Popup_%08x", id);
        if (ImGuiWindow* popup = ImGui::FindWindowByName(name); popup && popup->WasActive) {
            ImGuiDir direction = ImGuiDir_Down;
            pos = ImGui::FindBestWindowPosForPopupEx(button.GetBL(), ImGui::CalcWindowNextAutoFitSize(popup),
                                                     &direction, ImGui::GetPopupAllowedExtentRect(popup), button,
                                                     ImGuiPopupPositionPolicy_ComboBox);
            place.position = pos;
        }
    }
    ImGui::SetNextWindowPos(pos);
    if (!ImGui::BeginPopupEx(id, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove)) {
        return false;
    }
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) close_popup_by_keyboard(id);
    return true;
}

// The filter field, which has the keyboard when the popup opens. True when Enter was pressed in it.
// `room` is left free on its right.
bool filter_field(ImGuiID id, std::string& filter, float room = 0.0f) {
    UiResources& res = resources();
    const ImGuiID focus = sub_id(id, "focus");
    if (res.flag_memory.GetBool(focus)) {
        res.flag_memory.SetBool(focus, false);
        ImGui::SetKeyboardFocusHere();
    }
    const std::string hint(FILTER_HINT);
    ImGui::SetNextItemWidth(room > 0.0f ? -room : -FLT_MIN);
    return text_field("##filter", filter, hint.c_str(),
                      ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
}

// Below a filter that matches nothing offered: which held items it matches, else "(no match)".
void no_match_label(std::span<const ComboItem> held, std::string_view needle) {
    std::vector<std::string_view> names;
    for (const ComboItem& item : held) {
        if (filter_matches(needle, item.name)) names.push_back(item.name);
    }
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_TextDisabled);
    if (names.empty() || needle.empty()) {
        colored_label(NO_MATCH, resources().fonts.body, colour, false);
    } else {
        colored_label(already_picked_note(names), resources().fonts.body, colour, true);
    }
}

// The items whose names pass the filter, in list order.
std::vector<const ComboItem*> matching_items(std::span<const ComboItem> items, std::string_view needle) {
    std::vector<const ComboItem*> shown;
    for (const ComboItem& item : items) {
        if (filter_matches(needle, item.name)) shown.push_back(&item);
    }
    return shown;
}

// A scroll area exactly as tall as its rows, up to a limit.
void begin_list(std::size_t rows, float row_height, float limit_points) {
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    const float content = static_cast<float>(rows) * (row_height + spacing) - spacing;
    // Flattened for the keyboard: Escape closes the popup instead of leaving the list for it.
    ImGui::BeginChild("##list", ImVec2(0.0f, std::ceil(std::min(content, px(limit_points)))), false,
                      ImGuiWindowFlags_NavFlattened);
}

template <typename Flag>
bool multi_choice(ImGuiID id, float width_points, std::span<const ComboItem> items, std::span<Flag> flags,
                  std::string_view button_text) {
    const float width = px(width_points);
    const bool clicked = combo_button(id, width, button_text);
    const ImRect anchor(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    if (clicked) toggle_popup(id);
    if (!begin_combo_popup(id, anchor, width)) return false;

    bool changed = false;
    std::string& filter = resources().text_memory[sub_id(id, "q")];
    // All and None sit beside the filter, not under it: Down from the filter goes to the first
    // name, where Space checks that one, not every name at once.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float buttons = button_size("All", ButtonKind::Plain).x + button_size("None", ButtonKind::Plain).x;
    const bool entered = filter_field(id, filter, buttons + 2.0f * spacing);
    const std::string needle = filter_needle(filter);

    ImGui::SameLine();
    const bool all = button("All", ButtonKind::Plain);
    ImGui::SameLine();
    const bool none = button("None", ButtonKind::Plain);
    if (all || none) {
        for (const ComboItem& item : items) {
            if (!filter_matches(needle, item.name)) continue;
            const Flag wanted = all ? Flag{1} : Flag{0};
            if (static_cast<bool>(flags[item.value]) != static_cast<bool>(wanted)) {
                flags[item.value] = wanted;
                changed = true;
            }
        }
    }
    ImGui::Separator();

    const std::vector<const ComboItem*> shown = matching_items(items, needle);
    if (entered && !shown.empty()) {
        // Enter checks or unchecks the first match, and the field keeps the keyboard for the next.
        Flag& flag = flags[shown.front()->value];
        flag = static_cast<bool>(flag) ? Flag{0} : Flag{1};
        changed = true;
        resources().flag_memory.SetBool(sub_id(id, "focus"), true);
    }
    if (shown.empty()) {
        no_match_label({}, needle);
    } else {
        begin_list(shown.size(), px(MIN_WIDGET_HEIGHT), MULTI_LIST_HEIGHT);
        for (const ComboItem* item : shown) {
            bool on = static_cast<bool>(flags[item->value]);
            if (checkbox(item->name, on, resources().fonts.body, COLOR_TEXT)) {
                flags[item->value] = on ? Flag{1} : Flag{0};
                changed = true;
            }
        }
        ImGui::EndChild();
    }
    ImGui::EndPopup();
    return changed;
}

bool is_space(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point at `pos` and its length; a malformed byte counts as one non-space character.
char32_t code_point_at(std::string_view s, std::size_t pos, std::size_t& length) {
    const std::optional<DecodedCodePoint> decoded = decode_utf8_at(s, pos);
    length = decoded ? decoded->length : 1;
    return decoded ? decoded->code_point : U'\uFFFD';
}

std::string_view trim(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t n = 1;
        if (!is_space(code_point_at(s, begin, n))) break;
        begin += n;
    }
    std::size_t end = begin;
    std::size_t last_non_space_end = begin;
    while (end < s.size()) {
        std::size_t n = 1;
        const char32_t c = code_point_at(s, end, n);
        end += n;
        if (!is_space(c)) last_non_space_end = end;
    }
    return s.substr(begin, last_non_space_end - begin);
}

}  // namespace

ImGuiID combo_id(std::string_view name) { return ImGui::GetID(name.data(), name.data() + name.size()); }

ImGuiID combo_id(std::string_view name, int number) {
    ImGui::PushID(name.data(), name.data() + name.size());
    const ImGuiID id = ImGui::GetID(reinterpret_cast<void*>(static_cast<std::intptr_t>(number)));
    ImGui::PopID();
    return id;
}

std::string filter_needle(std::string_view filter_text) { return to_lower_unicode(trim(filter_text)); }

bool filter_matches(std::string_view needle, std::string_view name) {
    if (needle.empty()) return true;
    return to_lower_unicode(name).find(needle) != std::string::npos;
}

void open_combo(ImGuiID id) {
    if (!ImGui::IsPopupOpen(id, ImGuiPopupFlags_None)) open_popup(id);
}

bool single_choice_combo(ImGuiID id, float width_points, std::span<const ComboItem> items, std::size_t& value,
                         std::string_view button_text, std::span<const ComboItem> held) {
    const float width = px(width_points);
    const bool clicked = combo_button(id, width, button_text);
    const ImRect anchor(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    if (clicked) toggle_popup(id);
    if (!begin_combo_popup(id, anchor, width)) return false;

    std::string& filter = resources().text_memory[sub_id(id, "q")];
    bool entered = false;
    if (items.size() >= FILTER_FIELD_MIN_ITEMS) {
        entered = filter_field(id, filter);
        ImGui::Separator();
    }
    const std::string needle = filter_needle(filter);

    bool picked = false;
    const std::vector<const ComboItem*> shown = matching_items(items, needle);
    if (entered && !shown.empty()) {
        value = shown.front()->value;
        picked = true;
        close_popup_by_keyboard(id);
    }
    if (shown.empty()) {
        no_match_label(held, needle);
    } else {
        begin_list(shown.size(), ImGui::GetTextLineHeight(), SINGLE_LIST_HEIGHT);
        for (const ComboItem* item : shown) {
            if (list_entry(item->name, item->value == value) && !picked) {
                value = item->value;
                picked = true;
                if (keyboard_focus_shown()) {
                    close_popup_by_keyboard(id);
                } else {
                    ImGui::CloseCurrentPopup();
                }
            }
        }
        ImGui::EndChild();
    }
    ImGui::EndPopup();
    return picked;
}

bool multi_choice_combo(ImGuiID id, float width_points, std::span<const ComboItem> items, std::span<bool> flags,
                        std::string_view button_text) {
    return multi_choice(id, width_points, items, flags, button_text);
}

bool multi_choice_combo(ImGuiID id, float width_points, std::span<const ComboItem> items, std::span<std::uint8_t> flags,
                        std::string_view button_text) {
    return multi_choice(id, width_points, items, flags, button_text);
}

}  // namespace vantrell::ui
