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

std::error_code stage_companion(const TableSetCompanion& companion, platform::StagedSet& staged) {
    if (companion.file_name.empty()) return {};
    StagedTableHashes hashes;
    for (const platform::StagedEntry& entry : staged.entries) {
        for (std::size_t i = 0; i < TABLE_COUNT; ++i) {
            if (entry.name == table_file_name(static_cast<TableId>(i))) hashes[i] = entry.hash;
        }
    }
    const std::string text = companion.text ? companion.text(hashes) : std::string();
    return platform::add_companion_to_staged_set(
        staged, companion.file_name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Stages with `stage_files`, then the companion, then swaps; on any failure before the swap
// nothing is left behind.
template <typename StageFiles>
platform::SwapResult stage_and_swap(const platform::SwapFolders& folders, const TableSetCompanion& companion,
                                    StageFiles stage_files) {
    platform::StagedSet staged;
    const platform::CompanionState not_in_place =
        companion.file_name.empty() ? platform::CompanionState::None : platform::CompanionState::Dropped;
    platform::SwapResult begun = platform::begin_staged_set(folders, staged);
    if (!begun.ok()) {
        begun.companion = not_in_place;
        // A "new" set is that of the earlier swap: for this call it is the set from before.
        if (begun.set == platform::SetInPlace::New) begun.set = platform::SetInPlace::Old;
        return begun;
    }
    std::error_code error;
    try {
        error = stage_files(staged);
        if (!error) error = stage_companion(companion, staged);
    } catch (...) {  // out of memory while generating: leave nothing behind
        platform::discard_staged_set(staged);
        throw;
    }
    if (error) {
        platform::discard_staged_set(staged);
        platform::SwapResult failed;
        failed.error = error;
        failed.problem = platform::SwapProblem::Failed;
        failed.companion = not_in_place;
        failed.earlier = staged.earlier;
        return failed;
    }
    return platform::swap_in_staged_set(staged);
}

}  // namespace

platform::SwapResult write_tables(const BaseImages& base, const PatchInput& input, const TableSetCompanion& companion) {
    // The game must never load a set that is part old and part new, so the set is swapped as a
    // whole once all eight are safely on disk.
    return stage_and_swap({input.table_dir, input.swap_dir}, companion,
                          [&](platform::StagedSet& staged) { return stage_all(base, input, staged); });
}

platform::SwapResult remove_tables(const std::filesystem::path& table_dir, const std::filesystem::path& swap_dir,
                                   const TableSetCompanion& companion) {
    // An empty set swapped in: a removal cut off half-way leaves the eight tables, never some.
    return stage_and_swap({table_dir, swap_dir}, companion, [](platform::StagedSet& empty) {
        for (std::size_t i = 0; i < TABLE_COUNT; ++i) {
            empty.replaced.emplace_back(table_file_name(static_cast<TableId>(i)));
        }
        return std::error_code();
    });
}

bool table_set_present(const std::filesystem::path& table_dir) {
    for (std::size_t i = 0; i < TABLE_COUNT; ++i) {
        const auto name = platform::path_from_utf8(table_file_name(static_cast<TableId>(i)));
        if (!platform::entry_exists(table_dir / name)) return false;
    }
    return true;
}

}  // namespace vantrell
