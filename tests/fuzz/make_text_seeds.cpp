// make_text_seeds <target> <dir>: writes seed inputs for one of the text readers' fuzz targets
// (key_values, reloaded_settings, app_config, mod_config, picker_settings, presets,
// applied_record, share_code), so the fuzzer starts from files as Steam, Reloaded-II and this
// program write them: the program's own files by its own writers, the others as those programs
// lay them out, in each encoding a byte-order mark can name.

#include "app/on_disk.h"
#include "app/player_files.h"
#include "catalogue/share_code.h"
#include "loader/mod_folder.h"
#include "loader/text_encodings.h"
#include "platform/platform.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vantrell;
using nlohmann::json;
using Seeds = std::vector<std::pair<std::string, std::string>>;

// A selection that uses every part of the files: pinned and random picks, a pool, exclusions.
Selection sample_selection() {
    Selection selection;
    // Drops whatever picks a new Selection starts with, because the loop below counts up to four
    // from the size of this list.
    selection.picks.clear();
    for (std::size_t i = 0; i < SIGIL_COUNT && selection.picks.size() < 4; ++i) {
        if (SIGIL_CATALOGUE[i].second_trait == SecondTraitKind::Random) {
            // The size before the push drives the alternation: sizes 0, 1, 2 and 3 give the values
            // 1, 0, 1 and 0, so both values occur among the picks with a random second trait.
            selection.picks.push_back({i, selection.picks.size() % 2 == 0 ? 1u : 0u, false});
        }
    }
    // Added after the loop, so the selection has at least one pick even if the catalogue had no
    // entry of the kind searched for.
    selection.picks.push_back({0, 0, false});
    std::size_t pooled = 0;
    for (std::size_t i = 0; i < SIGIL_COUNT && pooled < 5; ++i) {
        // The comma keeps both steps under the if: only an eligible sigil enters the pool and
        // counts towards the limit of five.
        if (SIGIL_CATALOGUE[i].gacha_eligible) selection.gacha_pool[i] = true, ++pooled;
    }
    selection.trait_allowed[0] = 0;
    selection.trait_allowed[3] = 0;
    selection.gacha_mode = true;
    selection.sigil_only = false;
    return selection;
}

// The text itself, and the same text saved with a UTF-8 mark and as UTF-16 in both byte orders.
void add_encoded(Seeds& seeds, const std::string& name, const std::string& text) {
    // Gives one seed for each member of ALL_SAVED. The encoding's name ends up in a file name, so
    // its spaces become underscores, as in "settings.UTF-16_LE".
    for (const test::Saved saved : test::ALL_SAVED) {
        std::string suffix = test::saved_name(saved);
        for (char& c : suffix) {
            if (c == ' ') c = '_';
        }
        seeds.emplace_back(name + "." + suffix, test::saved_as(text, saved));
    }
}

Seeds key_values_seeds() {
    Seeds seeds;
    // The nested layout, where each numbered block holds a "path". The second library has a Linux
    // path and none of the optional keys, so a reader meets both a full block and a minimal one.
    add_encoded(seeds, "libraryfolders",
                "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"C:\\\\Program Files (x86)\\\\Steam\"\n"
                "\t\t\"label\"\t\t\"\"\n\t\t\"contentid\"\t\t\"7046545318811574893\"\n\t\t\"apps\"\n\t\t{\n"
                "\t\t\t\"881020\"\t\t\"90145882523\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t"
                "\"/run/media/mmcblk0p1\"\n\t}\n}\n");
    // The flat layout, where the number maps straight to the path and the other keys sit on the
    // same level. A reader has to tell "1" from keys such as "ContentStatsID".
    seeds.emplace_back("libraryfolders_old",
                       "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
                       "\t\"ContentStatsID\"\t\t\"-123\"\n\t\"1\"\t\t\"D:\\\\SteamLibrary\"\n}\n");
    add_encoded(seeds, "appmanifest",
                "\"AppState\"\n{\n\t\"appid\"\t\t\"881020\"\n\t\"name\"\t\t\"Granblue Fantasy: Relink\"\n"
                "\t\"installdir\"\t\t\"Granblue Fantasy Relink\"\n\t\"StateFlags\"\t\t\"4\"\n"
                "\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"english\"\n\t}\n}\n");
    // Covers syntax the other seeds lack: a line comment, a condition in brackets after a value,
    // and a key and value without quotes.
    seeds.emplace_back("comments_and_conditions", "// written by hand\n\"a\" { \"b\" \"c\" [$WIN32] k v }\n");
    return seeds;
}

Seeds reloaded_settings_seeds() {
    // The drive Z: is how Wine shows the Linux root, so these are the paths of an installation on
    // a Linux machine.
    const std::string root = "Z:\\home\\deck\\Desktop\\Reloaded-II - Granblue Fantasy Relink\\";
    Seeds seeds;
    // The JSON writer doubles each backslash, so the single ones in root come out as valid
    // escapes.
    add_encoded(seeds, "settings",
                json{{"LauncherPath", root + "Reloaded-II.exe"},
                     {"ApplicationConfigDirectory", root + "Apps"},
                     {"ModConfigDirectory", root + "Mods"},
                     {"ModUserConfigDirectory", root + "User\\Mods"},
                     {"PluginConfigDirectory", root + "Plugins"},
                     {"LoaderPath64", root + "Loader\\x64\\Reloaded.Mod.Loader.dll"},
                     {"FirstLaunch", false},
                     {"Language", "en-GB.xaml"}}
                    .dump(2));
    // Holds only two keys, one of them with an empty text, which counts as naming nothing and not
    // as an empty path.
    seeds.emplace_back("few_keys", R"({"LoaderPath64": "C:\\R2\\x64\\Loader.dll", "ModConfigDirectory": ""})");
    // Written by hand because the JSON library never puts a comma before a closing brace.
    seeds.emplace_back("trailing_comma", "{\n  \"LauncherPath\": \"C:\\\\R2\\\\Reloaded-II.exe\",\n}");
    return seeds;
}

Seeds app_config_seeds() {
    Seeds seeds;
    // Mixes a relative path, empty texts, an empty list, a null and an empty object. json::array()
    // is spelled out because empty braces would not give an empty list.
    add_encoded(seeds, "app",
                json{{"AppId", "granblue_fantasy_relink.exe"},
                     {"AppName", "Granblue Fantasy: Relink"},
                     {"AppLocation", "..\\..\\Games\\Granblue Fantasy Relink\\granblue_fantasy_relink.exe"},
                     {"AppArguments", ""},
                     {"AutoInject", false},
                     {"DontInject", false},
                     {"EnabledMods", {"gbfrelink.utility.manager", "reloaded.sharedlib.hooks", "gbfr.vantrell"}},
                     {"SortedMods", json::array()},
                     {"WorkingDirectory", nullptr},
                     {"PluginData", json::object()}}
                    .dump(2));
    return seeds;
}

Seeds mod_config_seeds() {
    // Ours is the largest: once as written, once as Notepad saves it.
    Seeds seeds{{"ours", std::string(manifest_text())},
                {"ours.UTF-16_LE", test::saved_as(manifest_text(), test::Saved::Utf16LeMarked)}};
    // This small manifest goes through every encoding, whereas ours is stored in two forms only.
    // CanUnload is null here, so a key that is present but has no value is covered too.
    add_encoded(seeds, "loader",
                json{{"ModId", "gbfrelink.utility.manager"},
                     {"ModName", "GBFR Mod Manager"},
                     {"ModVersion", "2.0.1"},
                     {"ModDependencies", {"reloaded.sharedlib.hooks"}},
                     {"CanUnload", nullptr},
                     {"HasExports", true},
                     {"IsLibrary", false},
                     {"SupportedAppId", {"granblue_fantasy_relink.exe"}}}
                    .dump(2));
    return seeds;
}

ModPaths sample_paths() {
    ModPaths paths;
    paths.reloaded_path = "C:\\Reloaded-II\\Reloaded-II.exe";
    paths.game_path = "D:\\SteamLibrary\\steamapps\\common\\Granblue Fantasy Relink\\granblue_fantasy_relink.exe";
    return paths;
}

Seeds picker_settings_seeds() {
    return {{"default", settings_text(Selection{}, ModPaths{})},
            {"sample", settings_text(sample_selection(), sample_paths())}};
}

// An empty list still gives a complete text. The second seed pairs a preset that uses every part
// of a selection with one that keeps the defaults.
Seeds presets_seeds() {
    return {{"empty", presets_text({})},
            {"two", presets_text({Preset{"Aegis farm", sample_selection()}, Preset{"Plain", Selection{}}})}};
}

Seeds applied_record_seeds() {
    AppliedRecord record;
    record.vantrell_version = "1.0.0";
    record.game_version = "2.0.2";
    record.applied_at = "2026-12-16 14:03:09";
    for (std::size_t i = 0; i < record.game_tables.size(); ++i) record.game_tables[i] = "0123456789abcdef";
    // Stops one short of the end, so the last written table keeps its initial value: with three
    // tables, 0 and 1 are filled and 2 is not. The record therefore shows both a filled and an
    // unfilled entry.
    for (std::size_t i = 0; i + 1 < record.written_tables.size(); ++i) record.written_tables[i] = "fedcba9876543210";
    record.selection = sample_selection();
    Seeds seeds{{"sample", applied_record_text(record)}};
    // The first text is already made at this point, so the two seeds differ only in this flag.
    record.removed = true;
    seeds.emplace_back("removed", applied_record_text(record));
    return seeds;
}

// The wrapped seed is the sample code with a line break and two spaces in its middle: a code of 41
// characters is split into 20 and 21.
Seeds share_code_seeds() {
    const std::string code = encode_share_code(sample_selection());
    // As a chat wraps it.
    const std::string wrapped = code.substr(0, code.size() / 2) + "\n  " + code.substr(code.size() / 2);
    return {{"default", encode_share_code(Selection{})}, {"sample", code}, {"wrapped", wrapped}};
}

}  // namespace

int main(int argc, char** argv) {
    // The map is sorted by name, so the usage text lists the targets in alphabetical order. A new
    // target needs an entry here to be reachable.
    const std::map<std::string, Seeds (*)()> targets = {
        {"key_values", key_values_seeds},           {"reloaded_settings", reloaded_settings_seeds},
        {"app_config", app_config_seeds},           {"mod_config", mod_config_seeds},
        {"picker_settings", picker_settings_seeds}, {"presets", presets_seeds},
        {"applied_record", applied_record_seeds},   {"share_code", share_code_seeds},
    };
    // A wrong number of arguments and an unknown target both end up as end(), so one branch
    // handles both, and argv[1] is looked at only when it exists.
    const auto target = argc == 3 ? targets.find(argv[1]) : targets.end();
    if (target == targets.end()) {
        std::cerr << "usage: make_text_seeds <target> <dir>; targets:";
        for (const auto& [name, make] : targets) std::cerr << ' ' << name;
        std::cerr << '\n';
        return 2;
    }
    const std::filesystem::path dir = platform::path_from_utf8(argv[2]);
    std::filesystem::create_directories(dir);
    // The seeds are made only now, for the chosen target, and the returned list lives until the
    // loop ends.
    for (const auto& [name, bytes] : target->second()) {
        if (platform::write_file(dir / name, bytes)) {
            std::cerr << "make_text_seeds: cannot write " << name << '\n';
            return 1;
        }
    }
    return 0;
}
