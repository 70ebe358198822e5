#pragma once
// A Reloaded-II installation whose settings do not say plainly where its folders are: a portable
// one whose settings name old folders, one whose Mods folder was moved away, a game registered
// with a relative AppLocation, and a game registered twice. Either on this system (settings under
// APPDATA) or in a Proton prefix (settings in the game's prefix, paths written on Z: and C:).
// The game itself is left to the test: it goes in game_folder().

#include "fixtures/temp_dir.h"
#include "loader/discovery_sources.h"
#include "loader/steam_fixture.h"
#include "platform/platform.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell::test {

enum class TreeLayout { Native, Proton };

// The layouts this system can have: a Proton prefix only outside Windows.
inline std::vector<TreeLayout> tree_layouts() {
#ifdef _WIN32
    return {TreeLayout::Native};
#else
    return {TreeLayout::Native, TreeLayout::Proton};
#endif
}

// A path with links and dots resolved, for comparing where two paths lead.
inline std::optional<std::filesystem::path> resolved(const std::filesystem::path& path) {
    return platform::resolved_path(path);
}

enum class TreeKind {
    PortableStaleKeys,    // portable.txt beside Reloaded-II.exe; the settings name other folders that exist
    ModsFolderGone,       // ModConfigDirectory names a folder that no longer exists
    RelativeAppLocation,  // the game's AppLocation is relative to its AppConfig.json folder
    DupFirstMissing,      // two registrations; the first names an executable that is not there
};

inline constexpr std::string_view LOADER_VERSION_IN_TREE = "2.0.1";
// What an old Reloaded-II's Mods folder holds, so a test can tell which folder was read.
inline constexpr std::string_view STALE_LOADER_VERSION = "1.0.0";

class ReloadedTree {
public:
    ReloadedTree(const TempDir& dir, TreeLayout layout, TreeKind kind)
        : dir_(dir),
          layout_(layout),
          base_(layout == TreeLayout::Native ? dir / "machine" : dir / "home/deck/Desktop") {
        if (layout == TreeLayout::Proton) make_prefix();
        write_reloaded(kind);
    }

    std::filesystem::path reloaded_folder() const { return base_ / "Reloaded-II"; }
    std::filesystem::path reloaded_exe() const { return reloaded_folder() / "Reloaded-II.exe"; }
    std::filesystem::path mods() const { return reloaded_folder() / "Mods"; }
    std::filesystem::path applications() const { return reloaded_folder() / "Apps"; }
    std::filesystem::path own_mod() const { return mods() / "gbfr.vantrell"; }
    std::filesystem::path game_folder() const { return base_ / "Games" / "Granblue Fantasy Relink"; }
    std::filesystem::path game_exe() const { return game_folder() / "granblue_fantasy_relink.exe"; }
    // An older installation's folders, which still exist.
    std::filesystem::path stale_folder() const {
        return layout_ == TreeLayout::Native ? base_ / "Old Reloaded-II" : prefix() / "drive_c/Reloaded-II";
    }
    std::filesystem::path home() const { return dir_ / "home/deck"; }
    std::filesystem::path appdata() const { return dir_ / "machine/Roaming"; }
    std::filesystem::path prefix() const { return steam_root() / "steamapps/compatdata/881020/pfx"; }

    DiscoverySources sources() const {
        DiscoverySources sources;
        sources.home = platform::path_to_utf8(home());
        if (layout_ == TreeLayout::Native) {
            sources.appdata = platform::path_to_utf8(appdata());
        } else {
            sources.windows_programs = WindowsProgramStart::Protontricks;
        }
        return sources;
    }

    // A path of this system as Reloaded-II writes it: as it is here; in the prefix, on its C:
    // drive when inside drive_c, else on Z:.
    std::string written(const std::filesystem::path& path) const {
        if (layout_ == TreeLayout::Native) return platform::path_to_utf8(path);
        const std::string text = platform::path_to_utf8(path);
        const std::string drive_c = platform::path_to_utf8(prefix() / "drive_c");
        std::string out = text.starts_with(drive_c + "/") ? "C:" + text.substr(drive_c.size()) : "Z:" + text;
        for (char& c : out) {
            if (c == '/') c = '\\';
        }
        return out;
    }

    std::filesystem::path loader_config_file() const {
        const std::filesystem::path roaming =
            layout_ == TreeLayout::Native ? appdata() : prefix() / "drive_c/users/steamuser/AppData/Roaming";
        return roaming / "Reloaded-Mod-Loader-II/ReloadedII.json";
    }

private:
    const TempDir& dir_;
    TreeLayout layout_;
    std::filesystem::path base_;

    std::filesystem::path steam_root() const { return home() / ".local/share/Steam"; }

    void write(const std::filesystem::path& file, std::string_view content) const {
        std::filesystem::create_directories(file.parent_path());
        (void)platform::write_file(file, content);
    }
    void write_json(const std::filesystem::path& file, const nlohmann::json& value) const {
        write(file, value.dump(2));
    }

    // Steam with one library and the game's prefix in it, with Wine's drive links.
    void make_prefix() const {
        const std::string library = platform::path_to_utf8(steam_root());
        write(steam_root() / "steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t" + vdf_quoted(library) + "\n\t}\n}\n");
        std::filesystem::create_directories(prefix() / "drive_c/users/steamuser");
        std::filesystem::create_directories(prefix() / "dosdevices");
        std::filesystem::create_directory_symlink("../drive_c", prefix() / "dosdevices/c:");
        std::filesystem::create_directory_symlink("/", prefix() / "dosdevices/z:");
    }

    void add_mod(const std::filesystem::path& mods, std::string_view folder, const nlohmann::json& manifest) const {
        write_json(mods / folder / "ModConfig.json", manifest);
    }

    void add_application(const std::filesystem::path& applications, std::string_view folder, std::string_view id,
                         const std::string& location, const nlohmann::json& enabled) const {
        write_json(applications / folder / "AppConfig.json", {{"AppId", id},
                                                              {"AppName", "Granblue Fantasy: Relink"},
                                                              {"AppLocation", location},
                                                              {"EnabledMods", enabled}});
    }

    void write_reloaded(TreeKind kind) const {
        write(reloaded_exe(), "MZ");
        const nlohmann::json enabled = {"gbfrelink.utility.manager", "reloaded.sharedlib.hooks", "gbfr.vantrell",
                                        "other.tables"};
        add_mod(mods(), "gbfrelink.utility.manager",
                {{"ModId", "gbfrelink.utility.manager"},
                 {"ModName", "GBFR Mod Manager"},
                 {"ModVersion", LOADER_VERSION_IN_TREE},
                 {"ModDependencies", {"reloaded.sharedlib.hooks"}}});
        add_mod(mods(), "reloaded.sharedlib.hooks", {{"ModId", "reloaded.sharedlib.hooks"}});
        add_mod(mods(), "gbfr.vantrell", {{"ModId", "gbfr.vantrell"}});
        add_mod(mods(), "other.tables", {{"ModId", "other.tables"}, {"ModName", "Other Tables"}});
        write(mods() / "other.tables/GBFR/data/system/table/gem.tbl", "table");

        const std::string game_id = "granblue_fantasy_relink.exe";
        nlohmann::json settings = {{"LauncherPath", written(reloaded_exe())},
                                   {"ApplicationConfigDirectory", written(applications())},
                                   {"ModConfigDirectory", written(mods())},
                                   {"ModUserConfigDirectory", written(reloaded_folder() / "User/Mods")},
                                   {"PluginConfigDirectory", written(reloaded_folder() / "Plugins")}};
        switch (kind) {
        case TreeKind::PortableStaleKeys: {
            write(reloaded_folder() / "portable.txt", "");
            const std::filesystem::path stale = stale_folder();
            settings["ApplicationConfigDirectory"] = written(stale / "Apps");
            settings["ModConfigDirectory"] = written(stale / "Mods");
            settings["ModUserConfigDirectory"] = written(stale / "User/Mods");
            settings["PluginConfigDirectory"] = written(stale / "Plugins");
            add_mod(stale / "Mods", "gbfrelink.utility.manager",
                    {{"ModId", "gbfrelink.utility.manager"}, {"ModVersion", STALE_LOADER_VERSION}});
            add_application(stale / "Apps", game_id, game_id, written(stale / "Game/granblue_fantasy_relink.exe"),
                            nlohmann::json::array());
            add_application(applications(), game_id, game_id, written(game_exe()), enabled);
            break;
        }
        case TreeKind::ModsFolderGone:
            settings["ModConfigDirectory"] = written(base_ / "Moved Away/Mods");
            add_application(applications(), game_id, game_id, written(game_exe()), enabled);
            break;
        case TreeKind::RelativeAppLocation:
            // From Apps/granblue_fantasy_relink.exe up to the folder holding Reloaded-II.
            add_application(applications(), game_id, game_id,
                            R"(..\..\..\Games\Granblue Fantasy Relink\granblue_fantasy_relink.exe)", enabled);
            break;
        case TreeKind::DupFirstMissing:
            add_application(applications(), game_id, game_id,
                            written(base_ / "Old Games/Granblue Fantasy Relink/granblue_fantasy_relink.exe"),
                            nlohmann::json::array());
            add_application(applications(), game_id + "_dup", game_id + "_dup", written(game_exe()), enabled);
            break;
        }
        write_json(loader_config_file(), settings);
    }
};

}  // namespace vantrell::test
