#pragma once
// The files kept in the mod folder for the player: picker_settings.json, presets.json and
// Vantrell.log.

#include "catalogue/selection.h"
#include "loader/mod_paths.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// The selection's five keys as picker_settings.json and presets.json both write them: sigils and
// traits by their names, so a person can read the files and they survive a catalogue reordered.

// Something a file named that the selection could not take.
struct LeftOut {
    enum class Kind : std::uint8_t {
        UnknownSigil,   // `name`: a pick or pool member no catalogue entry has
        UnknownTrait,   // `name`: an excluded or pinned trait none of the 72 traits has
        PinNotInPool,   // `name` pinned on `sigil`, which does not roll it; the pick stays, random
        RepeatedPick,   // a second pick of `sigil`; the first one stays
        NotUnderstood,  // `name` is the key whose value (or one of its elements) has the wrong type
    };
    Kind kind = Kind::NotUnderstood;
    std::string name{};
    std::string sigil{};

    bool operator==(const LeftOut&) const = default;
};

// Sets gacha_mode, gacha_pool, gacha_traits_excluded, picks and sigil_only of a JSON object.
void put_selection_members(nlohmann::json& object, const Selection& selection);

// Reads those keys of a JSON value (none when it is not an object) over the defaults: no pick,
// no pool flag, every trait allowed, exact mode, sigils only. Unknown names and values of the wrong
// type are skipped, and listed in `left_out` when given; a pinned trait named "Random" is no pin.
Selection take_selection_members(const nlohmann::json& value, std::vector<LeftOut>* left_out = nullptr);

//-----------------------------------------------------------------------------------------------
// picker_settings.json: the player's selection and the two paths, kept beside the executable.

inline constexpr std::string_view SETTINGS_FILE_NAME = "picker_settings.json";
// A real settings file is a few kilobytes; a larger one is not read (it counts as unreadable).
inline constexpr std::uint64_t SETTINGS_MAX_BYTES = 1 << 20;
// Where a settings file that cannot be read as JSON is kept before anything is saved over it.
// Reloaded-II's updates leave it alone (the manifest ignores every .json file).
inline constexpr std::string_view UNREADABLE_SETTINGS_FILE_NAME = "picker_settings.unreadable.json";

// What start-up found in the settings file.
struct SettingsLoad {
    enum class Outcome { Missing, Read, Unreadable };
    // Unreadable: why. NotJson: the JSON reader's reason is in parser_reason.
    enum class Problem { None, NotJson, TooLarge, ReadFailed };
    Outcome outcome = Outcome::Missing;
    Problem problem = Problem::None;
    std::string parser_reason;  // NotJson: the JSON reader's words ("line 3, column 1: ...")
    std::string kept_as;        // Unreadable: the name it was moved to, empty when it stayed
    std::string keep_error;     // Unreadable and not kept: why the move failed
    // ReadFailed: the file stays where it is and nothing may be saved over it until it reads.
    bool held = false;
    std::string read_error;           // ReadFailed: the operating system's message
    bool took_reloaded_path = false;  // the file's non-empty path replaced the discovered one
    bool took_game_path = false;
    std::optional<std::string> text{};  // the file as read; none when it was not read
};

std::filesystem::path settings_path(const std::filesystem::path& mod_folder);

// Fills the selection and the two paths from the file text (or defaults). Pure; the text is
// what was read from disk, or none when the file was missing or unreadable. Says whether the text
// was read as JSON (Read) or not (Unreadable, with the parser's reason), or was none (Missing).
SettingsLoad apply_settings_text(const std::optional<std::string>& text, Selection& selection, ModPaths& paths);

// The file's exact text for a selection and paths.
std::string settings_text(const Selection& selection, const ModPaths& paths);

// paths.reloaded_path and paths.game_path hold the detected values on entry. A file read whole
// that is not JSON, or is too large, is moved to the first free of UNREADABLE_SETTINGS_FILE_NAME,
// picker_settings.unreadable-2.json, ... (a kept copy is never replaced), so the player's bytes
// survive the next save. A file that could not be read (held open, no permission, an offline
// placeholder) is left alone and marked held. Either way the selection starts from the defaults.
SettingsLoad load_settings(Selection& selection, ModPaths& paths);

// The file's one writer, run only by the save job of the disk lane (save_selection and
// start_apply in state.h). Replaces the file whole (a crash leaves the old file or the new one);
// the operating system's error when that failed. `on_disk`: the file's text as this run read it
// under the folder's lock it still holds (none: missing or unreadable); not given, it is read now.
std::error_code save_settings(const Selection& selection, const ModPaths& paths,
                              const std::optional<std::optional<std::string>>& on_disk = std::nullopt);

//-----------------------------------------------------------------------------------------------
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
    // The file is there but could not be read for now (held by another program, a permission):
    // it stays as it is and nothing is saved over it until a Re-check reads it.
    bool held = false;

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
        Unreadable,  // not JSON, or not the presets layout
        Held,        // the system refused to read it for now: left in place, `store.held`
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

//-----------------------------------------------------------------------------------------------
// Vantrell.log in the mod folder: a few plain lines about this run (where the paths came from,
// whether the game's tables could be read, what happened to the settings, the result of every
// apply), so a player who asks for help has something to show. Rewritten by every run.

inline constexpr std::string_view RUN_LOG_FILE_NAME = "Vantrell.log";
// One run's worth: the start-up lines stay, the oldest of the later ones give way.
inline constexpr std::size_t RUN_LOG_MAX_LINES = 200;
inline constexpr std::size_t RUN_LOG_MAX_LINE_BYTES = 1000;

struct RunLog {
    std::filesystem::path file;  // empty: nothing is written (tests that do not look at it)
    std::vector<std::string> lines;
    std::size_t start_lines = 0;  // lines that are never dropped
    bool unwritten = false;       // lines were added since the file was last asked to be written
};

// A log of mod_folder/Vantrell.log; the file is not touched until its lines are first written.
RunLog run_log_in(const std::filesystem::path& mod_folder);

// Adds "<local time>  <text>". The file is written by write_run_log.
void log_line(RunLog& log, std::string_view text);

// The one writer of Vantrell.log: replaces it with the log's lines. Reached through the disk lane
// (flush_log in app/state.h) and, from --run, which has no lane, once before the game starts. A
// failure to write changes nothing else.
std::error_code write_run_log(const RunLog& log);

// Lines logged so far are kept whatever comes later.
void keep_start_lines(RunLog& log);

}  // namespace vantrell
