#pragma once
// What the player reads about presets and share codes.

#include "app/presets.h"
#include "catalogue/selection.h"
#include "catalogue/share_code.h"

#include <string>
#include <string_view>

namespace vantrell {

// One sentence saying why a text is not a code this release can load.
std::string share_code_problem_sentence(const ShareCodeFailure& failure);

// What a selection gives, in one line without a closing full stop, for the confirmation before a
// pasted code is loaded: "3 exact picks: Aegis V+ (Random), Guts V+ (Drain), Alpha+; sigils only"
// or "Gacha mode: 12 sigils in the pool (War Elemental+, ...), 2 second traits excluded (ATK, HP);
// wrightstones too". Long lists name their first items and count the rest.
std::string selection_summary(const Selection& selection);

std::string preset_name_problem_sentence(PresetNameProblem problem);

// The status after save_preset_as: done, or why not (NameTaken says the name is in use; asking
// whether to save over it is the window's).
std::string save_as_sentence(const SaveAsResult& result);

// Empty when the save succeeded.
std::string presets_save_sentence(const PresetsSave& save);

// The status line after loading the presets file; empty when there is nothing to say.
std::string presets_load_status(const PresetsLoad& load);

// One note of a load, as a phrase for the run log: "preset "Aegis farm" names the sigil "Foo+",
// unknown to this release".
std::string preset_note_phrase(const PresetNote& note);

std::string preset_loaded_status(std::string_view name);
std::string preset_deleted_status(std::string_view name);

// For a name that matches no preset (the --preset of a headless apply): says which names there are.
std::string unknown_preset_sentence(std::string_view name, const PresetStore& store);

// A presets save that stopped with an exception: `what` says why.
std::string presets_not_saved_status(std::string_view what);

// ---- The window's questions before it changes or replaces something.

std::string overwrite_preset_question(std::string_view name);
std::string delete_preset_question(std::string_view name);
inline constexpr std::string_view PASTED_CODE_QUESTION = "Load this code?";
// Below the pasted code's summary.
inline constexpr std::string_view PASTED_CODE_NOTE =
    "It replaces the current selection (the paths stay); the game gets it once you apply.";

// ---- Share codes on the clipboard.

inline constexpr std::string_view CODE_COPIED_STATUS =
    "Copied the code of the current selection; a friend loads it with \"Paste code\" in their Vantrell.";
inline constexpr std::string_view CLIPBOARD_EMPTY_STATUS =
    "The clipboard holds no text. Copy a Vantrell code first, then press \"Paste code\" again.";
inline constexpr std::string_view CODE_LOADED_STATUS = "Loaded the pasted code; apply to give it to the Transmarvel.";

// ---- The headless run's --code and --preset.

// The option was the last argument, with no value after it.
std::string missing_option_value_sentence(std::string_view option);
inline constexpr std::string_view ONE_SELECTION_OPTION_SENTENCE =
    "Give --code or --preset once, not both and not twice: Vantrell applies one selection per run.";
// The run log's line about the selection a headless run loaded.
std::string headless_selection_line(std::string_view source, const Selection& selection);

}  // namespace vantrell
