#include "app/settings.h"

#include "app/selection_json.h"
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
        selection = take_selection_members(*root);
    }
    if (selection.picks.empty()) selection.picks.push_back(Pick{0, 0, true});
    return load;
}

std::string settings_text(const Selection& selection, const ModPaths& paths) {
    // nlohmann's default object is a std::map, so the keys come out in byte order.
    json root = json::object();
    put_selection_members(root, selection);
    root["game_path"] = paths.game_path;
    root["reloaded_path"] = paths.reloaded_path;
    // A path typed or browsed by the user could hold invalid UTF-8; replace it rather than throw.
    return root.dump(2, ' ', false, json::error_handler_t::replace);
}

namespace {

constexpr int MAX_KEPT_COPIES = 1000;

std::string kept_name(int n) {
    if (n == 1) return std::string(UNREADABLE_SETTINGS_FILE_NAME);
    return "picker_settings.unreadable-" + std::to_string(n) + ".json";
}

// Moves the damaged file to the first free kept name and gives that name; empty, with the error,
// when it could not be moved.
std::string keep_unreadable(const std::filesystem::path& file, std::string& error_text) {
    const std::filesystem::path folder = file.parent_path();
    for (int n = 1; n <= MAX_KEPT_COPIES; ++n) {
        const std::string name = kept_name(n);
        const std::filesystem::path candidate = folder / platform::path_from_utf8(name);
        if (platform::entry_exists(candidate)) continue;
        const std::error_code error = platform::move_file_replacing(file, candidate);
        if (!error) return name;
        error_text = platform::error_text(error);
        return {};
    }
    error_text = platform::error_text(std::make_error_code(std::errc::file_exists));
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
        // Not damaged, only out of reach for now: it stays, and is not saved over.
        load.outcome = SettingsLoad::Outcome::Unreadable;
        load.problem = SettingsLoad::Problem::ReadFailed;
        load.held = true;
        load.read_error = read.error ? platform::error_text(read.error) : std::string();
        return load;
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
