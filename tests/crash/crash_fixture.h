#pragma once
// A mod folder holding a copy of the built program, beside a synthetic game folder, for tests that
// run the program many times over and attack it from outside.

#include "app/app_fixture.h"
#include "app/apply.h"
#include "app/player_files.h"
#include "app/start_up.h"
#include "e2e/built_program.h"
#include "e2e/child_process.h"
#include "patch/table_writer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrell::test {

// What the generators themselves give for an input. Only for tests whose subject is how the set
// reaches the disk (kills, concurrent runs), not what the tables hold: a fault in a generator
// cannot show here. Tests of the contents use expected_tables() (app/expected_tables.h).
inline TableSet tables_as_generated(const std::vector<PatchPick>& picks, bool sigil_only, const TraitMask& mask) {
    TempDir out;
    PatchInput input;
    input.table_dir = out.path() / "tables";
    input.swap_dir = out.path() / ".swap";
    input.picks = picks;
    input.sigil_only = sigil_only;
    input.trait_mask = mask;
    if (!write_tables(synthetic_base_images(), input).ok()) return {};
    return read_table_set(input.table_dir);
}

struct RunFolder {
    TempDir root;
    std::filesystem::path game_exe = write_game_folder(root / "game", standard_game_archive());
    std::filesystem::path appdata = root.make_dir("appdata");  // no Reloaded-II: nothing is discovered
    std::filesystem::path mod = root.make_dir("mod");
    std::filesystem::path exe = mod / built_executable().filename();

    RunFolder() { std::filesystem::copy_file(built_executable(), exe); }

    std::filesystem::path tables() const { return table_dir(mod); }
    std::filesystem::path settings() const { return mod / "picker_settings.json"; }
    std::filesystem::path manifest() const { return mod / "ModConfig.json"; }

    // The settings file exactly as the program saves it for this selection, game path included.
    std::string settings_for(const Selection& s) const {
        return settings_text(s, ModPaths{"", platform::path_to_utf8(game_exe), mod});
    }
    // Replaced whole, so a run starting at the same moment never reads half of it.
    void save_selection(const Selection& s) const {
        if (platform::replace_file(settings(), settings_for(s))) throw std::runtime_error("settings");
    }
    // The lock wait, when given, is how long a run waits for another one in the folder.
    Environment environment(std::optional<std::chrono::milliseconds> lock_wait = std::nullopt) const {
        Environment variables{{"APPDATA", platform::path_to_utf8(appdata)}};
        if (lock_wait) variables.emplace_back(LOCK_WAIT_VARIABLE, std::to_string(lock_wait->count()));
        return variables;
    }
    ChildRun apply(std::optional<std::chrono::milliseconds> lock_wait = std::nullopt) const {
        return run_child(exe, {"--apply"}, environment(lock_wait), 60);
    }

    // What the next start does first, under the folder's lock: finish a swap that was cut off.
    platform::SwapRecovery recover() const {
        const platform::FileLock lock = platform::FileLock::acquire(lock_file_path(mod), std::chrono::seconds(30));
        return recover_table_swap(mod);
    }

    // Anything under GBFR but the folders down to the table folder and the eight tables.
    std::vector<std::string> strays() const {
        std::vector<std::string> found;
        if (!std::filesystem::exists(mod / "GBFR")) return found;
        const auto table_folder = tables().lexically_normal();
        const TableSet eight = read_table_set(table_folder);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mod / "GBFR")) {
            const auto path = entry.path().lexically_normal();
            const auto [end, ignored] =
                std::mismatch(path.begin(), path.end(), table_folder.begin(), table_folder.end());
            const bool on_the_way = entry.is_directory() && end == path.end();
            const std::string name = platform::path_to_utf8(path.filename());
            const bool table = path.parent_path() == table_folder && entry.is_regular_file() && eight.contains(name);
            if (!on_the_way && !table) found.push_back(platform::path_to_utf8(path));
        }
        return found;
    }

    // Names of our temporaries in the mod folder and the table directory, and the swap's work folder.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> names;
        for (const auto& folder : {mod, tables()}) {
            for (const auto& entry : platform::list_directory(folder).value_or(std::vector<std::filesystem::path>{})) {
                const std::string name = platform::path_to_utf8(entry.filename());
                if (name.ends_with(platform::TEMPORARY_SUFFIX)) names.push_back(name);
            }
        }
        if (platform::entry_exists(table_swap_dir(mod))) names.push_back(platform::path_to_utf8(table_swap_dir(mod)));
        return names;
    }
};

}  // namespace vantrell::test
