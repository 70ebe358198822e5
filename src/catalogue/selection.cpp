// Editing the selection and turning it into the table writer's picks.

#include "catalogue/selection.h"

namespace vantrell {

namespace {

bool has_sigil(const std::vector<PatchPick>& out, std::uint32_t sigil_id) {
    for (const PatchPick& pick : out)
        if (pick.sigil_id == sigil_id) return true;
    return false;
}

// The one Removed entry is always written without its leftover second trait.
PatchPick unpinned_pick(const SigilDef& entry) {
    return PatchPick{entry.second_trait == SecondTraitKind::Removed, NONE_ID, entry.sigil_id,
                     static_cast<std::int32_t>(entry.level)};
}

}  // namespace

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
    for (std::size_t i = 0; i < traits.size(); ++i)
        if (ALL_TRAITS[traits[i]].name == trait_name) return static_cast<SubChoice>(i + 1);
    return 0;
}

std::vector<PatchPick> resolve_picks(const std::vector<Pick>& picks) {
    std::vector<PatchPick> out;
    for (const Pick& pick : picks) {
        const SigilDef& entry = SIGIL_CATALOGUE[pick.index];
        // The first pick of a sigil wins, with its own trait choice.
        if (has_sigil(out, entry.sigil_id)) continue;
        PatchPick patch = unpinned_pick(entry);
        if (entry.second_trait == SecondTraitKind::Random && pick.sub != 0) {
            // A choice beyond the pool stays random.
            const TraitDef* trait = resolve_sub_choice(entry, pick.sub);
            patch.pinned = trait != nullptr;
            if (trait) patch.trait_id = trait->trait_id;
        }
        out.push_back(patch);
    }
    return out;
}

std::vector<PatchPick> collect_gacha_picks(const std::array<bool, SIGIL_COUNT>& pool) {
    std::vector<PatchPick> out;
    for (std::size_t i = 0; i < SIGIL_CATALOGUE.size(); ++i) {
        const SigilDef& entry = SIGIL_CATALOGUE[i];
        // A flag on an entry that may not be in the pool stays stored but has no effect.
        if (!entry.gacha_eligible || !pool[i] || has_sigil(out, entry.sigil_id)) continue;
        out.push_back(unpinned_pick(entry));
    }
    return out;
}

std::vector<PatchPick> build_patch_picks(const Selection& selection) {
    return selection.gacha_mode ? collect_gacha_picks(selection.gacha_pool) : resolve_picks(selection.picks);
}

TraitMask patch_trait_mask(const Selection& selection) {
    // In exact mode the stored exclusions are kept but do not apply.
    return selection.gacha_mode ? selection.trait_allowed : all_traits_allowed();
}

std::vector<std::size_t> pick_indices(const std::vector<Pick>& picks) {
    std::vector<std::size_t> out;
    out.reserve(picks.size());
    for (const Pick& pick : picks) out.push_back(pick.index);
    return out;
}

}  // namespace vantrell
