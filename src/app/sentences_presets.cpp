/*
 * Turns the results of preset and share code operations into text for the player and the run log.
 * The public functions switch on an outcome or problem value and fill in names, counts and system
 * messages; small helpers quote names, look up ids and shorten long lists. Loading builds its
 * status from the notes, each worded by preset_note_phrase, and the headless line reuses the
 * selection summary. In the functions that report a result, an empty string means there is nothing
 * to tell. The functions only read their arguments and the catalogue, so they can be called in any
 * order.
 */
#include "app/sentences_presets.h"

#include "platform/platform.h"

#include <cstdio>
#include <vector>

namespace vantrell {

namespace {

// These limits go to listed(), which names that many items and counts the rest.
constexpr std::size_t SUMMARY_PICKS_NAMED = 12;
constexpr std::size_t SUMMARY_POOL_NAMED = 8;
constexpr std::size_t SUMMARY_TRAITS_NAMED = 8;
constexpr std::size_t STATUS_NOTES_NAMED = 3;
constexpr std::size_t UNKNOWN_PRESET_NAMES_NAMED = 20;

std::string hex_id(std::uint32_t id) {
    // Eight digits and the closing null; %08X pads short ids with zeros, so 0x2A becomes
    // "0000002A".
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(id));
    return text;
}

std::string in_quotes(std::string_view text) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "..." + std::string at -O3.
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// Searches the catalogue from the start and falls back to "sigil " and the hex id, so a sentence
// can still be built for an id the catalogue lacks.
std::string sigil_name_of_id(std::uint32_t id) {
    for (const SigilDef& entry : SIGIL_CATALOGUE)
        if (entry.sigil_id == id) return std::string(entry.name);
    return "sigil " + hex_id(id);
}

// The same lookup for second traits, over the list of all traits.
std::string trait_name_of_id(std::uint32_t id) {
    for (const TraitDef& trait : ALL_TRAITS)
        if (trait.trait_id == id) return std::string(trait.name);
    return "trait " + hex_id(id);
}

// "1 sigil", "3 sigils".
std::string counted(std::size_t n, std::string_view one, std::string_view many) {
    // Only exactly 1 takes the singular; 0 reads as the plural.
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "a, b, c" naming at most `named` items, then "and 4 more".
std::string listed(const std::vector<std::string>& items, std::size_t named) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < named; ++i) out += (i == 0 ? "" : ", ") + items[i];
    // The cut is strict: with a limit of 3, four items give three names "and 1 more". No items
    // give an empty string, so callers word the empty case themselves.
    if (items.size() > named) out += " and " + std::to_string(items.size() - named) + " more";
    return out;
}

// The pick's index is used directly as a position in the catalogue, so it must be in range. Only a
// sigil whose second trait is random gets brackets: the pinned trait's name, or "Random" when none
// is pinned.
std::string pick_label(const Pick& pick) {
    const SigilDef& entry = SIGIL_CATALOGUE[pick.index];
    std::string label(entry.name);
    if (entry.second_trait == SecondTraitKind::Random) {
        const std::optional<std::string_view> trait = pinned_trait_name(pick);
        label += " (" + std::string(trait ? *trait : "Random") + ")";
    }
    return label;
}

// The second half of a phrase: preset_note_phrase puts the quoted name in front, as in "the preset
// name "" is empty". The full sentences for the save dialog are in preset_name_problem_sentence.
std::string name_problem_phrase(PresetNameProblem problem) {
    switch (problem) {
    case PresetNameProblem::None: return "is fine";
    case PresetNameProblem::Empty: return "is empty";
    case PresetNameProblem::TooLong:
        return "is longer than " + std::to_string(PRESET_NAME_MAX_CHARACTERS) + " characters";
    case PresetNameProblem::NotText: return "holds control characters or bytes that are not text";
    }
    return {};
}

std::string damage_phrase(const PresetsLoad& load) {
    // Size is reported through the outcome, not through the damage value, so it has to be tested
    // before the switch.
    if (load.outcome == PresetsLoad::Outcome::TooLarge) return "it is larger than 1 MB, far more than 200 presets need";
    switch (load.damage) {
    // The loader's own description of the parsing problem is passed on unchanged.
    case PresetsDamage::NotJson: return load.problem;
    case PresetsDamage::NoPresetList: return "it does not hold a \"presets\" list";
    case PresetsDamage::ReadFailed:
    case PresetsDamage::None: break;
    }
    return "the system refused to read the file, or reading it failed";
}

}  // namespace

std::string share_code_problem_sentence(const ShareCodeFailure& failure) {
    // Continues a sentence and closes it, so the cases that append it must not end with a full
    // stop of their own.
    const std::string newer = "; it was probably made by a newer Vantrell, so update Vantrell to load it.";
    switch (failure.problem) {
    case ShareCodeProblem::NotACode:
        return "This is not a Vantrell code: a code starts with " + std::string(SHARE_CODE_PREFIX) +
               std::to_string(SHARE_CODE_VERSION) + "- and holds only letters, digits, - and _.";
    case ShareCodeProblem::NewerFormat:
        return "This code was made by a newer Vantrell (code format " + std::to_string(failure.version) +
               "); update Vantrell to load it.";
    case ShareCodeProblem::Damaged:
        return "This code is damaged (a character is wrong, missing or extra); copy the whole code again from where "
               "it was shared.";
    // An unknown id has no name to show, so the hex id is printed to let the player report or
    // compare it.
    case ShareCodeProblem::UnknownSigil:
        return "This code names a sigil this release of Vantrell does not know (id " + hex_id(failure.sigil_id) + ")" +
               newer;
    case ShareCodeProblem::UnknownTrait:
        return "This code names a second trait this release of Vantrell does not know (id " + hex_id(failure.trait_id) +
               ")" + newer;
    case ShareCodeProblem::TraitNotInPool:
        // NONE_ID means the code asks for no second trait at all. It needs its own wording, since
        // the general sentence would look it up as if it were a trait to pin.
        if (failure.trait_id == NONE_ID) {
            return "This code asks for " + sigil_name_of_id(failure.sigil_id) +
                   " without a second trait, which this release of Vantrell cannot give" + newer;
        }
        return "This code pins " + trait_name_of_id(failure.trait_id) + " on " + sigil_name_of_id(failure.sigil_id) +
               ", which that sigil cannot roll in this release of Vantrell" + newer;
    case ShareCodeProblem::TooLong:
        return "The pasted text is longer than 4 KB, far longer than any Vantrell code; copy just the code.";
    }
    return {};
}

// Describes only the half of the selection that the current mode uses: the exact picks, or the
// gacha pool with the excluded traits. With 14 picks it gives "14 exact picks: ", twelve labels
// and " and 2 more", then the ending about wrightstones.
std::string selection_summary(const Selection& selection) {
    std::string text;
    if (!selection.gacha_mode) {
        std::vector<std::string> picks;
        for (const Pick& pick : selection.picks) picks.push_back(pick_label(pick));
        text = picks.empty()
                   ? "No exact picks"
                   : counted(picks.size(), "exact pick", "exact picks") + ": " + listed(picks, SUMMARY_PICKS_NAMED);
    } else {
        // Flags on entries the gacha never rolls change nothing, so they are not counted.
        std::vector<std::string> pool;
        // The pool flags run parallel to the catalogue, so one index serves both; the trait flags
        // below pair with ALL_TRAITS in the same way.
        for (std::size_t i = 0; i < SIGIL_COUNT; ++i)
            if (selection.gacha_pool[i] && SIGIL_CATALOGUE[i].gacha_eligible)
                pool.push_back(std::string(SIGIL_CATALOGUE[i].name));
        std::vector<std::string> excluded;
        // The flags say what is allowed, so a zero marks an exclusion. Only exclusions are listed.
        for (std::size_t i = 0; i < TRAIT_COUNT; ++i)
            if (selection.trait_allowed[i] == 0) excluded.push_back(std::string(ALL_TRAITS[i].name));
        text = "Gacha mode: ";
        text += pool.empty() ? "an empty pool"
                             : counted(pool.size(), "sigil", "sigils") + " in the pool (" +
                                   listed(pool, SUMMARY_POOL_NAMED) + ")";
        text += excluded.empty() ? ", no second trait excluded"
                                 : ", " + counted(excluded.size(), "second trait", "second traits") + " excluded (" +
                                       listed(excluded, SUMMARY_TRAITS_NAMED) + ")";
    }
    // Added in both modes, and without a full stop, so that callers can set the summary in a line
    // of their own.
    return text + (selection.sigil_only ? "; sigils only" : "; wrightstones too");
}

// Empty for None, so a caller can take an empty result to mean the name is acceptable.
std::string preset_name_problem_sentence(PresetNameProblem problem) {
    switch (problem) {
    case PresetNameProblem::None: return {};
    case PresetNameProblem::Empty: return "A preset needs a name.";
    case PresetNameProblem::TooLong:
        return "A preset name can have at most " + std::to_string(PRESET_NAME_MAX_CHARACTERS) + " characters.";
    case PresetNameProblem::NotText: return "A preset name cannot hold line breaks, tabs or other control characters.";
    }
    return {};
}

std::string save_as_sentence(const SaveAsResult& result) {
    switch (result.outcome) {
    case SaveAsOutcome::Added: return "Saved the current selection as the preset " + in_quotes(result.name) + ".";
    case SaveAsOutcome::Replaced: return "The preset " + in_quotes(result.name) + " now holds the current selection.";
    case SaveAsOutcome::NameTaken: return "A preset named " + in_quotes(result.name) + " already exists.";
    // The reason is kept in name_problem and worded by the same function that serves name checks
    // elsewhere, so both read alike.
    case SaveAsOutcome::BadName: return preset_name_problem_sentence(result.name_problem);
    case SaveAsOutcome::Full:
        return "You already have " + std::to_string(PRESETS_MAX_COUNT) +
               " presets, the most Vantrell keeps; delete one you no longer need first.";
    }
    return {};
}

std::string presets_save_sentence(const PresetsSave& save) {
    switch (save.outcome) {
    case PresetsSave::Outcome::Saved: return {};
    case PresetsSave::Outcome::TooLarge:
        return "The presets were not saved: presets.json would grow past 1 MB; delete presets you no longer need.";
    // Differs from WriteFailed in the step that failed: here the earlier file could not be set
    // aside, and the new one was not saved for that reason.
    case PresetsSave::Outcome::KeepFailed:
        return "The presets were not saved, because the earlier presets.json could not be kept aside first (" +
               platform::error_text(save.error) + "); make sure the mod folder can be written to.";
    case PresetsSave::Outcome::WriteFailed:
        return "The presets could not be saved (" + platform::error_text(save.error) +
               "); make sure the mod folder can be written to.";
    }
    return {};
}

// Works in two stages: the first switch handles notes about a whole entry or the list, and LeftOut
// falls through to the second, which words the item dropped from a named preset.
std::string preset_note_phrase(const PresetNote& note) {
    switch (note.kind) {
    // Such an entry has no usable name, so its position in the list identifies it.
    case PresetNote::Kind::NotAPreset:
        return "entry " + std::to_string(note.position) + " of the list is not a preset with a name";
    case PresetNote::Kind::BadName:
        return "the preset name " + in_quotes(note.name) + " " + name_problem_phrase(note.name_problem);
    case PresetNote::Kind::DuplicateName: return "a second preset is named " + in_quotes(note.name);
    case PresetNote::Kind::TooMany:
        // The verb is part of the counted words so that it agrees: "1 preset comes", "2 presets
        // come".
        return counted(note.count, "preset comes", "presets come") + " after the first " +
               std::to_string(PRESETS_MAX_COUNT);
    case PresetNote::Kind::LeftOut: break;
    }
    const std::string preset = "preset " + in_quotes(note.name);
    const LeftOut& item = note.left_out;
    switch (item.kind) {
    case LeftOut::Kind::UnknownSigil:
        return preset + " names the sigil " + in_quotes(item.name) + ", unknown to this release";
    case LeftOut::Kind::UnknownTrait:
        return preset + " names the second trait " + in_quotes(item.name) + ", unknown to this release";
    case LeftOut::Kind::PinNotInPool:
        return preset + " pins " + item.name + " on " + item.sigil + ", which cannot roll it (it is random now)";
    case LeftOut::Kind::RepeatedPick: return preset + " picks " + item.sigil + " twice";
    case LeftOut::Kind::NotUnderstood: return preset + " has a " + in_quotes(item.name) + " value Vantrell cannot read";
    }
    return {};
}

// An absent file and a file read without notes both give an empty string. In the other cases
// kept_as decides the ending: when it is set, the text names the kept copy; when it is empty,
// keep_error says why there is none.
std::string presets_load_status(const PresetsLoad& load) {
    switch (load.outcome) {
    case PresetsLoad::Outcome::Missing: return {};
    case PresetsLoad::Outcome::Read: {
        if (load.notes.empty()) return {};
        std::vector<std::string> phrases;
        for (const PresetNote& note : load.notes) phrases.push_back(preset_note_phrase(note));
        // Names three notes at most; five notes give three phrases and " and 2 more". The full
        // wording of any one note comes from preset_note_phrase.
        std::string text = "Parts of presets.json were left out (" + listed(phrases, STATUS_NOTES_NAMED) + ")";
        if (!load.kept_as.empty())
            return text + "; the file as it was is kept as " + load.kept_as + " in the mod folder.";
        return text + "; the file as it was could not be kept as " + std::string(UNREADABLE_PRESETS_FILE_NAME) + " (" +
               load.keep_error + "), so it is moved aside before presets are saved again.";
    }
    case PresetsLoad::Outcome::Unreadable:
    case PresetsLoad::Outcome::TooLarge: break;
    }
    // Shared by Unreadable and TooLarge, where no presets were taken from the file; damage_phrase
    // tells the two apart.
    std::string text = "Your presets.json could not be read (" + damage_phrase(load) + ")";
    if (!load.kept_as.empty()) {
        return text + ", so Vantrell started with no presets; your file is kept as " + load.kept_as +
               " in the mod folder.";
    }
    return text + " and could not be kept as " + std::string(UNREADABLE_PRESETS_FILE_NAME) + " (" + load.keep_error +
           "); Vantrell started with no presets and moves it aside before presets are saved again.";
}

std::string preset_loaded_status(std::string_view name) {
    return "Loaded the preset " + in_quotes(name) + "; apply to give it to the Transmarvel.";
}

std::string preset_deleted_status(std::string_view name) { return "Deleted the preset " + in_quotes(name) + "."; }

std::string unknown_preset_sentence(std::string_view name, const PresetStore& store) {
    const std::string text = "There is no preset named " + in_quotes(name);
    // Handled first, because an empty list would leave nothing after "the presets are".
    if (store.presets.empty()) return text + ": presets.json holds no presets.";
    std::vector<std::string> names;
    for (const Preset& preset : store.presets) names.push_back(in_quotes(preset.name));
    return text + "; the presets are " + listed(names, UNKNOWN_PRESET_NAMES_NAMED) + ".";
}

std::string presets_not_saved_status(std::string_view what) {
    // The caller's text goes between the brackets as it is; presets_save_sentence covers saves
    // that return a result instead.
    return "The presets could not be saved (" + std::string(what) +
           "); make sure the mod folder can be written to, then save the preset again.";
}

std::string overwrite_preset_question(std::string_view name) {
    return "A preset named " + in_quotes(name) + " already exists. Save the current selection over it?";
}

std::string delete_preset_question(std::string_view name) {
    return "Delete the preset " + in_quotes(name) + "? This cannot be undone.";
}

std::string missing_option_value_sentence(std::string_view option) {
    // Every option other than "--code" gets the --preset sentence, so a further option that takes
    // a value needs its own branch here.
    if (option == "--code")
        return "--code needs the code after it (Vantrell.exe --apply --code <code>); nothing was applied.";
    return "--preset needs the preset's name after it (Vantrell.exe --apply --preset \"<name>\"); nothing was applied.";
}

std::string headless_selection_line(std::string_view source, const Selection& selection) {
    return std::string(source) + ": " + selection_summary(selection);
}

}  // namespace vantrell
