// Editing the selection.

#include "catalogue/selection.h"

namespace vantrell {

// Edits the pick list in place and translates between a pick's choice number and a trait name. A
// new pick starts open with a random second trait, and is added only when first_free_entry finds
// an entry, given those already picked. Edits by position leave the list unchanged when the
// position is past the end.
void add_pick(std::vector<Pick>& picks, SigilGroup group) {
    if (const auto index = first_free_entry(group, pick_indices(picks))) picks.push_back(Pick{*index, 0, true});
}

void remove_pick(std::vector<Pick>& picks, std::size_t position) {
    if (position < picks.size()) picks.erase(picks.begin() + static_cast<std::ptrdiff_t>(position));
}

void begin_edit(std::vector<Pick>& picks, std::size_t position) {
    if (position < picks.size()) picks[position].editing = true;
}

void end_edit(std::vector<Pick>& picks, std::size_t position) {
    if (position < picks.size()) picks[position].editing = false;
}

std::optional<std::string_view> pinned_trait_name(const Pick& pick) {
    if (const TraitDef* trait = resolve_sub_choice(SIGIL_CATALOGUE[pick.index], pick.sub)) return trait->name;
    return std::nullopt;
}

SubChoice pool_position(const SigilDef& entry, std::string_view trait_name) {
    if (entry.second_trait != SecondTraitKind::Random) return 0;
    const std::vector<std::size_t> traits = pool_traits(entry.pool);
    // The offset of one keeps 0 free to mean random or not found: the pool's third trait, at i =
    // 2, gives 3.
    for (std::size_t i = 0; i < traits.size(); ++i)
        if (ALL_TRAITS[traits[i]].name == trait_name) return static_cast<SubChoice>(i + 1);
    return 0;
}

std::vector<std::size_t> pick_indices(const std::vector<Pick>& picks) {
    std::vector<std::size_t> out;
    out.reserve(picks.size());
    for (const Pick& pick : picks) out.push_back(pick.index);
    return out;
}

// The selection arrives by value, so the caller's own picks keep their open state.
Selection selection_content(Selection selection) {
    for (Pick& pick : selection.picks) {
        pick.editing = false;
        if (!resolve_sub_choice(SIGIL_CATALOGUE[pick.index], pick.sub)) pick.sub = 0;
    }
    return selection;
}

}  // namespace vantrell
