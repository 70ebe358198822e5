#pragma once
// What the player wants the Transmarvel to give.
// The catalogue module owns the fixed facts (sigils, traits, the five small tables) and the
// selection as plain data. Must not: touch files or the operating system; everything here is pure.

#include "catalogue/sigil_catalogue.h"
#include "catalogue/traits.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrell {

using SubChoice = unsigned;

struct Pick {
    std::size_t index = 0;  // catalogue position
    SubChoice sub = 0;      // 0 = random, k = k-th trait of the entry's pool
    bool editing = false;

    bool operator==(const Pick&) const = default;
};

struct Selection {
    std::vector<Pick> picks{Pick{0, 0, true}};
    std::array<bool, SIGIL_COUNT> gacha_pool{};
    TraitMask trait_allowed = all_traits_allowed();
    bool gacha_mode = false;
    bool sigil_only = true;

    bool operator==(const Selection&) const = default;
};

void add_pick(std::vector<Pick>& picks, SigilGroup group);
void remove_pick(std::vector<Pick>& picks, std::size_t position);
void begin_edit(std::vector<Pick>& picks, std::size_t position);
void end_edit(std::vector<Pick>& picks, std::size_t position);

// Name of the trait a pick pins, or none when its second trait stays random.
std::optional<std::string_view> pinned_trait_name(const Pick& pick);

// 1-based pool position of a trait name for an entry, or 0.
SubChoice pool_position(const SigilDef& entry, std::string_view trait_name);

// Catalogue indices of the picks, in list order.
std::vector<std::size_t> pick_indices(const std::vector<Pick>& picks);

// What a selection says, without how the window shows it: every pick closed, and a second-trait
// choice that pins nothing (past the pool, or on an entry whose trait is not rolled) as random.
Selection selection_content(Selection selection);

}  // namespace vantrell
