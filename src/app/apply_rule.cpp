/*
 * Turns a selection and the game's tables into either a filled PatchInput or a refusal, not both.
 * plan_apply asks selection_refusal first, so a selection that cannot be applied is refused before
 * the tables are considered. Only after both pass does it gather folders, picks and trait mask.
 */
#include "app/apply_rule.h"

#include "app/patch_picks.h"
#include "loader/mod_folder.h"
#include "patch/trait_roll_tables.h"

namespace vantrell {

std::optional<ApplyRefusal> selection_refusal(const Selection& selection) {
    // Checked before the traits, so a gacha selection with no picks reports EmptyPool even when
    // pools are blocked as well.
    if (build_patch_picks(selection).empty()) {
        return ApplyRefusal{selection.gacha_mode ? ApplyRefusal::Kind::EmptyPool : ApplyRefusal::Kind::NoPicks};
    }
    if (selection.gacha_mode) {
        // Every sigil of such a pool would roll from an empty list of second traits.
        std::vector<std::int32_t> blocked = pools_without_allowed_trait(selection.trait_allowed);
        if (!blocked.empty()) return ApplyRefusal{ApplyRefusal::Kind::PoolsWithoutTrait, std::move(blocked)};
    }
    return std::nullopt;
}

ApplyPlan plan_apply(const Selection& selection, const std::filesystem::path& mod_folder,
                     const BaseImagesResult* game_tables) {
    ApplyPlan plan;
    // The assignment is also the test: a stored refusal ends the plan with input still empty,
    // which makes ok() false.
    if ((plan.refusal = selection_refusal(selection))) return plan;
    if (game_tables == nullptr || !game_tables->ok()) {
        plan.refusal = ApplyRefusal{ApplyRefusal::Kind::TablesUnreadable,
                                    {},
                                    game_tables ? game_tables->error : std::optional<GameDataError>{}};
        return plan;
    }
    PatchInput input;
    input.table_dir = table_dir(mod_folder);
    input.swap_dir = table_swap_dir(mod_folder);
    input.picks = build_patch_picks(selection);
    input.sigil_only = selection.sigil_only;
    input.trait_mask = patch_trait_mask(selection);
    plan.input = std::move(input);
    return plan;
}

}  // namespace vantrell
