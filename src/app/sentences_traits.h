#pragma once
// The sentences of the second-trait filter: the names of the pools the game rolls from, the
// counts of allowed traits, and what to do when a pool is left without one.

#include "app/trait_groups.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// A roll type no sigil of the catalogue is known to roll from alone.
inline constexpr std::string_view OTHER_RANDOM_SIGILS = "other sigils with a random 2nd trait";

// "Aegis V+", "Aegis V+ and Alpha+", "Aegis V+, Alpha+ and Cascade V+", "Aegis V+, Alpha+ and 8 more".
std::string names_and_more(std::span<const std::string_view> names);

// The name a player knows a filtered roll type by: the pool's own name, the sigils rolling from
// its lists, or OTHER_RANDOM_SIGILS.
std::string roll_type_name(std::int32_t roll_type);

// The heading of a group: its roll types' names joined.
std::string trait_group_name(const TraitGroup& group);

// "3 of 59 allowed"; "all 59 allowed" while the filter leaves the game's rolls alone.
std::string group_allowed_text(const TraitGroup& group, const TraitMask& mask);

// "Divergence pool \u2014 3 of 55 allowed": a group's heading.
std::string trait_group_heading(const TraitGroup& group, const TraitMask& mask);

// The whole filter's counter: "3 of 72 allowed", or "all allowed (the game's own rolls)".
std::string filter_allowed_text(const TraitMask& mask);

// Above the groups of the trait card.
inline constexpr std::string_view TRAIT_GROUPS_NOTE =
    "The pools the game rolls a 2nd trait from; a trait may be in several:";

// The button of the whole list: "3 allowed, click to edit"; with none checked, every trait is.
std::string filter_button_text(std::size_t allowed);

// The button of a group's list: "Choose from these 16 traits".
std::string group_button_text(const TraitGroup& group);

// "No allowed 2nd trait left for: ...", naming the pools; empty when none is blocked.
std::string blocked_pools_sentence(const std::vector<std::int32_t>& blocked_roll_types);

}  // namespace vantrell
