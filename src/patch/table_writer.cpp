#include "patch/table_writer.h"

#include "patch/gacha_tables.h"
#include "patch/gem_tables.h"
#include "patch/trait_roll_tables.h"

#include <filesystem>

namespace vantrell {

std::error_code write_tables(const BaseImages& base, const PatchInput& input) {
    std::error_code error;
    std::filesystem::create_directories(input.table_dir, error);
    if (error) return error;

    const std::filesystem::path& dir = input.table_dir;
    const bool above_lv15 = grants_above_level_15(input.picks);

    // One table (or one pair) at a time: each is generated, written and released before the next.
    {
        auto [lots, rates] = build_gacha_lot_tables(base, input.picks);
        if ((error = write_table(dir, std::move(lots)))) return error;
        if ((error = write_table(dir, std::move(rates)))) return error;
    }
    if ((error = write_table(dir, build_gem_table(base, input.picks, above_lv15)))) return error;
    if ((error = write_table(dir, build_gacha_table(base, input.sigil_only)))) return error;
    {
        auto [lots, types] = build_trait_roll_tables(base, input.trait_mask);
        if ((error = write_table(dir, std::move(lots)))) return error;
        if ((error = write_table(dir, std::move(types)))) return error;
    }
    if ((error = write_table(dir, build_gem_rare_table(base, above_lv15)))) return error;
    return write_table(dir, build_gem_mix_success_table(base, above_lv15));
}

}  // namespace vantrell
