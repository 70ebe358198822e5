#include "patch/table_writer.h"

#include "patch/gacha_tables.h"
#include "patch/gem_tables.h"
#include "patch/trait_roll_tables.h"
#include "platform/platform.h"

#include <filesystem>
#include <vector>

namespace vantrell {

namespace {

// Writes the eight temporaries; stops at the first error. `staged` holds those written so far.
std::error_code stage_all(const BaseImages& base, const PatchInput& input, std::vector<platform::StagedFile>& staged) {
    const std::filesystem::path& dir = input.table_dir;
    const bool above_lv15 = grants_above_level_15(input.picks);
    const auto stage = [&](TableFile table) {
        platform::StagedFile file;
        const std::error_code error = stage_table(dir, std::move(table), file);
        if (!error) staged.push_back(std::move(file));
        return error;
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

std::error_code write_tables(const BaseImages& base, const PatchInput& input) {
    std::error_code error;
    std::filesystem::create_directories(input.table_dir, error);
    if (error) return error;

    // The game must never load a set that is part old and part new, so nothing is renamed into
    // place until all eight are safely on disk.
    std::vector<platform::StagedFile> staged;
    staged.reserve(TABLE_COUNT);
    try {
        error = stage_all(base, input, staged);
    } catch (...) {  // out of memory while generating: leave nothing behind
        platform::discard_staged_files(staged);
        throw;
    }
    if (error) {
        platform::discard_staged_files(staged);
        return error;
    }
    return platform::commit_staged_files(staged);
}

}  // namespace vantrell
