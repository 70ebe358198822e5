#pragma once
// What the presets row and the share-code buttons do to the state. The store in memory changes
// here, on the UI thread; presets.json is written off the frame from a copy of it. The clipboard
// itself is the window's: these take the text it read, or say that it wrote one.

#include "app/app_state.h"
#include "catalogue/selection.h"

#include <string>
#include <string_view>

namespace vantrell {

// Replaces the selection's content (never the paths) and saves it as the current one; nothing is
// applied. `status` goes to the status line.
void load_selection(AppState& state, const Selection& selection, std::string status);

void load_preset(AppState& state, std::string_view name);
// Saves the current selection under the name; with `overwrite` a preset of that name is replaced.
void save_preset(AppState& state, std::string_view name, bool overwrite);
void remove_preset(AppState& state, std::string_view name);

// Writes the presets off the frame, a burst of changes as one write, under the folder's lock;
// a failure goes to the status line and the run log.
void save_presets_file(AppState& state);

// Takes what the clipboard held: a valid code waits in `pasted` for the player to agree, anything
// else gets a sentence on the status line and changes nothing.
void take_pasted_text(AppState& state, std::string_view text);
void load_pasted_code(AppState& state);
void say_code_copied(AppState& state);

}  // namespace vantrell
