#include "patch/table_writer.h"

#include "patch/gacha_tables.h"
#include "patch/gem_tables.h"
#include "patch/trait_roll_tables.h"
#include "platform/platform.h"

#include <system_error>

namespace vantrell {

namespace {

// Writes the eight into the staged set; stops at the first error.
std::error_code stage_all(const BaseImages& base, const PatchInput& input, platform::StagedSet& staged) {
    const bool above_lv15 = grants_above_level_15(input.picks);
    const auto stage = [&](TableFile table) {
        return platform::add_to_staged_set(staged, table.file_name(), table.image);
    };

    // One table (or one pair) at a time: each is generated, written and released before the next.
    std::error_code error;
    {
        auto [lots, rates] = build_gacha_lot_tables(base, input.picks);
        if ((error = stage(std::move(lots)))) return error;
        if ((error = stage(std::move(rates)))) return error;
    }
    if ((error = stage(build_gem_table(base, input.picks, above_lv15)))) return error;
    if ((error = stage(build_gacha_table(base, input.sigil_only)))) return error;
    {
        auto [lots, types] = build_trait_roll_tables(base, input.trait_mask);
        if ((error = stage(std::move(lots)))) return error;
        if ((error = stage(std::move(types)))) return error;
    }
    if ((error = stage(build_gem_rare_table(base, above_lv15)))) return error;
    return stage(build_gem_mix_success_table(base, above_lv15));
}

}  // namespace

platform::SwapResult write_tables(const BaseImages& base, const PatchInput& input) {
    // The game must never load a set that is part old and part new, so the set is swapped as a
    // whole once all eight are safely on disk.
    platform::StagedSet staged;
    if (auto begun = platform::begin_staged_set({input.table_dir, input.swap_dir}, staged); !begun.ok()) return begun;
    std::error_code error;
    try {
        error = stage_all(base, input, staged);
    } catch (...) {  // out of memory while generating: leave nothing behind
        platform::discard_staged_set(staged);
        throw;
    }
    if (error) {
        platform::discard_staged_set(staged);
        return platform::SwapResult{error, platform::SetInPlace::Old, platform::SwapProblem::Failed, {}};
    }
    return platform::swap_in_staged_set(staged);
}

platform::SwapResult remove_tables(const std::filesystem::path& table_dir, const std::filesystem::path& swap_dir) {
    // An empty set swapped in: a removal cut off half-way leaves the eight tables, never some.
    platform::StagedSet empty;
    if (auto begun = platform::begin_staged_set({table_dir, swap_dir}, empty); !begun.ok()) return begun;
    for (std::size_t i = 0; i < TABLE_COUNT; ++i) empty.replaced.emplace_back(table_file_name(static_cast<TableId>(i)));
    return platform::swap_in_staged_set(empty);
}

bool table_set_present(const std::filesystem::path& table_dir) {
    for (std::size_t i = 0; i < TABLE_COUNT; ++i) {
        const auto name = platform::path_from_utf8(table_file_name(static_cast<TableId>(i)));
        if (!platform::entry_exists(table_dir / name)) return false;
    }
    return true;
}

}  // namespace vantrell
