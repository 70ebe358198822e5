#pragma once
// What the player reads about the exact picks: the status after "Remove" and after "Undo", and
// what a sigil list says when its filter matches only sigils other picks hold.

#include <span>
#include <string>
#include <string_view>

namespace vantrell {

// "Removed Aegis V+": the status line after "Remove"; the window follows it with UNDO_LINK
// while the removal can be undone.
std::string removed_pick_status(std::string_view sigil_name);
inline constexpr std::string_view UNDO_SEPARATOR = "\u2014";
inline constexpr std::string_view UNDO_LINK = "Undo";

// "Aegis V+ is back in its place."
std::string restored_pick_status(std::string_view sigil_name);

// "already picked: War Elemental+", naming the first few and counting the rest.
std::string already_picked_note(std::span<const std::string_view> sigil_names);

}  // namespace vantrell
