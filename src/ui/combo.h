#pragma once
// The window's combo box for long lists: a drawn button that opens a popup with a text field
// filtering the list as the user types. One-value and many-flags variants.

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantrell::ui {

struct ComboItem {
    std::size_t value;
    std::string_view name;
};

// Identifier of a combo within the current ImGui ID scope, from a name and an optional number.
ImGuiID combo_id(std::string_view name);
ImGuiID combo_id(std::string_view name, int number);

// The filter text as a needle: surrounding white space removed, lower-cased.
std::string filter_needle(std::string_view filter_text);

// True when the needle is empty or the lower-cased name contains it.
bool filter_matches(std::string_view needle, std::string_view name);

// Sets `value` when an item is picked, and then returns true, also when it was the item already
// chosen. Lists of 9 items or more get a filter field; Enter in it picks the first match. `held`:
// items left out of the list because they are taken elsewhere, named when the filter matches
// only them.
bool single_choice_combo(ImGuiID id, float width_points, std::span<const ComboItem> items, std::size_t& value,
                         std::string_view button_text, std::span<const ComboItem> held = {});

// Opens a combo's popup, its filter field taking the keyboard, as a click on its button does;
// before the combo is drawn in the frame.
void open_combo(ImGuiID id);

// Toggles flags[item.value] (Enter in the filter field toggles the first match); true when a flag
// changed in this frame.
bool multi_choice_combo(ImGuiID id, float width_points, std::span<const ComboItem> items, std::span<bool> flags,
                        std::string_view button_text);
bool multi_choice_combo(ImGuiID id, float width_points, std::span<const ComboItem> items, std::span<std::uint8_t> flags,
                        std::string_view button_text);

inline constexpr std::string_view FILTER_HINT = "type to filter\u2026";
inline constexpr std::string_view NO_MATCH = "(no match)";

}  // namespace vantrell::ui
