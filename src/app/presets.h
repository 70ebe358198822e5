#pragma once
// presets.json: selections the player keeps under a name, beside picker_settings.json in the mod
// folder. A preset holds a selection's content only (mode, picks with pinned traits, pool, trait
// filter, sigils only), never the paths.
//
// The file, written with two-space indentation and keys in byte order like the settings file:
//   {"presets": [{"gacha_mode": false, "gacha_pool": [], "gacha_traits_excluded": [],
//                 "name": "Aegis farm", "picks": [{"sigil": "Aegis V+", "sub": "Random"}],
//                 "sigil_only": true}, ...]}
// Sigils and traits go by their names, as in picker_settings.json: a player can read and mend it,
// and one set of reading rules serves both files.

#include "app/selection_json.h"
#include "catalogue/selection.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrell {

inline constexpr std::string_view PRESETS_FILE_NAME = "presets.json";
inline constexpr std::uint64_t PRESETS_MAX_BYTES = 1 << 20;
inline constexpr std::size_t PRESETS_MAX_COUNT = 200;
inline constexpr std::size_t PRESET_NAME_MAX_CHARACTERS = 40;
// Where the file goes when it cannot be read, or a copy of it when loading left part of it out:
// this name, else presets.unreadable-2.json, -3, ... whichever is free. No kept copy is overwritten.
inline constexpr std::string_view UNREADABLE_PRESETS_FILE_NAME = "presets.unreadable.json";

struct Preset {
    std::string name{};     // trimmed, valid (check_preset_name)
    Selection selection{};  // content only: every pick closed

    bool operator==(const Preset&) const = default;
};

// The presets as the window offers them, in the file's order.
struct PresetStore {
    std::vector<Preset> presets{};
    // The file on disk holds something the store lacks and it could not be kept when loading:
    // save_presets moves it aside before writing.
    bool keep_file_before_save = false;

    bool operator==(const PresetStore&) const = default;
};

// ---- Names: 1 to 40 characters (code points) after trimming white space, any Unicode but
// control characters, unique without regard to case.

enum class PresetNameProblem : std::uint8_t { None, Empty, TooLong, NotText };

struct PresetNameCheck {
    std::string name{};  // the trimmed name
    PresetNameProblem problem = PresetNameProblem::None;
};

PresetNameCheck check_preset_name(std::string_view typed);

// Position of the preset whose name matches (trimmed, without regard to case), if any.
std::optional<std::size_t> find_preset(const PresetStore& store, std::string_view name);

// ---- Changes in memory; save_presets then writes the file. To keep memory and file alike, change
// a copy and keep it only when the save succeeded.

enum class SaveAsOutcome : std::uint8_t {
    Added,      // a new preset, at the end
    Replaced,   // the preset of that name got this selection (and the name as typed now)
    NameTaken,  // a preset has that name and `overwrite` was false: nothing changed
    BadName,    // see check_preset_name: nothing changed
    Full,       // PRESETS_MAX_COUNT presets already: nothing changed
};

struct SaveAsResult {
    SaveAsOutcome outcome = SaveAsOutcome::Added;
    PresetNameProblem name_problem = PresetNameProblem::None;  // BadName: why
    std::string name{};                                        // the trimmed name
    std::size_t position = 0;                                  // Added, Replaced: where it is
};

SaveAsResult save_preset_as(PresetStore& store, std::string_view name, const Selection& selection, bool overwrite);

// Removes the preset of that name; false when there is none.
bool delete_preset(PresetStore& store, std::string_view name);

// ---- The file.

// What reading the file left out, preset by preset.
struct PresetNote {
    enum class Kind : std::uint8_t {
        NotAPreset,     // element `position` (from 1) of "presets" is not an object with a text "name"
        BadName,        // preset `name` as written: `name_problem`
        DuplicateName,  // a later preset named like an earlier one (`name`), without regard to case
        TooMany,        // `count` presets after the first PRESETS_MAX_COUNT
        LeftOut,        // preset `name` lost `left_out` (an unknown sigil or trait, ...); the rest of it stays
    };
    Kind kind = Kind::NotAPreset;
    std::string name{};
    std::size_t position = 0;
    std::size_t count = 0;
    PresetNameProblem name_problem = PresetNameProblem::None;
    LeftOut left_out{};

    bool operator==(const PresetNote&) const = default;
};

// Why a presets file could not be read at all.
enum class PresetsDamage : std::uint8_t {
    None,
    NotJson,       // not one JSON document (the parser's words in `problem`)
    NoPresetList,  // JSON, but not an object with a "presets" array
    ReadFailed,    // the system refused to read the file, or reading it failed
};

struct PresetsParse {
    PresetsDamage damage = PresetsDamage::None;
    std::string problem{};            // NotJson: the parser's position and reason
    std::vector<Preset> presets{};    // at most PRESETS_MAX_COUNT
    std::vector<PresetNote> notes{};  // what was left out
};

// Pure: the presets of a file's text.
PresetsParse parse_presets_text(std::string_view text);

// The file's exact text.
std::string presets_text(const std::vector<Preset>& presets);

std::filesystem::path presets_path(const std::filesystem::path& mod_folder);

struct PresetsLoad {
    enum class Outcome : std::uint8_t {
        Missing,     // no file: no presets
        Read,        // read; `notes` says what was left out, if anything
        Unreadable,  // not JSON, not the presets layout, or the system refused to read it
        TooLarge,    // larger than PRESETS_MAX_BYTES
    };
    Outcome outcome = Outcome::Missing;
    PresetStore store{};
    PresetsDamage damage = PresetsDamage::None;  // Unreadable: why
    std::string problem{};                       // NotJson: the parser's position and reason
    std::vector<PresetNote> notes{};             // Read: what was left out
    // Unreadable or TooLarge: the name the file was moved to; Read with notes: the name of the copy
    // kept of it. Empty when that failed, with `keep_error`.
    std::string kept_as{};
    std::string keep_error{};
};

// Reads the file (at most PRESETS_MAX_BYTES). An unreadable or oversized file is moved aside to
// the first free unreadable name; a file read with parts left out stays, and a copy of it is kept
// (unless an identical kept copy is already there), so the next save loses nothing of the player's.
// Where keeping fails, the store is marked to keep the file at the next save instead.
PresetsLoad load_presets(const std::filesystem::path& mod_folder);

struct PresetsSave {
    enum class Outcome : std::uint8_t {
        Saved,
        TooLarge,     // the text would pass PRESETS_MAX_BYTES: nothing written
        KeepFailed,   // the earlier file could not be moved aside first: nothing written
        WriteFailed,  // `error`
    };
    Outcome outcome = Outcome::Saved;
    std::error_code error{};  // KeepFailed, WriteFailed
    std::string kept_as{};    // where the earlier file was moved first, if it was

    bool ok() const { return outcome == Outcome::Saved; }
};

// Replaces the file whole. With keep_file_before_save, the file there is first moved aside to the
// first free unreadable name (and the flag cleared once it is).
PresetsSave save_presets(const std::filesystem::path& mod_folder, PresetStore& store);

}  // namespace vantrell
