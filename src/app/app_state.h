#pragma once
// The application object and the action step of each frame.

#include "catalogue/selection.h"
#include "loader/mod_paths.h"
#include "loader/requirements.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vantrell {

inline constexpr std::string_view START_STATUS = "Add the sigil(s) you want from Transmarvel, then Apply.";

struct UiAction {
    enum class Kind : std::uint8_t {
        None,
        Apply,
        ApplyAndRun,
        SaveSettings,
        RecheckRequirements,
        AddPick,
        RemovePick,
        EditPick,
        SavePick,
    };
    Kind kind = Kind::None;
    SigilGroup group = SigilGroup::Unique;  // AddPick
    std::size_t position = 0;               // RemovePick, EditPick, SavePick

    bool operator==(const UiAction&) const = default;
};

struct AppState {
    std::optional<std::uintptr_t> logo;  // GL texture name, registered on the first frame
    Selection selection;
    ModPaths paths;
    std::string status{START_STATUS};
    RequirementStatus requirements;
    std::size_t lot_capacity = 0;  // rows the Transmarvel's lot groups hold in the game's table
};

AppState create();

// Carries out the action a frame recorded.
void run_action(AppState& state, const UiAction& action);

}  // namespace vantrell
