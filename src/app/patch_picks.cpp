#include "app/patch_picks.h"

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

}  // namespace vantrell
