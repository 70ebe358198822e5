#pragma once
// A pretend roaming folder for Reloaded-II: ReloadedII.json, registered applications, a Mods
// folder, and stand-ins for the three fixed install places.

#include "fixtures/temp_dir.h"
#include "loader/mod_paths.h"
#include "platform/platform.h"

#include <nlohmann/json.hpp>

#include <string>

namespace vantrell::test {

class LoaderHome {
public:
    TempDir dir;

    std::string appdata() const { return utf8(dir / "Roaming"); }
    std::string applications() const { return utf8(dir / "Roaming/Reloaded-Mod-Loader-II/Apps"); }
    std::string mods() const { return utf8(dir / "Reloaded-II/Mods"); }
    std::string fallback(char drive) const { return utf8(dir / (std::string(1, drive) + "/Reloaded-II.exe")); }

    // Discovery pointed at this folder, with fallbacks F, C and D that exist only when created.
    DiscoverySources sources() const { return {appdata(), {fallback('F'), fallback('C'), fallback('D')}}; }
    DiscoverySources sources_without_appdata() const {
        return {std::nullopt, {fallback('F'), fallback('C'), fallback('D')}};
    }

    void write_loader_config_text(std::string_view text) const {
        dir.write("Roaming/Reloaded-Mod-Loader-II/ReloadedII.json", text);
    }
    void write_loader_config(const nlohmann::json& value) const { write_loader_config_text(value.dump(2)); }

    // A registered application: a folder under the applications folder holding AppConfig.json.
    void add_application(std::string_view folder, const nlohmann::json& config) const {
        dir.write("Roaming/Reloaded-Mod-Loader-II/Apps/" + std::string(folder) + "/AppConfig.json", config.dump(2));
    }

    void create_fallback(char drive) const { dir.write(std::string(1, drive) + "/Reloaded-II.exe", "MZ"); }

    static std::string utf8(const std::filesystem::path& path) { return platform::path_to_utf8(path); }
};

}  // namespace vantrell::test
