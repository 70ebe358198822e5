#include "app/apply.h"

#include "app/patch_picks.h"
#include "app/settings.h"
#include "loader/mod_folder.h"
#include "patch/gacha_tables.h"
#include "patch/table_writer.h"
#include "platform/platform.h"

namespace vantrell {

ApplyResult apply(const Selection& selection, const ModPaths& paths) {
    ApplyResult result;
    BaseImagesResult game = read_base_images(paths.game_path);
    if (!game.ok()) {
        result.error = ApplyError{ApplyError::Kind::ReadTables, game.error};
        return result;
    }
    result.lot_capacity = lot_capacity(game.images.gacha_lot);

    PatchInput input;
    input.table_dir = table_dir(paths.mod_folder);
    input.picks = build_patch_picks(selection);
    input.sigil_only = selection.sigil_only;
    input.trait_mask = patch_trait_mask(selection);
    if (std::error_code ec = write_tables(game.images, input)) {
        result.error = ApplyError{ApplyError::Kind::WriteTables, platform::error_text(ec)};
        return result;
    }
    save_settings(selection, paths);
    return result;
}

void first_run_setup(const Selection& selection, const ModPaths& paths, const BaseImagesResult& game_tables) {
    std::vector<PatchPick> picks = build_patch_picks(selection);
    ensure_manifest(paths.mod_folder);

    std::filesystem::path dir = table_dir(paths.mod_folder);
    if (platform::entry_exists(dir / platform::path_from_utf8(table_file_name(TableId::GachaLot)))) return;
    if (!game_tables.ok()) return;  // the first apply reports it

    PatchInput input;
    input.table_dir = std::move(dir);
    input.picks = std::move(picks);
    input.sigil_only = selection.sigil_only;
    input.trait_mask = all_traits_allowed();
    (void)write_tables(game_tables.images, input);
}

std::string apply_failure_status(const ApplyError& error, bool and_run) {
    if (error.kind == ApplyError::Kind::ReadTables) return "Could not read the game's tables: " + error.text;
    std::string status = "Could not write tables: " + error.text;
    if (!and_run) status += ". Is the game running / folder read-only?";
    return status;
}

}  // namespace vantrell
