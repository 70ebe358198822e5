#pragma once
// A synthetic game folder and an empty mod folder side by side, and the tables found in a mod
// folder, to compare with the expected ones (expected_tables.h).

#include "app/state.h"
#include "catalogue/selection.h"
#include "expected_tables.h"
#include "fixtures/base_tables_fixture.h"
#include "fixtures/game_folder_fixture.h"
#include "fixtures/temp_dir.h"
#include "loader/mod_folder.h"
#include "platform/platform.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vantrell::test {

inline constexpr std::array<TableId, TABLE_COUNT> ALL_TABLES{
    TableId::GachaLot, TableId::GachaRateGroup, TableId::Gem,     TableId::Gacha,
    TableId::SkillLot, TableId::SkillTypeLot,   TableId::GemRare, TableId::GemMixSuccess,
};

// File name -> content (none when missing) of the eight tables in a directory.
inline TableSet read_table_set(const std::filesystem::path& dir) {
    TableSet set;
    for (TableId id : ALL_TABLES) {
        std::string name(table_file_name(id));
        set[name] = test::file_content(dir / platform::path_from_utf8(name));
    }
    return set;
}

struct AppFolders {
    TempDir root;
    std::filesystem::path game_exe = write_game_folder(root / "game", standard_game_archive());
    std::filesystem::path mod = root.make_dir("mod");

    std::filesystem::path tables() const { return table_dir(mod); }
    std::filesystem::path settings() const { return mod / "picker_settings.json"; }
    std::filesystem::path manifest() const { return mod / "ModConfig.json"; }
    ModPaths paths() const { return ModPaths{"", platform::path_to_utf8(game_exe), mod}; }
    ModPaths paths_without_game() const { return ModPaths{"", platform::path_to_utf8(root / "no-game/game.exe"), mod}; }
    std::optional<std::string> settings_file() const { return test::file_content(settings()); }
    // A file where the table folder's parent must be: the tables are staged, then cannot be put in
    // place, and the system's own error says why.
    void block_table_folder() const { root.write("mod/GBFR/data/system", "in the way"); }
    void unblock_table_folder() const { std::filesystem::remove(mod / "GBFR" / "data" / "system"); }
};

// What the runs so far wrote to the run log.
inline std::string log_text(const AppFolders& f) { return file_content(f.mod / "Vantrell.log").value_or(""); }

// The run log once the state's writes of it are done: a window's lane has run everything asked
// for, a headless state has written its log as its run does at the end.
inline std::string written_log(AppState& state) {
    if (state.jobs->mode() == JobRunner::Mode::InPlace) {
        flush_log_at_end(state);
    } else {
        state.jobs->settle(state);
    }
    return file_content(state.paths.mod_folder / "Vantrell.log").value_or("");
}

// A selection of one exact pick of that catalogue entry, sigils only: a different table set for
// each entry.
inline Selection one_pick(std::size_t entry) {
    Selection s;
    s.picks = {Pick{entry, 0, false}};
    return s;
}

// Every file under a folder with its bytes and modification time, to tell that nothing was
// written there (a file written again with the same bytes shows too). Lock files are left out:
// every run opens one.
using FolderSnapshot = std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>>;

inline FolderSnapshot folder_snapshot(const std::filesystem::path& folder) {
    FolderSnapshot files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == "vantrell.lock") continue;
        files[platform::path_to_utf8(entry.path().lexically_relative(folder))] = {
            test::file_content(entry.path()).value_or(""), entry.last_write_time()};
    }
    return files;
}

// The game's data.i and data.N as an update leaves them, written well after the apply before it:
// an hour later than they say. A file system may give everything written within a second the
// same time, and a test writes the game again within milliseconds.
inline void written_later(const std::filesystem::path& game_folder) {
    for (const auto& entry : std::filesystem::directory_iterator(game_folder)) {
        if (!entry.path().filename().string().starts_with("data.")) continue;
        std::filesystem::last_write_time(entry.path(), entry.last_write_time() + std::chrono::hours(1));
    }
}

// Discovery that finds nothing: no APPDATA, no fallback install places.
inline DiscoverySources no_discovery() { return DiscoverySources{std::nullopt, {}}; }

}  // namespace vantrell::test
