#include "app/app_state.h"

#include "app/apply.h"
#include "app/settings.h"
#include "gamedata/game_tables.h"
#include "loader/launch.h"
#include "loader/mod_folder.h"
#include "patch/gacha_tables.h"

namespace vantrell {

AppState create() { return create(current_mod_folder(), system_discovery_sources()); }

AppState create(const std::filesystem::path& mod_folder, const DiscoverySources& discovery) {
    AppState state;
    state.discovery = discovery;
    state.paths.mod_folder = mod_folder;
    DetectedPaths detected = detect_paths(discovery);
    state.paths.reloaded_path = std::move(detected.reloaded_path);
    state.paths.game_path = std::move(detected.game_path);
    load_settings(state.selection, state.paths);

    // Read once: the first-run write needs the images and the window needs the lot capacity.
    BaseImagesResult game_tables = read_base_images(state.paths.game_path);
    first_run_setup(state.selection, state.paths, game_tables);
    state.lot_capacity = game_tables.ok() ? lot_capacity(game_tables.images[TableId::GachaLot]) : DEFAULT_LOT_CAPACITY;

    state.status = START_STATUS;
    state.requirements = check_requirements(discovery);
    return state;
}

namespace {

// Applies and keeps the lot capacity up to date with every read of the game's tables.
std::optional<ApplyError> run_apply(AppState& state) {
    ApplyResult result = apply(state.selection, state.paths);
    if (result.lot_capacity) state.lot_capacity = *result.lot_capacity;
    return result.error;
}

}  // namespace

void run_action(AppState& state, const UiAction& action) {
    using Kind = UiAction::Kind;
    switch (action.kind) {
    case Kind::None: break;
    case Kind::Apply:
        if (auto error = run_apply(state)) {
            state.status = apply_failure_status(*error, false);
        } else {
            state.status = APPLIED_STATUS;
        }
        break;
    case Kind::ApplyAndRun:
        if (auto error = run_apply(state)) {
            state.status = apply_failure_status(*error, true);
        } else {
            state.status = start_reloaded(state.paths);
        }
        break;
    case Kind::SaveSettings: save_settings(state.selection, state.paths); break;
    case Kind::RecheckRequirements:
        state.requirements = check_requirements(state.discovery);
        state.status = RECHECKED_STATUS;
        break;
    case Kind::AddPick: add_pick(state.selection.picks, action.group); break;
    case Kind::RemovePick:
        remove_pick(state.selection.picks, action.position);
        save_settings(state.selection, state.paths);
        break;
    case Kind::EditPick: begin_edit(state.selection.picks, action.position); break;
    case Kind::SavePick:
        end_edit(state.selection.picks, action.position);
        save_settings(state.selection, state.paths);
        break;
    }
}

}  // namespace vantrell
