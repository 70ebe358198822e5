/*
 * Carries out the add, edit, remove and undo actions on the exact picks, keeping in step the pick
 * list, the open editor's position with its opening values, and the last removed pick. Inserting
 * or erasing a pick shifts those behind it, so the editor's position moves along. Undo is tied to
 * the status text and the pick list exactly as the removal left them.
 */
#include "app/pick_actions.h"

#include "app/sentences_picks.h"

#include <algorithm>

namespace vantrell {
namespace {

// Closes every editor but the one at `keep`; true when one was closed.
bool close_other_editors(AppState& state, std::size_t keep) {
    bool closed = false;
    std::vector<Pick>& picks = state.selection.picks;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        if (i != keep && picks[i].editing) {
            picks[i].editing = false;
            closed = true;
        }
    }
    if (state.editor && state.editor->position != keep) state.editor.reset();
    return closed;
}

std::string_view sigil_name(const Pick& pick) { return SIGIL_CATALOGUE[pick.index].name; }

}  // namespace

void open_pick_editor(AppState& state, std::size_t position) {
    std::vector<Pick>& picks = state.selection.picks;
    if (position >= picks.size()) return;
    const bool closed = close_other_editors(state, position);
    // An editor that is already open keeps its first copy, so opening it again does not change
    // what cancel goes back to.
    if (!picks[position].editing) {
        begin_edit(picks, position);
        Pick before = picks[position];
        // Stored as closed, because cancel puts the whole copy back and so closes the editor too.
        before.editing = false;
        state.editor = OpenEditor{position, before};
    }
    if (closed) save_selection(state);
}

void add_pick_in_editor(AppState& state, SigilGroup group) {
    std::vector<Pick>& picks = state.selection.picks;
    const std::size_t before = picks.size();
    // The new pick will land at index `before`, where no pick stands yet, so every open editor is
    // closed.
    const bool closed = close_other_editors(state, before);
    add_pick(picks, group);
    // add_pick may leave the list as it was; then no editor is recorded, but closing the others is
    // still saved.
    if (picks.size() > before) {
        Pick added = picks.back();
        added.editing = false;
        state.editor = OpenEditor{before, added};
    }
    if (closed) save_selection(state);
}

void save_pick_editor(AppState& state, std::size_t position) {
    end_edit(state.selection.picks, position);
    if (state.editor && state.editor->position == position) state.editor.reset();
    save_selection(state);
}

void cancel_pick_editor(AppState& state, std::size_t position) {
    std::vector<Pick>& picks = state.selection.picks;
    // Without opening values for this very position the editor is just closed and its present
    // values stay.
    if (state.editor && state.editor->position == position && position < picks.size() && picks[position].editing) {
        picks[position] = state.editor->before;
    } else {
        end_edit(picks, position);
    }
    if (state.editor && state.editor->position == position) state.editor.reset();
    save_selection(state);
}

void remove_pick_undoably(AppState& state, std::size_t position) {
    std::vector<Pick>& picks = state.selection.picks;
    if (position >= picks.size()) {
        save_selection(state);
        return;
    }
    Pick removed = picks[position];
    removed.editing = false;
    remove_pick(picks, position);
    if (state.editor) {
        if (state.editor->position == position) {
            state.editor.reset();
        } else if (state.editor->position > position) {
            // Picks behind the erased one move down: removing position 1 with the editor at 3
            // leaves it at 2.
            --state.editor->position;
        }
    }
    const std::string before = state.status;
    save_selection(state);
    // A save that cannot happen has its own sentence, which the removal does not hide.
    if (state.status != before) return;
    state.status = removed_pick_status(sigil_name(removed));
    state.removed = RemovedPick{position, removed, picks, state.status};
}

void undo_remove(AppState& state) {
    if (!undo_offered(state)) return;
    // Copied first, since the reset destroys the original.
    const RemovedPick removed = *state.removed;
    state.removed.reset();
    std::vector<Pick>& picks = state.selection.picks;
    const std::size_t position = std::min(removed.position, picks.size());
    picks.insert(picks.begin() + static_cast<std::ptrdiff_t>(position), removed.pick);
    // The pick at the insertion point moves up as well, hence >=: undoing at 1 takes an editor at
    // 1 to 2.
    if (state.editor && state.editor->position >= position) ++state.editor->position;
    // Set before the save, so a sentence the save itself puts there is the one that stays.
    state.status = restored_pick_status(sigil_name(removed.pick));
    save_selection(state);
}

bool undo_offered(const AppState& state) {
    return state.removed && state.status == state.removed->status &&
           state.selection.picks == state.removed->picks_after;
}

}  // namespace vantrell
