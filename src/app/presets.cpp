/*
 * Keeps named selections in memory and carries them to and from one JSON file. Names pass through
 * check_preset_name when they are saved, read or looked up, and are compared trimmed and
 * lower-cased. load_presets parses the file and tries to keep on disk whatever it could not take
 * in; where that fails it marks the store, and save_presets then moves the file aside first.
 * Callers change the store with save_preset_as or delete_preset and write it with save_presets,
 * which takes no lock itself.
 */
#include "app/presets.h"

#include "loader/json_file.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vantrell {

namespace {

using nlohmann::json;

// Unicode's White_Space characters.
bool is_white_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// The C0 controls, DEL and the C1 controls. Tab and U+0085 are white space as well, so they are
// trimmed at the ends of a name and refused inside it.
bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// A decoded character with the place of its bytes, so that trimming by character can be turned
// back into a cut of the UTF-8 text.
struct CodePoint {
    char32_t value;
    std::size_t start;
    std::size_t length;
};

// All or nothing: the first bytes that do not decode give nullopt, not the characters before them.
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

// The first name carries no number: 1 gives presets.unreadable.json, 2 gives
// presets.unreadable-2.json.
std::string numbered_unreadable_name(int n) {
    if (n == 1) return std::string(UNREADABLE_PRESETS_FILE_NAME);
    return "presets.unreadable-" + std::to_string(n) + ".json";
}

// Bounds the search for a free name. With all 1000 taken, move_aside and keep_copy report
// file_exists and leave the kept copies alone.
constexpr int MAX_KEPT_COPIES = 1000;

// Moves the file to the first free unreadable name and gives that name; empty with the error when
// the move failed.
std::string move_aside(const std::filesystem::path& file, std::error_code& error) {
    const std::filesystem::path folder = file.parent_path();
    for (int n = 1; n <= MAX_KEPT_COPIES; ++n) {
        const std::string name = numbered_unreadable_name(n);
        const std::filesystem::path candidate = folder / platform::path_from_utf8(name);
        // Taken names are passed over before the move, since no kept copy may be overwritten. Only
        // the first free name is tried; if that move fails, its error ends the search.
        if (platform::entry_exists(candidate)) continue;
        error = platform::move_file_replacing(file, candidate);
        return error ? std::string() : name;
    }
    error = std::make_error_code(std::errc::file_exists);
    return {};
}

// Writes the bytes to the first free unreadable name, unless a kept copy already holds exactly
// them (the same file read at every start until a save replaces it).
std::string keep_copy(const std::filesystem::path& folder, const std::string& bytes, std::error_code& error) {
    for (int n = 1; n <= MAX_KEPT_COPIES; ++n) {
        const std::string name = numbered_unreadable_name(n);
        const std::filesystem::path candidate = folder / platform::path_from_utf8(name);
        if (platform::entry_exists(candidate)) {
            // Read under the same size limit as the presets file. A copy that is larger or cannot
            // be read counts as different, and the search goes on to the next number.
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

// Trims by whole code points, then judges what is left. The name comes back trimmed even when it
// is refused for a control character or its length, as typed when it is not valid UTF-8, and empty
// when there was only white space. name_key uses the name whatever the verdict, so any text gives
// a key.
PresetNameCheck check_preset_name(std::string_view typed) {
    PresetNameCheck check;
    const std::optional<std::vector<CodePoint>> points = code_points(typed);
    if (!points) {
        check.name = std::string(typed);
        check.problem = PresetNameProblem::NotText;
        return check;
    }
    // A half-open range of code points that closes in from both ends: "  Aegis " has 8, and the
    // loops stop at 2 and 7.
    std::size_t first = 0;
    std::size_t last = points->size();
    while (first < last && is_white_space((*points)[first].value)) ++first;
    while (last > first && is_white_space((*points)[last - 1].value)) --last;
    if (first == last) {
        check.problem = PresetNameProblem::Empty;
        return check;
    }
    // Back to byte offsets. The end needs the last character's own length: an "é" starting at byte
    // 3 takes two bytes, so the end is 5.
    const std::size_t begin = (*points)[first].start;
    const std::size_t end = (*points)[last - 1].start + (*points)[last - 1].length;
    check.name = std::string(typed.substr(begin, end - begin));
    // Control characters are looked for before the length, so a name with both problems gets
    // NotText. The length counts code points, not bytes: 40 letters of two bytes each pass, 41 are
    // TooLong.
    if (std::any_of(points->begin() + static_cast<std::ptrdiff_t>(first),
                    points->begin() + static_cast<std::ptrdiff_t>(last),
                    [](const CodePoint& cp) { return is_control(cp.value); })) {
        check.problem = PresetNameProblem::NotText;
    } else if (last - first > PRESET_NAME_MAX_CHARACTERS) {
        check.problem = PresetNameProblem::TooLong;
    }
    return check;
}

// Makes the key of each stored name anew on every call, up to the first match. White space alone
// gives an empty key, which no checked name has.
std::optional<std::size_t> find_preset(const PresetStore& store, std::string_view name) {
    const std::string key = name_key(name);
    for (std::size_t i = 0; i < store.presets.size(); ++i)
        if (name_key(store.presets[i].name) == key) return i;
    return std::nullopt;
}

SaveAsResult save_preset_as(PresetStore& store, std::string_view name, const Selection& selection, bool overwrite) {
    const PresetNameCheck check = check_preset_name(name);
    SaveAsResult result;
    result.name = check.name;
    if (check.problem != PresetNameProblem::None) {
        result.outcome = SaveAsOutcome::BadName;
        result.name_problem = check.problem;
        return result;
    }
    // Built from the checked name, not the typed one, so what enters the store here is trimmed and
    // valid.
    Preset preset{check.name, selection_content(selection)};
    if (const std::optional<std::size_t> existing = find_preset(store, check.name)) {
        if (!overwrite) {
            result.outcome = SaveAsOutcome::NameTaken;
            result.position = *existing;
            return result;
        }
        // Replaced in place, name included: saving as "AEGIS FARM" over "Aegis farm" keeps the
        // position and takes the new capitals.
        store.presets[*existing] = std::move(preset);
        result.outcome = SaveAsOutcome::Replaced;
        result.position = *existing;
        return result;
    }
    // Tested only once the name is known to be new, so replacing still works with all 200 places
    // taken.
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
    // The presets after it move up by one, so positions found before a delete no longer hold.
    store.presets.erase(store.presets.begin() + static_cast<std::ptrdiff_t>(*position));
    return true;
}

// Damage ends the whole parse, while a bad element only adds a note and the rest is still read.
// load_presets goes by the notes to decide whether a copy of the file must be kept.
PresetsParse parse_presets_text(std::string_view text) {
    PresetsParse parse;
    JsonParse parsed = parse_json_document(text);
    if (!parsed.value) {
        parse.damage = PresetsDamage::NotJson;
        parse.problem = std::move(parsed.problem);
        return parse;
    }
    const json& root = *parsed.value;
    // root.end() stands in when the root is not an object. The tests below run in this order so
    // that `list` is dereferenced only when it points at a member.
    const auto list = root.is_object() ? root.find("presets") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        parse.damage = PresetsDamage::NoPresetList;
        return parse;
    }

    std::vector<std::string> keys;  // of the presets taken
    std::size_t too_many = 0;
    std::size_t position = 0;
    for (const json& element : *list) {
        // Counted before any test, so skipped elements count too: a bare number as the third
        // element is noted with position 3.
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
        // The same key name_key would give. Only presets taken add theirs to `keys`, so the first
        // one taken wins and a refused element does not block a later one of its name.
        const std::string key = to_lower_unicode(check.name);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            parse.notes.push_back(PresetNote{.kind = PresetNote::Kind::DuplicateName, .name = check.name});
            continue;
        }
        // Tested after the name checks, so only otherwise valid presets are counted: 203 with
        // different names give 200 presets and one note with a count of 3.
        if (parse.presets.size() == PRESETS_MAX_COUNT) {
            ++too_many;
            continue;
        }
        std::vector<LeftOut> left_out;
        parse.presets.push_back(Preset{check.name, take_selection_members(element, &left_out)});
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
        // The JSON object sorts its keys, so adding the name last does not show in the file:
        // "name" comes before "picks".
        put_selection_members(object, preset.selection);
        object["name"] = preset.name;
        list.push_back(std::move(object));
    }
    json root = json::object();
    root["presets"] = std::move(list);
    // Text beyond ASCII is written as it is, not escaped. With the replace handler, invalid UTF-8
    // becomes U+FFFD; the default handler would throw.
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
    if (read.outcome == platform::ReadOutcome::Missing) return load;
    if (read.outcome == platform::ReadOutcome::TooLarge) {
        load.outcome = PresetsLoad::Outcome::TooLarge;
    } else if (!read.ok()) {
        // A folder or device of that name is nothing of ours to move; the next save says it failed.
        if (!std::filesystem::is_regular_file(file, ignored)) return load;
        load.outcome = PresetsLoad::Outcome::Unreadable;
        load.damage = PresetsDamage::ReadFailed;
    } else {
        PresetsParse parse = parse_presets_text(read.bytes);
        if (parse.damage != PresetsDamage::None) {
            load.outcome = PresetsLoad::Outcome::Unreadable;
            load.damage = parse.damage;
            load.problem = std::move(parse.problem);
        } else {
            load.outcome = PresetsLoad::Outcome::Read;
            load.store.presets = std::move(parse.presets);
            load.notes = std::move(parse.notes);
        }
    }
    std::error_code error;
    // A file that was not taken in is moved, which frees its name for the next save. One read with
    // notes stays in place, and its copy is made from the bytes already in memory. A file read
    // without notes needs neither.
    if (load.outcome != PresetsLoad::Outcome::Read) {
        load.kept_as = move_aside(file, error);
    } else if (!load.notes.empty()) {
        load.kept_as = keep_copy(mod_folder, read.bytes, error);
    }
    if (error) {
        load.keep_error = platform::error_text(error);
        load.store.keep_file_before_save = true;
    }
    return load;
}

PresetsSave save_presets(const std::filesystem::path& mod_folder, PresetStore& store) {
    PresetsSave save;
    const std::string text = presets_text(store.presets);
    // Measured before the earlier file is touched, so a refusal changes nothing on disk.
    // load_presets reads under the same limit, so a file written here is not refused there for its
    // size.
    if (text.size() > PRESETS_MAX_BYTES) {
        save.outcome = PresetsSave::Outcome::TooLarge;
        return save;
    }
    const std::filesystem::path file = presets_path(mod_folder);
    if (store.keep_file_before_save) {
        if (platform::entry_exists(file)) {
            save.kept_as = move_aside(file, save.error);
            // The flag is still set on this return, so the next save with this store tries the
            // move again.
            if (save.error) {
                save.outcome = PresetsSave::Outcome::KeepFailed;
                return save;
            }
        }
        // Cleared even if the write below fails, because by now no earlier file is left under this
        // name.
        store.keep_file_before_save = false;
    }
    save.error = platform::replace_file(file, text);
    if (save.error) save.outcome = PresetsSave::Outcome::WriteFailed;
    return save;
}

}  // namespace vantrell
