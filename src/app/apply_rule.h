#pragma once
// The one rule for what may be applied. The window's apply buttons, --apply and the first start's
// write all ask it, so they always give the same answer for the same selection and game.

#include "catalogue/selection.h"
#include "gamedata/game_tables.h"
#include "patch/patch_input.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrell {

struct ApplyRefusal {
    enum class Kind : std::uint8_t {
        NoPicks,            // exact mode without a pick
        EmptyPool,          // gacha mode without an allowed sigil in the pool
        PoolsWithoutTrait,  // gacha mode, a random-trait pool with every trait excluded
        TablesUnreadable,   // the game's own tables cannot be had
    };
    Kind kind = Kind::NoPicks;
    std::vector<std::int32_t> blocked_roll_types{};  // PoolsWithoutTrait
    std::string tables_error{};                      // TablesUnreadable: why, as read

    bool operator==(const ApplyRefusal&) const = default;
};

// The complete input of the table writer, or why there is none.
struct ApplyPlan {
    std::optional<PatchInput> input;
    std::optional<ApplyRefusal> refusal;

    bool ok() const { return input.has_value(); }
};

// What the selection asks of the tables: the picks of its mode, sigils only, and the trait mask
// (the stored filter in gacha mode, every trait allowed otherwise), for the mod folder's table
// directory. Refused when that would write a Transmarvel that cannot roll, or the game's tables
// (none: not read yet) cannot be had.
ApplyPlan plan_apply(const Selection& selection, const std::filesystem::path& mod_folder,
                     const BaseImagesResult* game_tables);

// The selection's side of the rule alone, for the window between reads of the game's tables.
std::optional<ApplyRefusal> selection_refusal(const Selection& selection);

}  // namespace vantrell
