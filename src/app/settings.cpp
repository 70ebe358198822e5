#include "app/settings.h"

#include "loader/json_file.h"
#include "platform/platform.h"

#include <nlohmann/json.hpp>

namespace vantrell {

namespace {

using nlohmann::json;

const json* member(const json& root, const char* key) {
    if (!root.is_object()) return nullptr;
    auto it = root.find(key);
    return it == root.end() ? nullptr : &*it;
}

void take_path(const json& root, const char* key, std::string& path) {
    const json* value = member(root, key);
    if (value && value->is_string() && !value->get_ref<const std::string&>().empty()) {
        path = value->get<std::string>();
    }
}

bool take_bool(const json& root, const char* key, bool fallback) {
    const json* value = member(root, key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

// Calls f for every string element of an array member; anything else is skipped.
template <typename F>
void for_each_string(const json& root, const char* key, F&& f) {
    const json* value = member(root, key);
    if (!value || !value->is_array()) return;
    for (const json& element : *value) {
        if (element.is_string()) f(element.get_ref<const std::string&>());
    }
}

std::vector<Pick> read_picks(const json& root) {
    std::vector<Pick> picks;
    const json* value = member(root, "picks");
    if (!value || !value->is_array()) return picks;
    for (const json& element : *value) {
        const json* sigil = member(element, "sigil");
        if (!sigil || !sigil->is_string()) continue;
        std::optional<std::size_t> index = find_sigil(sigil->get_ref<const std::string&>());
        if (!index) continue;
        bool taken = false;
        for (const Pick& p : picks) taken = taken || p.index == *index;
        if (taken) continue;  // the first pick of an entry wins, with its own trait
        SubChoice sub = 0;
        const json* sub_value = member(element, "sub");
        if (sub_value && sub_value->is_string()) {
            sub = pool_position(SIGIL_CATALOGUE[*index], sub_value->get_ref<const std::string&>());
        }
        picks.push_back(Pick{*index, sub, false});
    }
    return picks;
}

}  // namespace

std::filesystem::path settings_path(const std::filesystem::path& mod_folder) {
    return mod_folder / platform::path_from_utf8(SETTINGS_FILE_NAME);
}

SettingsLoad apply_settings_text(const std::optional<std::string>& text, Selection& selection, ModPaths& paths) {
    selection = Selection{};
    selection.picks.clear();

    SettingsLoad load;
    std::optional<json> root;
    if (text) {
        JsonParse parsed = parse_json_document(*text);
        root = std::move(parsed.value);
        load.outcome = root ? SettingsLoad::Outcome::Read : SettingsLoad::Outcome::Unreadable;
        if (!root) {
            load.problem = SettingsLoad::Problem::NotJson;
            load.parser_reason = std::move(parsed.problem);
        }
    }
    if (root) {
        const std::string detected_reloaded = paths.reloaded_path;
        const std::string detected_game = paths.game_path;
        take_path(*root, "reloaded_path", paths.reloaded_path);
        take_path(*root, "game_path", paths.game_path);
        load.took_reloaded_path = paths.reloaded_path != detected_reloaded;
        load.took_game_path = paths.game_path != detected_game;
        selection.sigil_only = take_bool(*root, "sigil_only", true);
        selection.gacha_mode = take_bool(*root, "gacha_mode", false);
        for_each_string(*root, "gacha_pool", [&](const std::string& name) {
            if (auto index = find_sigil(name)) selection.gacha_pool[*index] = true;
        });
        for_each_string(*root, "gacha_traits_excluded", [&](const std::string& name) {
            if (auto index = find_trait(name)) selection.trait_allowed[*index] = 0;
        });
        selection.picks = read_picks(*root);
    }
    if (selection.picks.empty()) selection.picks.push_back(Pick{0, 0, true});
    return load;
}

std::string settings_text(const Selection& selection, const ModPaths& paths) {
    json picks = json::array();
    for (const Pick& pick : selection.picks) {
        std::optional<std::string_view> trait = pinned_trait_name(pick);
        picks.push_back(json{{"sigil", std::string(SIGIL_CATALOGUE[pick.index].name)},
                             {"sub", trait ? std::string(*trait) : std::string("Random")}});
    }
    json pool = json::array();
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        if (selection.gacha_pool[i]) pool.push_back(std::string(SIGIL_CATALOGUE[i].name));
    }
    json excluded = json::array();
    for (std::size_t i = 0; i < TRAIT_COUNT; ++i) {
        if (selection.trait_allowed[i] == 0) excluded.push_back(std::string(ALL_TRAITS[i].name));
    }

    // nlohmann's default object is a std::map, so the keys come out in byte order.
    json root = json::object();
    root["gacha_mode"] = selection.gacha_mode;
    root["gacha_pool"] = std::move(pool);
    root["gacha_traits_excluded"] = std::move(excluded);
    root["game_path"] = paths.game_path;
    root["picks"] = std::move(picks);
    root["reloaded_path"] = paths.reloaded_path;
    root["sigil_only"] = selection.sigil_only;
    // A path typed or browsed by the user could hold invalid UTF-8; replace it rather than throw.
    return root.dump(2, ' ', false, json::error_handler_t::replace);
}

namespace {

// Moves the unreadable file aside and gives the name it now has. An older copy that cannot be
// replaced (read-only, open in an editor, a folder) must not leave this one where the next save
// overwrites it: it then goes to the first free numbered name.
std::string keep_unreadable(const std::filesystem::path& file, std::string& error_text) {
    const std::filesystem::path folder = file.parent_path();
    std::error_code error =
        platform::move_file_replacing(file, folder / platform::path_from_utf8(UNREADABLE_SETTINGS_FILE_NAME));
    if (!error) return std::string(UNREADABLE_SETTINGS_FILE_NAME);
    for (int n = 2; n < 100; ++n) {
        const std::string name = "picker_settings.unreadable-" + std::to_string(n) + ".json";
        const std::filesystem::path candidate = folder / platform::path_from_utf8(name);
        if (platform::entry_exists(candidate)) continue;
        // Where this fails too, the file itself cannot be moved, and a save cannot replace it either.
        if (!platform::move_file_replacing(file, candidate)) return name;
        break;
    }
    error_text = platform::error_text(error);
    return {};
}

}  // namespace

SettingsLoad load_settings(Selection& selection, ModPaths& paths) {
    const std::filesystem::path file = settings_path(paths.mod_folder);
    platform::FileBytes read = platform::read_file(file, SETTINGS_MAX_BYTES);
    std::optional<std::string> text;
    if (read.ok()) text = std::move(read.bytes);
    SettingsLoad load = apply_settings_text(text, selection, paths);
    std::error_code ignored;
    if (read.outcome == platform::ReadOutcome::TooLarge) {
        load.outcome = SettingsLoad::Outcome::Unreadable;
        load.problem = SettingsLoad::Problem::TooLarge;
    } else if (!text && std::filesystem::is_regular_file(file, ignored)) {
        load.outcome = SettingsLoad::Outcome::Unreadable;
        load.problem = SettingsLoad::Problem::ReadFailed;
    }
    if (load.outcome == SettingsLoad::Outcome::Unreadable) load.kept_as = keep_unreadable(file, load.keep_error);
    return load;
}

std::error_code save_settings(const Selection& selection, const ModPaths& paths) {
    const std::filesystem::path file = settings_path(paths.mod_folder);
    const std::string text = settings_text(selection, paths);
    // Most saves (every --apply among them) write what is already there; a read is far cheaper
    // than a flushed replace.
    const platform::FileBytes current = platform::read_file(file, SETTINGS_MAX_BYTES);
    if (current.ok() && current.bytes == text) return {};
    return platform::replace_file(file, text);
}

}  // namespace vantrell
