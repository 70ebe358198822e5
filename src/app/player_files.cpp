/*
 * Reads and writes the settings, the presets and the run log in the mod folder. Settings and
 * presets share one pair of functions for the selection, which store sigils and traits by name and
 * drop, entry by entry, what they cannot use. A file that is too large or cannot be parsed is
 * moved to a kept name, while one that cannot be read for now stays where it is and is reported as
 * held. The save functions do not look at that flag, so their callers must. Changes to a preset
 * store or the log stay in memory until the matching write function is called.
 */
#include "app/player_files.h"

#include "loader/json_file.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vantrell {

namespace {

using nlohmann::json;

// Null stands for a missing key and for a root that is not an object, so callers need no check of
// their own. A member holding JSON null still gives a pointer. The pointer leads into root and is
// good only as long as root is unchanged.
const json* member(const json& root, const char* key) {
    if (!root.is_object()) return nullptr;
    auto it = root.find(key);
    return it == root.end() ? nullptr : &*it;
}

// A file that cannot be read is kept under <stem>.unreadable.json, else <stem>.unreadable-2.json,
// -3, ...: the first free name, so no kept copy is ever replaced.
constexpr std::string_view SETTINGS_KEPT_STEM = "picker_settings";
constexpr std::string_view PRESETS_KEPT_STEM = "presets";
// Ends the search for a free name. When all are taken, move_aside and keep_copy report file_exists
// instead of replacing an older copy.
constexpr int MAX_KEPT_COPIES = 1000;

std::string kept_name(std::string_view stem, int n) {
    std::string name(stem);
    name += ".unreadable";
    if (n > 1) {
        name += '-';
        name += std::to_string(n);
    }
    name += ".json";
    return name;
}

// Moves the file to the first free kept name and gives that name; empty, with the error, when it
// could not be moved.
std::string move_aside(const std::filesystem::path& file, std::string_view stem, std::error_code& error) {
    const std::filesystem::path folder = file.parent_path();
    for (int n = 1; n <= MAX_KEPT_COPIES; ++n) {
        const std::string name = kept_name(stem, n);
        const std::filesystem::path candidate = folder / platform::path_from_utf8(name);
        // Tested first because the move below replaces whatever has that name.
        if (platform::entry_exists(candidate)) continue;
        error = platform::move_file_replacing(file, candidate);
        // Only the first free name is tried; a move that fails is reported, not repeated under the
        // next number.
        return error ? std::string() : name;
    }
    error = std::make_error_code(std::errc::file_exists);
    return {};
}

}  // namespace

//-----------------------------------------------------------------------------------------------
// The selection's keys in both files

namespace {

// Collects what was left out, when the caller asked.
struct Notes {
    std::vector<LeftOut>* out;

    // Does nothing when out is null, so the readers report without asking whether anyone listens.
    void add(LeftOut::Kind kind, std::string name, std::string sigil = {}) const {
        if (out) out->push_back(LeftOut{kind, std::move(name), std::move(sigil)});
    }
};

// A missing member gives the fallback silently, as older or shorter files are normal; a member of
// another type gives it too, but with a note.
bool take_bool(const json& root, const char* key, bool fallback, const Notes& notes) {
    const json* value = member(root, key);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    notes.add(LeftOut::Kind::NotUnderstood, key);
    return fallback;
}

// Calls f for every string element of an array member; anything else is skipped.
template <typename F>
void for_each_string(const json& root, const char* key, const Notes& notes, F&& f) {
    const json* value = member(root, key);
    if (!value) return;
    if (!value->is_array()) return notes.add(LeftOut::Kind::NotUnderstood, key);
    for (const json& element : *value) {
        if (element.is_string()) {
            f(element.get_ref<const std::string&>());
        } else {
            // One note for each such element, all under the array's key; the strings around it are
            // still used.
            notes.add(LeftOut::Kind::NotUnderstood, key);
        }
    }
}

// Gives 0, a random second trait, for a missing "sub", for the word Random and for anything that
// cannot be used. The last case alone leaves a note, and the pick itself is kept either way.
SubChoice take_sub(const json& element, std::size_t index, const Notes& notes) {
    const json* sub_value = member(element, "sub");
    if (!sub_value) return 0;
    if (!sub_value->is_string()) {
        notes.add(LeftOut::Kind::NotUnderstood, "sub");
        return 0;
    }
    const std::string& name = sub_value->get_ref<const std::string&>();
    const SubChoice sub = pool_position(SIGIL_CATALOGUE[index], name);
    // A position of 0 does not say whether the name was Random or is just not in this sigil's
    // pool, so the text is compared as well.
    if (sub != 0 || name == "Random") return sub;
    // A trait that exists but cannot be pinned on this sigil is told apart from a name that is no
    // trait at all.
    notes.add(find_trait(name) ? LeftOut::Kind::PinNotInPool : LeftOut::Kind::UnknownTrait, name,
              std::string(SIGIL_CATALOGUE[index].name));
    return 0;
}

std::vector<Pick> read_picks(const json& root, const Notes& notes) {
    std::vector<Pick> picks;
    const json* value = member(root, "picks");
    if (!value) return picks;
    if (!value->is_array()) {
        notes.add(LeftOut::Kind::NotUnderstood, "picks");
        return picks;
    }
    for (const json& element : *value) {
        const json* sigil = member(element, "sigil");
        if (!sigil || !sigil->is_string()) {
            notes.add(LeftOut::Kind::NotUnderstood, "picks");
            continue;
        }
        const std::string& name = sigil->get_ref<const std::string&>();
        std::optional<std::size_t> index = find_sigil(name);
        if (!index) {
            notes.add(LeftOut::Kind::UnknownSigil, name);
            continue;
        }
        // Compared by catalogue entry, not by sigil_id: two entries with the same id would both
        // stay in the list, and resolve_picks takes one of them when the tables are built.
        const bool taken = std::any_of(picks.begin(), picks.end(), [&](const Pick& p) { return p.index == *index; });
        if (taken) {  // the first pick of an entry wins, with its own trait
            notes.add(LeftOut::Kind::RepeatedPick, {}, name);
            continue;
        }
        // take_sub runs only for a pick that is kept, so the trait of a repeated pick leaves no
        // note. The pick starts with its editor closed.
        picks.push_back(Pick{*index, take_sub(element, *index, notes), false});
    }
    return picks;
}

}  // namespace

void put_selection_members(json& object, const Selection& selection) {
    json picks = json::array();
    // Whether a pick's editor is open is not written, so it never makes a difference between two
    // saved texts.
    for (const Pick& pick : selection.picks) {
        // A pick without a pinned trait is written as Random, the word take_sub reads back as 0.
        std::optional<std::string_view> trait = pinned_trait_name(pick);
        picks.push_back(json{{"sigil", std::string(SIGIL_CATALOGUE[pick.index].name)},
                             {"sub", trait ? std::string(*trait) : std::string("Random")}});
    }
    json pool = json::array();
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        if (selection.gacha_pool[i]) pool.push_back(std::string(SIGIL_CATALOGUE[i].name));
    }
    // Lists what is excluded, not what is allowed. On reading, the listed traits are set to 0 and
    // the others keep the value a new Selection gives them, so a trait added to the catalogue
    // later needs no mention in old files.
    json excluded = json::array();
    for (std::size_t i = 0; i < TRAIT_COUNT; ++i) {
        if (selection.trait_allowed[i] == 0) excluded.push_back(std::string(ALL_TRAITS[i].name));
    }
    object["gacha_mode"] = selection.gacha_mode;
    object["gacha_pool"] = std::move(pool);
    object["gacha_traits_excluded"] = std::move(excluded);
    object["picks"] = std::move(picks);
    object["sigil_only"] = selection.sigil_only;
}

// Cannot fail: it starts from a new Selection and overwrites what the members can supply, so even
// a value that is not an object gives a usable result. Items that could not be used go to left_out
// when it is not null.
Selection take_selection_members(const json& value, std::vector<LeftOut>* left_out) {
    const Notes notes{left_out};
    Selection selection;
    // Without a usable member, sigil_only is on and gacha_mode is off.
    selection.sigil_only = take_bool(value, "sigil_only", true, notes);
    selection.gacha_mode = take_bool(value, "gacha_mode", false, notes);
    for_each_string(value, "gacha_pool", notes, [&](const std::string& name) {
        if (auto index = find_sigil(name)) {
            selection.gacha_pool[*index] = true;
        } else {
            notes.add(LeftOut::Kind::UnknownSigil, name);
        }
    });
    for_each_string(value, "gacha_traits_excluded", notes, [&](const std::string& name) {
        if (auto index = find_trait(name)) {
            selection.trait_allowed[*index] = 0;
        } else {
            notes.add(LeftOut::Kind::UnknownTrait, name);
        }
    });
    // Replaces the whole list, so picks a new Selection may start with do not remain when the file
    // has none. The result can be empty; apply_settings_text deals with that for the settings.
    selection.picks = read_picks(value, notes);
    return selection;
}

//-----------------------------------------------------------------------------------------------
// picker_settings.json

namespace {

// Leaves path alone when the member is missing, not a string or empty, so a blank entry in the
// file does not wipe out a path found by other means.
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
    // The selection starts over, while paths keeps what the caller put in: those values stand
    // unless the file has its own.
    selection = Selection{};
    selection.picks.clear();

    SettingsLoad load;
    std::optional<json> root;
    if (text) {
        JsonParse parsed = parse_json_document(*text);
        // A text that does not parse leaves root empty, so the paths and the default selection
        // stay in force and only the outcome tells of the failure.
        root = std::move(parsed.value);
        load.outcome = root ? SettingsLoad::Outcome::Read : SettingsLoad::Outcome::Unreadable;
        if (!root) {
            load.problem = SettingsLoad::Problem::NotJson;
            load.parser_reason = std::move(parsed.problem);
        }
    }
    if (root) {
        // Kept for the comparison below: a file that names the very path already detected does not
        // count as having supplied it.
        const std::string detected_reloaded = paths.reloaded_path;
        const std::string detected_game = paths.game_path;
        take_path(*root, "reloaded_path", paths.reloaded_path);
        take_path(*root, "game_path", paths.game_path);
        load.took_reloaded_path = paths.reloaded_path != detected_reloaded;
        load.took_game_path = paths.game_path != detected_game;
        selection = take_selection_members(*root);
    }
    // Never leaves the list empty: without picks, or when all of them were dropped, it gets the
    // first catalogue entry with a random trait and its editor open.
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

SettingsLoad load_settings(Selection& selection, ModPaths& paths) {
    const std::filesystem::path file = settings_path(paths.mod_folder);
    platform::FileBytes read = platform::read_file(file, SETTINGS_MAX_BYTES);
    std::optional<std::string> text;
    if (read.ok()) text = std::move(read.bytes);
    // Called without a text too, so selection is set whatever happened to the file. It cannot know
    // why there is no text, so the causes are told apart below.
    SettingsLoad load = apply_settings_text(text, selection, paths);
    // Selects the overload of is_regular_file that does not throw; an error there counts as not
    // being a regular file.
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
    // Two cases get here as unreadable: a file that is too large and a text that is not JSON. A
    // failed read has already returned, so such a file is never moved.
    if (load.outcome == SettingsLoad::Outcome::Unreadable) {
        std::error_code error;
        load.kept_as = move_aside(file, SETTINGS_KEPT_STEM, error);
        if (error) load.keep_error = platform::error_text(error);
    }
    // When the move failed, the text that did not parse is still what the file holds, so it is
    // handed back too.
    if (load.kept_as.empty()) load.text = std::move(text);  // else no file of that name is left
    return load;
}

std::error_code save_settings(const Selection& selection, const ModPaths& paths,
                              const std::optional<std::optional<std::string>>& on_disk) {
    const std::filesystem::path file = settings_path(paths.mod_folder);
    const std::string text = settings_text(selection, paths);
    // Most saves (every --apply among them) write what is already there; a read is far cheaper
    // than a flushed replace.
    if (on_disk) {
        // The outer optional says whether the caller knows what is on disk, the inner one whether
        // there is any text. An inner none equals no text, so the file is written; without the
        // outer one the file is read and compared instead.
        if (*on_disk == text) return {};
    } else if (const platform::FileBytes current = platform::read_file(file, SETTINGS_MAX_BYTES);
               current.ok() && current.bytes == text) {
        return {};
    }
    return platform::replace_file(file, text);
}

//-----------------------------------------------------------------------------------------------
// presets.json

namespace {

using nlohmann::json;

// Unicode's White_Space characters.
bool is_white_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// Tabs and line breaks are in this range and are white space too: at the ends of a name they are
// trimmed before this test, and in the middle they make the name invalid.
bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

struct CodePoint {
    // Start and length count bytes in the text it was decoded from, so a range found in characters
    // can be cut out of the bytes.
    char32_t value;
    std::size_t start;
    std::size_t length;
};

// One invalid sequence makes the whole result none, while an empty text gives an empty list;
// check_preset_name reports the two differently.
std::optional<std::vector<CodePoint>> code_points(std::string_view text) {
    std::vector<CodePoint> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::optional<DecodedCodePoint> decoded = decode_utf8_at(text, pos);
        if (!decoded) return std::nullopt;
        out.push_back(CodePoint{decoded->code_point, pos, decoded->length});
        pos += decoded->length;
    }
    return out;
}

// The name as compared: trimmed and lower-cased.
std::string name_key(std::string_view name) { return to_lower_unicode(check_preset_name(name).name); }

// Writes the bytes to the first free unreadable name, unless a kept copy already holds exactly
// them (the same file read at every start until a save replaces it).
std::string keep_copy(const std::filesystem::path& folder, const std::string& bytes, std::error_code& error) {
    // Unlike move_aside this leaves the original in place, because its presets were read and only
    // some parts of it were dropped. A taken name with other content, or one that cannot be read,
    // leads on to the next number.
    for (int n = 1; n <= MAX_KEPT_COPIES; ++n) {
        const std::string name = kept_name(PRESETS_KEPT_STEM, n);
        const std::filesystem::path candidate = folder / platform::path_from_utf8(name);
        if (platform::entry_exists(candidate)) {
            const platform::FileBytes kept = platform::read_file(candidate, PRESETS_MAX_BYTES);
            if (kept.ok() && kept.bytes == bytes) return name;
            continue;
        }
        error = platform::replace_file(candidate, bytes);
        return error ? std::string() : name;
    }
    error = std::make_error_code(std::errc::file_exists);
    return {};
}

}  // namespace

PresetNameCheck check_preset_name(std::string_view typed) {
    PresetNameCheck check;
    const std::optional<std::vector<CodePoint>> points = code_points(typed);
    if (!points) {
        // Given back as typed: without its characters there is nothing to trim by.
        check.name = std::string(typed);
        check.problem = PresetNameProblem::NotText;
        return check;
    }
    // The name is the half-open range from first to last, counted in characters. Each end moves
    // inward over white space, and the two meet when there is nothing else.
    std::size_t first = 0;
    std::size_t last = points->size();
    while (first < last && is_white_space((*points)[first].value)) ++first;
    while (last > first && is_white_space((*points)[last - 1].value)) --last;
    if (first == last) {
        check.problem = PresetNameProblem::Empty;
        return check;
    }
    const std::size_t begin = (*points)[first].start;
    // The last character may be several bytes long, so its length is added. A two-byte letter
    // between two spaces has first = 1 and last = 2, which gives begin = 1 and end = 1 + 2 = 3,
    // and so a cut of two bytes.
    const std::size_t end = (*points)[last - 1].start + (*points)[last - 1].length;
    // Set before the tests below, so a name that is too long or holds control characters is still
    // returned, trimmed.
    check.name = std::string(typed.substr(begin, end - begin));
    if (std::any_of(points->begin() + static_cast<std::ptrdiff_t>(first),
                    points->begin() + static_cast<std::ptrdiff_t>(last),
                    [](const CodePoint& cp) { return is_control(cp.value); })) {
        // Tested before the length, so a name with both problems is reported as NotText.
        check.problem = PresetNameProblem::NotText;
    } else if (last - first > PRESET_NAME_MAX_CHARACTERS) {
        // The limit counts characters after trimming, not bytes, so accented letters cost no more
        // than plain ones.
        check.problem = PresetNameProblem::TooLong;
    }
    return check;
}

std::optional<std::size_t> find_preset(const PresetStore& store, std::string_view name) {
    // Trimmed and lower-cased like the stored names, so "  Fire" finds "fire". With the same key
    // twice the first would win, but save_preset_as and parse_presets_text do not add a second.
    const std::string key = name_key(name);
    for (std::size_t i = 0; i < store.presets.size(); ++i)
        if (name_key(store.presets[i].name) == key) return i;
    return std::nullopt;
}

// Changes the store in memory only, and only for the outcomes Replaced and Added; save_presets
// puts it on disk. The position is filled in when a preset of that name exists or was added.
SaveAsResult save_preset_as(PresetStore& store, std::string_view name, const Selection& selection, bool overwrite) {
    const PresetNameCheck check = check_preset_name(name);
    SaveAsResult result;
    result.name = check.name;
    if (check.problem != PresetNameProblem::None) {
        result.outcome = SaveAsOutcome::BadName;
        result.name_problem = check.problem;
        return result;
    }
    Preset preset{check.name, selection_content(selection)};
    // Looked up before the limit is checked, so a full store can still have a preset replaced.
    if (const std::optional<std::size_t> existing = find_preset(store, check.name)) {
        if (!overwrite) {
            result.outcome = SaveAsOutcome::NameTaken;
            result.position = *existing;
            return result;
        }
        // The name is replaced along with the selection: saving "FIRE" over "fire" keeps the place
        // in the list and shows the new spelling.
        store.presets[*existing] = std::move(preset);
        result.outcome = SaveAsOutcome::Replaced;
        result.position = *existing;
        return result;
    }
    if (store.presets.size() >= PRESETS_MAX_COUNT) {
        result.outcome = SaveAsOutcome::Full;
        return result;
    }
    store.presets.push_back(std::move(preset));
    result.outcome = SaveAsOutcome::Added;
    result.position = store.presets.size() - 1;
    return result;
}

bool delete_preset(PresetStore& store, std::string_view name) {
    const std::optional<std::size_t> position = find_preset(store, name);
    if (!position) return false;
    // The presets behind it move down by one, so positions given out earlier no longer hold.
    store.presets.erase(store.presets.begin() + static_cast<std::ptrdiff_t>(*position));
    return true;
}

// Gives either damage with no presets, when the text is not JSON or has no list, or the presets
// that could be taken with a note for what was dropped. One bad element never costs the others.
PresetsParse parse_presets_text(std::string_view text) {
    PresetsParse parse;
    JsonParse parsed = parse_json_document(text);
    if (!parsed.value) {
        parse.damage = PresetsDamage::NotJson;
        parse.problem = std::move(parsed.problem);
        return parse;
    }
    const json& root = *parsed.value;
    const auto list = root.is_object() ? root.find("presets") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        parse.damage = PresetsDamage::NoPresetList;
        return parse;
    }

    std::vector<std::string> keys;  // of the presets taken
    std::size_t too_many = 0;
    std::size_t position = 0;
    for (const json& element : *list) {
        // Counts the elements passed over too, starting at 1, so the number in a note is the place
        // in the file's list.
        ++position;
        const auto name_value = element.is_object() ? element.find("name") : element.end();
        if (!element.is_object() || name_value == element.end() || !name_value->is_string()) {
            parse.notes.push_back(PresetNote{.kind = PresetNote::Kind::NotAPreset, .position = position});
            continue;
        }
        const std::string& written = name_value->get_ref<const std::string&>();
        const PresetNameCheck check = check_preset_name(written);
        if (check.problem != PresetNameProblem::None) {
            parse.notes.push_back(
                PresetNote{.kind = PresetNote::Kind::BadName, .name = written, .name_problem = check.problem});
            continue;
        }
        // check.name is already trimmed, so this is the key find_preset compares by.
        const std::string key = to_lower_unicode(check.name);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            parse.notes.push_back(PresetNote{.kind = PresetNote::Kind::DuplicateName, .name = check.name});
            continue;
        }
        // Tested after the name checks, so elements dropped for their name neither use up the
        // limit nor count as too many.
        if (parse.presets.size() == PRESETS_MAX_COUNT) {
            ++too_many;
            continue;
        }
        std::vector<LeftOut> left_out;
        parse.presets.push_back(Preset{check.name, take_selection_members(element, &left_out)});
        // Only for presets that were taken: beyond the limit, two elements with the same new name
        // both add to too_many.
        keys.push_back(key);
        for (LeftOut& item : left_out)
            parse.notes.push_back(
                PresetNote{.kind = PresetNote::Kind::LeftOut, .name = check.name, .left_out = std::move(item)});
    }
    if (too_many > 0) parse.notes.push_back(PresetNote{.kind = PresetNote::Kind::TooMany, .count = too_many});
    return parse;
}

std::string presets_text(const std::vector<Preset>& presets) {
    json list = json::array();
    for (const Preset& preset : presets) {
        json object = json::object();
        put_selection_members(object, preset.selection);
        // The name stands among the selection's own members, so none of those may ever be called
        // "name".
        object["name"] = preset.name;
        list.push_back(std::move(object));
    }
    json root = json::object();
    root["presets"] = std::move(list);
    return root.dump(2, ' ', false, json::error_handler_t::replace);
}

std::filesystem::path presets_path(const std::filesystem::path& mod_folder) {
    return mod_folder / platform::path_from_utf8(PRESETS_FILE_NAME);
}

PresetsLoad load_presets(const std::filesystem::path& mod_folder) {
    PresetsLoad load;
    const std::filesystem::path file = presets_path(mod_folder);
    platform::FileBytes read = platform::read_file(file, PRESETS_MAX_BYTES);
    std::error_code ignored;
    // No file is the normal first start: the store is empty and nothing is marked, so a save may
    // write at once.
    if (read.outcome == platform::ReadOutcome::Missing) return load;
    if (read.outcome == platform::ReadOutcome::TooLarge) {
        load.outcome = PresetsLoad::Outcome::TooLarge;
    } else if (!read.ok()) {
        // A folder or device of that name is nothing of ours to move; the next save says it failed.
        if (!std::filesystem::is_regular_file(file, ignored)) return load;
        // Its content is unknown, maybe whole: it is neither moved nor saved over.
        load.outcome = PresetsLoad::Outcome::Held;
        load.damage = PresetsDamage::ReadFailed;
        // Tells the caller not to save over the file; save_presets does not test it.
        load.store.held = true;
        return load;
    } else {
        PresetsParse parse = parse_presets_text(read.bytes);
        if (parse.damage != PresetsDamage::None) {
            load.outcome = PresetsLoad::Outcome::Unreadable;
            load.damage = parse.damage;
            load.problem = std::move(parse.problem);
        } else {
            load.outcome = PresetsLoad::Outcome::Read;
            load.store.presets = std::move(parse.presets);
            // Also decides below whether a copy is kept: the next save writes only what was
            // understood, and the dropped parts would be lost with it.
            load.notes = std::move(parse.notes);
        }
    }
    std::error_code error;
    // Only Read, Unreadable and TooLarge get this far. The last two move the whole file away,
    // while a file read with notes stays and is copied.
    if (load.outcome != PresetsLoad::Outcome::Read) {
        load.kept_as = move_aside(file, PRESETS_KEPT_STEM, error);
    } else if (!load.notes.empty()) {
        load.kept_as = keep_copy(mod_folder, read.bytes, error);
    }
    if (error) {
        load.keep_error = platform::error_text(error);
        // The file is still the only copy of what was not understood, so save_presets has to move
        // it aside before it writes.
        load.store.keep_file_before_save = true;
    }
    return load;
}

PresetsSave save_presets(const std::filesystem::path& mod_folder, PresetStore& store) {
    PresetsSave save;
    const std::string text = presets_text(store.presets);
    // Tested before the disk is touched, because load_presets reads with the same limit and would
    // set a larger file aside at the next start.
    if (text.size() > PRESETS_MAX_BYTES) {
        save.outcome = PresetsSave::Outcome::TooLarge;
        return save;
    }
    const std::filesystem::path file = presets_path(mod_folder);
    if (store.keep_file_before_save) {
        // When the file is gone by now there is nothing to keep, and the save goes on.
        if (platform::entry_exists(file)) {
            save.kept_as = move_aside(file, PRESETS_KEPT_STEM, save.error);
            // Returns with the flag still set, so the old file stays untouched and the next save
            // tries again.
            if (save.error) {
                save.outcome = PresetsSave::Outcome::KeepFailed;
                return save;
            }
        }
        // Cleared before the write, even if that fails: the old file is already out of the way,
        // and a later save must not move one of our own files aside as unreadable.
        store.keep_file_before_save = false;
    }
    save.error = platform::replace_file(file, text);
    if (save.error) save.outcome = PresetsSave::Outcome::WriteFailed;
    return save;
}

//-----------------------------------------------------------------------------------------------
// Vantrell.log

RunLog run_log_in(const std::filesystem::path& mod_folder) {
    return RunLog{mod_folder / platform::path_from_utf8(RUN_LOG_FILE_NAME), {}, 0};
}

void log_line(RunLog& log, std::string_view text) {
    std::string line = platform::local_time_text() + "  ";
    // One line per entry, whatever the text holds (an OS message may end in a line break).
    for (const char c : text.substr(0, RUN_LOG_MAX_LINE_BYTES)) line += (c == '\n' || c == '\r') ? ' ' : c;
    if (text.size() > RUN_LOG_MAX_LINE_BYTES) line += "...";
    log.lines.push_back(std::move(line));
    if (log.lines.size() > RUN_LOG_MAX_LINES) {
        // Drops the oldest line behind the first start_lines: with start_lines at 5 that is index
        // 5, the sixth line. The start of the run and its latest lines stay, and each new line
        // beyond the maximum costs one old one.
        log.lines.erase(log.lines.begin() + static_cast<std::ptrdiff_t>(log.start_lines));
    }
    // write_run_log takes the log as const and leaves this set, so clearing it is up to its
    // caller.
    log.unwritten = true;
}

std::error_code write_run_log(const RunLog& log) {
    // A log without a file counts as written.
    if (log.file.empty()) return {};
    // Built afresh from all the lines each time, since log_line may have taken some out of the
    // middle, which adding to the file could not show.
    std::string content;
    for (const std::string& l : log.lines) {
        content += l;
        content += '\n';
    }
    return platform::write_file(log.file, content);
}

// Protects the lines logged so far, up to half the maximum. The cap leaves room for later lines
// and keeps the index log_line erases at inside the list.
void keep_start_lines(RunLog& log) { log.start_lines = std::min(log.lines.size(), RUN_LOG_MAX_LINES / 2); }

}  // namespace vantrell
