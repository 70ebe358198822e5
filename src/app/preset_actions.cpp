/*
 * Carries out the preset and share-code commands on the in-memory state. Loading replaces the
 * current selection and saves it; saving and deleting change the store first and then start a job
 * that writes presets.json from a copy. What the job learns comes back as a JobFold, which is
 * applied to the state. A pasted code takes two calls: take_pasted_text leaves the decoded
 * selection in `pasted`, and load_pasted_code later uses it up.
 */
#include "app/preset_actions.h"

#include "app/apply.h"
#include "app/run_log.h"
#include "app/sentences_presets.h"
#include "catalogue/share_code.h"
#include "loader/mod_folder.h"
#include "platform/platform.h"

#include <optional>
#include <utility>

namespace vantrell {

namespace {

// The log line is read from state.status because `status` has been moved from by then.
void say(AppState& state, std::string status) {
    state.status = std::move(status);
    log_line(state.log, state.status);
}

}  // namespace

void load_selection(AppState& state, const Selection& selection, std::string status) {
    state.selection = selection_content(selection);
    state.status = std::move(status);
    save_selection(state);
}

void load_preset(AppState& state, std::string_view name) {
    const std::optional<std::size_t> position = find_preset(state.presets, name);
    if (!position) {
        say(state, unknown_preset_sentence(name, state.presets));
        return;
    }
    // The stored spelling counts from here on: asking for " aegis FARM " makes "Aegis farm" the
    // current name.
    const Preset& preset = state.presets.presets[*position];
    state.preset_name = preset.name;
    load_selection(state, preset.selection, preset_loaded_status(preset.name));
}

void save_preset(AppState& state, std::string_view name, bool overwrite) {
    const SaveAsResult result = save_preset_as(state.presets, name, state.selection, overwrite);
    state.status = save_as_sentence(result);
    // NameTaken, BadName and Full left the store as it was, so there is nothing to write and the
    // current preset name stays.
    if (result.outcome != SaveAsOutcome::Added && result.outcome != SaveAsOutcome::Replaced) return;
    state.preset_name = result.name;
    save_presets_file(state);
}

void remove_preset(AppState& state, std::string_view name) {
    const std::optional<std::size_t> position = find_preset(state.presets, name);
    if (!position) {
        say(state, unknown_preset_sentence(name, state.presets));
        return;
    }
    // A copy, because delete_preset erases the element that holds this name and the status still
    // needs it.
    const std::string deleted = state.presets.presets[*position].name;
    delete_preset(state.presets, deleted);
    // The current name goes only when it no longer finds a preset, so deleting a different one
    // leaves it alone.
    if (find_preset(state.presets, state.preset_name) == std::nullopt) state.preset_name.clear();
    state.status = preset_deleted_status(deleted);
    save_presets_file(state);
}

void save_presets_file(AppState& state) {
    run_job(state, JobKind::SavePresets, [store = state.presets, mod_folder = state.paths.mod_folder]() mutable {
        // An --apply started meanwhile in the same folder finishes first, as for the settings.
        const platform::FileLock lock = platform::FileLock::acquire(lock_file_path(mod_folder), APPLY_LOCK_WAIT);
        if (lock.outcome() == platform::FileLock::Outcome::Busy) {
            return JobFold([](AppState& s) {
                say(s, presets_not_saved_status("another Vantrell is applying in this folder"));
                flush_log(s.log);
            });
        }
        const PresetsSave save = save_presets(mod_folder, store);
        // save_presets cleared the flag in the job's copy only, so the fold has to clear it in the
        // live store.
        return JobFold([save](AppState& s) {
            // The earlier file was moved aside, or needed no keeping: later saves just replace it.
            if (save.ok()) s.presets.keep_file_before_save = false;
            if (!save.kept_as.empty()) log_line(s.log, "The earlier presets.json was kept as " + save.kept_as + ".");
            if (!save.ok()) say(s, presets_save_sentence(save));
            flush_log(s.log);
        });
    });
}

void take_pasted_text(AppState& state, std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        state.status = std::string(CLIPBOARD_EMPTY_STATUS);
        return;
    }
    ShareCodeDecode decoded = decode_share_code(text);
    if (!decoded.ok()) {
        state.status = share_code_problem_sentence(decoded.failure);
        return;
    }
    state.pasted = std::move(decoded.selection);
}

void load_pasted_code(AppState& state) {
    if (!state.pasted) return;
    // Taken out before loading, so a code is used once and a second call returns at the test
    // above.
    const Selection pasted = std::move(*state.pasted);
    state.pasted.reset();
    // The pasted selection comes from no stored preset, so no preset's name may stay beside it.
    state.preset_name.clear();
    load_selection(state, pasted, std::string(CODE_LOADED_STATUS));
}

void say_code_copied(AppState& state) { state.status = std::string(CODE_COPIED_STATUS); }

}  // namespace vantrell
