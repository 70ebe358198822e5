#pragma once
// Generates the eight tables and replaces the set in the table directory together.

#include "patch/base_images.h"
#include "patch/patch_input.h"

#include <system_error>

namespace vantrell {

// Creates the directory chain, then writes gacha_lot, gacha_rate_group, gem, gacha, skill_lot,
// skill_type_lot, gem_rare, gem_mix_success to temporaries beside them and, once all eight are on
// disk, renames them over the old set in that order. A failure before the renames leaves the old
// set untouched; a rename failing part-way puts back the tables already replaced (where the file
// system has no hard links to keep them by, those stay new). Either way no temporary stays, and
// the first error is returned unchanged.
std::error_code write_tables(const BaseImages& base, const PatchInput& input);

}  // namespace vantrell
