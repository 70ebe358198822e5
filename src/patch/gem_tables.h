#pragma once
// gem.tbl, gem_rare.tbl and gem_mix_success.tbl: the sigil items themselves.

#include "patch/base_images.h"
#include "patch/patch_input.h"

#include <span>

namespace vantrell {

// True when a pick is granted above level 15 (compared as a signed number).
bool grants_above_level_15(std::span<const PatchPick> picks);

TableFile build_gem_table(const BaseImages& base, std::span<const PatchPick> picks, bool above_lv15);
TableFile build_gem_rare_table(const BaseImages& base, bool above_lv15);
TableFile build_gem_mix_success_table(const BaseImages& base, bool above_lv15);

}  // namespace vantrell
