#include "loader/mod_folder.h"

#include "loader/json_file.h"
#include "loader/mod_ids.h"
#include "platform/platform.h"

#include <array>
#include <span>
#include <string>

namespace vantrell {

namespace {

std::string quoted_list(std::span<const std::string_view> items) {
    std::string out = "[ ";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += '"';
        out += items[i];
        out += '"';
    }
    out += " ]";
    return out;
}

// Written byte for byte (not by a JSON writer) so every machine gets the identical file. Built
// by appending: GCC 12 warns falsely (-Wrestrict) about long chains of "..." + std::string.
std::string build_manifest_text() {
    const std::string loader(LOADER_MOD_ID);
    std::string text = "{\n  \"ModId\": \"";
    text += OUR_MOD_ID;
    text +=
        "\",\n"
        "  \"ModName\": \"Vantrell\",\n"
        "  \"ModAuthor\": \"Dalmorn\",\n"
        "  \"ModVersion\": \"1.0.0\",\n"
        "  \"ModDescription\": \"Pick which sigil(s) Transmarvel gives you. Unique sigils: War Elemental+, "
        "Untouchable+, Flight over Fight+, Potent Greens+, Auto Potion+, Roll of the Die+, the echo sigils, "
        "Alpha/Beta/Gamma+, the Celestials, Divergence, Fatebreaker, plus the one-of-a-kind event sigils (Immortal "
        "Shell, In a Pinch, Sumo Force, the crab set; the game blocks duplicates of most of these, the app warns "
        "you). Character sigils: the three + sigils and the Awakening+ of every character. Transmarvel sigils: the "
        "26 standard V+ sigils of the vanilla pool. For sigils with a random 2nd trait you can pin the trait you "
        "want (always a natural roll for that sigil). With several picks set, Transmarvel splits evenly between "
        "them. Or turn on gacha mode: check every sigil you want in the pool and Transmarvel rolls randomly among "
        "them, 2nd traits stay random. Gacha mode can also exclude traits from the random 2nd-trait roll (this "
        "filter applies to every sigil that rolls a random 2nd trait, not only Transmarvel ones). By default it "
        "also skips wrightstones so every Transmarvel is a sigil (can be turned off in the GUI). Note: some unique "
        "picks (marked in the GUI) are real game sigils that the vanilla Transmarvel pool does not contain; this "
        "mod adds them to it. Set it up with the included Vantrell.exe. See README.txt.\",\n"
        "  \"ModDll\": \"\",\n"
        "  \"ModIcon\": \"\",\n"
        "  \"IsLibrary\": false,\n"
        "  \"ReleaseMetadataFileName\": \"";
    text += OUR_MOD_ID;
    text +=
        ".ReleaseMetadata.json\",\n"
        "  \"IgnoreRegexes\": [ \".*\\\\.json\" ],\n"
        "  \"IncludeRegexes\": [ \"\\\\.deps\\\\.json\", \"\\\\.runtimeconfig\\\\.json\", \"ModConfig\\\\.json\" ],\n"
        "  \"PluginData\": { \"GitHubDependencies\": { \"IdToConfigMap\": { \"";
    text += loader;
    text += "\": { \"Config\": { \"UserName\": \"";
    text += LOADER_GITHUB_OWNER;
    text += "\", \"RepositoryName\": \"";
    text += loader;
    text += "\", \"UseReleaseTag\": true, \"AssetFileName\": \"Mod.zip\" }, \"ReleaseMetadataName\": \"";
    text += loader;
    text +=
        ".ReleaseMetadata.json\" } } } },\n"
        "  \"IsUniversalMod\": false,\n"
        "  \"ModDependencies\": ";
    text += quoted_list(std::array{LOADER_MOD_ID});
    text +=
        ",\n"
        "  \"OptionalDependencies\": [],\n"
        "  \"SupportedAppId\": ";
    text += quoted_list(GAME_EXE_NAMES);
    text +=
        ",\n"
        "  \"ProjectUrl\": \"\"\n"
        "}\n";
    return text;
}

}  // namespace

std::string_view manifest_text() {
    static const std::string text = build_manifest_text();
    return text;
}

std::optional<std::filesystem::path> mod_folder_of(const std::filesystem::path& executable) {
    auto folder = executable.parent_path();
    if (folder.empty()) return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> current_mod_folder() {
    const auto executable = platform::executable_path();
    if (!executable) return std::nullopt;
    return mod_folder_of(*executable);
}

std::filesystem::path table_dir(const std::filesystem::path& mod_folder) {
    return mod_folder / "GBFR" / "data" / "system" / "table";
}

std::filesystem::path table_swap_dir(const std::filesystem::path& mod_folder) { return mod_folder / ".vantrell-swap"; }

platform::SwapRecovery recover_table_swap(const std::filesystem::path& mod_folder) {
    return platform::recover_folder_swap({table_dir(mod_folder), table_swap_dir(mod_folder)});
}

std::filesystem::path lock_file_path(const std::filesystem::path& mod_folder) { return mod_folder / "vantrell.lock"; }

bool is_damaged_manifest(std::string_view text) {
    if (text.size() < manifest_text().size() && manifest_text().starts_with(text)) return true;  // empty or cut short
    if (parse_json_text(text)) return false;
    // A player's notes in comments do not make it ours to replace. (The parser would end the text
    // at a NUL byte, which JSON text never holds.)
    return text.find('\0') != std::string_view::npos || !nlohmann::json::accept(text.begin(), text.end(), true);
}

bool is_first_release_manifest(std::string_view text) {
    // The first release sent Reloaded-II to an account that is not the loader's owner for the
    // loader mod; a player who copied in only the new program would keep that for good.
    std::string owner = "\"UserName\": \"";
    owner += LOADER_GITHUB_OWNER;
    owner += '"';
    std::string first(manifest_text());
    first.replace(first.find(owner), owner.size(), "\"UserName\": \"Ferrowind\"");
    return text == first;
}

void ensure_manifest(const std::filesystem::path& mod_folder) {
    const auto manifest = mod_folder / "ModConfig.json";
    const platform::FileBytes existing = platform::read_file(manifest, JSON_FILE_MAX_BYTES);
    // Anything that is not plainly a manifest of ours gone wrong is the player's and stays.
    const bool replace =
        existing.ok() && (is_damaged_manifest(existing.bytes) || is_first_release_manifest(existing.bytes));
    if (existing.outcome != platform::ReadOutcome::Missing && !replace) return;
    // A failure only means Reloaded-II will not list the mod; start-up carries on regardless.
    (void)platform::replace_file(manifest, manifest_text());
}

void remove_killed_runs_leftovers(const std::filesystem::path& mod_folder, bool table_folder) {
    platform::remove_dead_temporaries(mod_folder);
    if (table_folder) platform::remove_dead_temporaries(table_dir(mod_folder));
}

}  // namespace vantrell
