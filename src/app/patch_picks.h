#pragma once
// Turning the player's selection into the table writer's input.

#include "catalogue/selection.h"
#include "patch/patch_input.h"

#include <array>
#include <vector>

namespace vantrell {

// The picks of the exact mode: one per sigil, the first pick of a sigil winning with its own
// trait choice; a choice beyond the entry's pool stays random.
std::vector<PatchPick> resolve_picks(const std::vector<Pick>& picks);

// The ticked gacha-eligible entries, one per sigil, in catalogue order.
std::vector<PatchPick> collect_gacha_picks(const std::array<bool, SIGIL_COUNT>& pool);

// The picks of the active mode.
std::vector<PatchPick> build_patch_picks(const Selection& selection);

// The mask handed to the writer: the stored filter in gacha mode, everything allowed otherwise.
TraitMask patch_trait_mask(const Selection& selection);

}  // namespace vantrell
