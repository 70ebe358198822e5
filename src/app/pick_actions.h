#pragma once
// What the buttons of the exact picks do to the state: one editor open at a time, Escape that
// puts back what the editor held when it was opened, and "Remove" that can be undone until the
// next action.

#include "app/app_state.h"
#include "catalogue/sigil_catalogue.h"

#include <cstddef>

namespace vantrell {

// Opens the pick's editor; another open one is closed, keeping its values, and the selection saved.
void open_pick_editor(AppState& state, std::size_t position);

// Adds the first free sigil of the group at the end, its editor open (the others closed as above).
void add_pick_in_editor(AppState& state, SigilGroup group);

// Closes the editor keeping its values, and saves the selection.
void save_pick_editor(AppState& state, std::size_t position);

// Closes the editor with the values it had when opened, and saves the selection.
void cancel_pick_editor(AppState& state, std::size_t position);

// Removes the pick, saves the selection and says so on the status line, with "Undo" offered.
void remove_pick_undoably(AppState& state, std::size_t position);

// Puts the last removed pick back where it was, when "Undo" is still offered.
void undo_remove(AppState& state);

// Whether the status line offers "Undo": the removal's status still shows and nothing has changed
// the picks since.
bool undo_offered(const AppState& state);

}  // namespace vantrell
