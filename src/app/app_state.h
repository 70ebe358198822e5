#pragma once
// The application object and the action step of each frame.

#include "catalogue/selection.h"
#include "loader/mod_paths.h"
#include "loader/requirements.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

inline constexpr std::string_view START_STATUS = "Add the sigil(s) you want from Transmarvel, then Apply.";
inline constexpr std::string_view RECHECKED_STATUS = "Re-checked requirements.";

// Transmarvel lot rows of the supported game version, used until the game's own table is read.
inline constexpr std::size_t DEFAULT_LOT_CAPACITY = 162;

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
    std::size_t lot_capacity = DEFAULT_LOT_CAPACITY;  // rows the Transmarvel's lot groups hold in the game's table
    DiscoverySources discovery;                       // where start-up and "Re-check" look for Reloaded-II
};

// Start-up with the running executable's folder and the real machine's discovery sources.
AppState create();
// The same start-up for a given mod folder and discovery sources. Never fails.
AppState create(const std::filesystem::path& mod_folder, const DiscoverySources& discovery);

// Carries out the action a frame recorded.
void run_action(AppState& state, const UiAction& action);

}  // namespace vantrell
