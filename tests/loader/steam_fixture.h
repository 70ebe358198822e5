#pragma once
// A pretend Steam installation: Steam's folder with its library list, library folders, the
// game's app manifest and executable. Files are written as Steam writes them (backslashes
// doubled inside quotes).

#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <string>
#include <vector>

namespace vantrell::test {

// Quoted as Steam quotes: backslashes and quotes escaped.
inline std::string vdf_quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

class SteamTree {
public:
    explicit SteamTree(const TempDir& dir) : dir_(dir) {}

    // Absolute UTF-8 path of a folder under the fixture.
    std::string folder(std::string_view relative) const { return platform::path_to_utf8(dir_ / relative); }

    // steamapps/libraryfolders.vdf in the current layout, listing these library folders.
    void write_library_list(std::string_view steam, const std::vector<std::string>& libraries) const {
        std::string text = "\"libraryfolders\"\n{\n";
        for (std::size_t i = 0; i < libraries.size(); ++i) {
            text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t" + vdf_quoted(libraries[i]) +
                    "\n\t\t\"label\"\t\t\"\"\n\t\t\"contentid\"\t\t\"7046545318811574893\"\n\t}\n";
        }
        write_library_list_text(steam, text + "}\n");
    }
    void write_library_list_text(std::string_view steam, std::string_view text) const {
        dir_.write(std::string(steam) + "/steamapps/libraryfolders.vdf", text);
    }

    void write_manifest(std::string_view library, std::string_view app_id, std::string_view installdir) const {
        dir_.write(std::string(library) + "/steamapps/appmanifest_" + std::string(app_id) + ".acf",
                   "\"AppState\"\n{\n\t\"appid\"\t\t\"" + std::string(app_id) + "\"\n\t\"name\"\t\t\"Some game\"\n" +
                       "\t\"installdir\"\t\t" + vdf_quoted(installdir) + "\n\t\"StateFlags\"\t\t\"4\"\n}\n");
    }

    // The game's manifest and executable in a library; returns the executable's UTF-8 path.
    std::string install_game(std::string_view library, std::string_view installdir) const {
        write_manifest(library, "881020", installdir);
        const std::string exe =
            std::string(library) + "/steamapps/common/" + std::string(installdir) + "/granblue_fantasy_relink.exe";
        return platform::path_to_utf8(dir_.write(exe, "MZ"));
    }

private:
    const TempDir& dir_;
};

}  // namespace vantrell::test
