#pragma once
// Generates the eight tables and writes them, in a fixed order, into the table directory.

#include "patch/base_images.h"
#include "patch/patch_input.h"

#include <system_error>

namespace vantrell {

// Creates the directory chain, then writes gacha_lot, gacha_rate_group, gem, gacha, skill_lot,
// skill_type_lot, gem_rare, gem_mix_success. Stops at the first error and returns it unchanged.
std::error_code write_tables(const BaseImages& base, const PatchInput& input);

}  // namespace vantrell
