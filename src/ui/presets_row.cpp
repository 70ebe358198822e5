#include "ui/presets_row.h"

#include "app/words.h"
#include "ui/combo.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"
#include "ui/widgets.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <vector>

namespace vantrell::ui {
namespace {

constexpr std::string_view SAVE_AS = "Save as\u2026";
constexpr std::string_view DELETE_PRESET = "Delete";
constexpr std::string_view COPY_CODE = "Copy code";
constexpr std::string_view PASTE_CODE = "Paste code";
constexpr std::string_view NO_PRESETS = "No presets yet";
constexpr std::string_view CHOOSE_PRESET = "Choose a preset";
// After the name of the preset shown once the selection no longer is what it holds.
constexpr std::string_view CHANGED_MARK = " (changed)";
constexpr std::string_view SAVE_TITLE = "Save the current selection as a preset";
constexpr const char* NAME_HINT = "Preset name";

// The combo takes what the buttons leave, within these bounds.
constexpr float COMBO_MIN_WIDTH = 140.0f;
constexpr float COMBO_NARROW_MIN_WIDTH = 80.0f;
constexpr float COMBO_MAX_WIDTH = 260.0f;
constexpr float COMBO_HEIGHT = 28.0f;  // as every combo button
// Between the preset buttons and the code buttons when they share a row.
constexpr float GROUP_GAP = 10.0f;

constexpr const char* SAVE_DIALOG = "##save-preset";
constexpr const char* DELETE_DIALOG = "##delete-preset";
constexpr const char* PASTE_DIALOG = "##load-code";
constexpr const char* SWITCH_DIALOG = "##switch-preset";

// Memory of the save dialog, by identifiers of the row's scope.
struct SaveDialogIds {
    ImGuiID name;       // the name typed
    ImGuiID asking;     // the name is taken: the dialog asks whether to save over it
    ImGuiID focus;      // the name field takes the keyboard when the dialog opens
    ImGuiID switch_to;  // the preset chosen while the one shown holds unsaved changes
};

// The preset the combo shows and "Delete" deletes: the one last loaded or saved, else the first
// that holds exactly the current selection (as after a start with a preset's selection).
const Preset* shown_preset(const AppState& state) {
    if (state.presets.presets.empty()) return nullptr;
    if (!state.preset_name.empty()) {
        if (const std::optional<std::size_t> position = find_preset(state.presets, state.preset_name)) {
            return &state.presets.presets[*position];
        }
    }
    const Selection current = selection_content(state.selection);
    for (const Preset& preset : state.presets.presets) {
        if (preset.selection == current) return &preset;
    }
    return nullptr;
}

//-----------------------------------------------------------------------------------------------
// The row

void preset_combo(const AppState& state, UiAction& action, float width, const Preset* shown, const SaveDialogIds& ids) {
    std::vector<ComboItem> items;
    items.reserve(state.presets.presets.size());
    std::size_t value = state.presets.presets.size();  // none
    for (std::size_t i = 0; i < state.presets.presets.size(); ++i) {
        const Preset& preset = state.presets.presets[i];
        items.push_back(ComboItem{i, preset.name});
        if (&preset == shown) value = i;
    }
    std::string text;
    if (items.empty()) {
        text = NO_PRESETS;
    } else if (shown) {
        text = shown->name;
        if (shown->selection != selection_content(state.selection)) text += CHANGED_MARK;
    } else {
        text = CHOOSE_PRESET;
    }
    ImGui::BeginDisabled(items.empty());
    if (single_choice_combo(combo_id("preset"), width / resources().scale, items, value, text)) {
        const std::string& chosen = state.presets.presets[value].name;
        // Changes not saved into the preset shown would be lost: the player says what becomes of them.
        if (shown && shown->selection != selection_content(state.selection)) {
            resources().text_memory[ids.switch_to] = chosen;
            ImGui::OpenPopup(SWITCH_DIALOG);
        } else {
            action = UiAction{.kind = UiAction::Kind::LoadPreset, .text = chosen};
        }
    }
    ImGui::EndDisabled();
}

void open_save_dialog(const AppState& state, const SaveDialogIds& ids) {
    UiResources& res = resources();
    res.text_memory[ids.name] = state.preset_name;
    res.flag_memory.SetBool(ids.asking, false);
    res.flag_memory.SetBool(ids.focus, true);
    ImGui::OpenPopup(SAVE_DIALOG);
}

void save_dialog(const AppState& state, UiAction& action, const SaveDialogIds& ids) {
    if (!begin_dialog(SAVE_DIALOG)) return;
    UiResources& res = resources();
    std::string& name = res.text_memory[ids.name];
    strong_label(SAVE_TITLE, true);
    if (res.flag_memory.GetBool(ids.asking)) {
        const PresetNameCheck check = check_preset_name(name);
        // The preset as its name is written, whatever case the player typed.
        const std::optional<std::size_t> taken = find_preset(state.presets, check.name);
        body_label(overwrite_preset_question(taken ? state.presets.presets[*taken].name : check.name));
        const Answer answer = answer_row("Save over it", "Cancel");
        if (answer == Answer::Yes) {
            action = UiAction{.kind = UiAction::Kind::SavePresetAs, .text = check.name, .overwrite = true};
        }
        if (answer != Answer::None) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    if (res.flag_memory.GetBool(ids.focus)) {
        res.flag_memory.SetBool(ids.focus, false);
        ImGui::SetKeyboardFocusHere();
    }
    ImGui::SetNextItemWidth(-FLT_MIN);
    // The name given is selected, so that typing replaces it; End keeps it and adds to it.
    text_field("##name", name, NAME_HINT, ImGuiInputTextFlags_AutoSelectAll);
    const PresetNameCheck check = check_preset_name(name);
    const bool valid = check.problem == PresetNameProblem::None;
    const bool taken = valid && find_preset(state.presets, check.name).has_value();
    const bool full = valid && !taken && state.presets.presets.size() >= PRESETS_MAX_COUNT;
    // An empty field needs no sentence: the disabled button says enough.
    if (!valid && check.problem != PresetNameProblem::Empty) {
        note(preset_name_problem_sentence(check.problem), COLOR_WARNING);
    } else if (full) {
        note(save_as_sentence(SaveAsResult{.outcome = SaveAsOutcome::Full}), COLOR_WARNING);
    }
    const Answer answer = answer_row("Save", "Cancel", valid && !full);
    if (answer == Answer::Yes && taken) {
        res.flag_memory.SetBool(ids.asking, true);
    } else if (answer == Answer::Yes) {
        action = UiAction{.kind = UiAction::Kind::SavePresetAs, .text = check.name};
        ImGui::CloseCurrentPopup();
    } else if (answer == Answer::No) {
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// Save the changes into the preset shown, then load the one chosen; or discard them; or stay.
void switch_dialog(const Preset* shown, UiAction& action, const SaveDialogIds& ids) {
    if (!begin_dialog(SWITCH_DIALOG)) return;
    const std::string chosen = resources().text_memory[ids.switch_to];
    if (!shown) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    body_label(unsaved_preset_question(shown->name));
    space(4.0f);
    const std::string_view save = SAVE_INTO_PRESET_LABEL;
    const ImVec2 save_size = button_size(save, ButtonKind::Accent);
    const ImVec2 discard_size = button_size(DISCARD_CHANGES_LABEL, ButtonKind::Plain);
    const ImVec2 cancel_size = button_size("Cancel", ButtonKind::Plain);
    Row row(std::max({save_size.y, discard_size.y, cancel_size.y}));
    row.next(save_size);
    const bool saved = button(save, ButtonKind::Accent);
    row.next(discard_size);
    const bool discarded = button(DISCARD_CHANGES_LABEL, ButtonKind::Plain);
    row.next(cancel_size);
    const bool cancelled = button("Cancel", ButtonKind::Plain) || cancel_key();
    row.end();
    if (saved || confirm_key()) {
        action = UiAction{.kind = UiAction::Kind::LoadPreset, .text = chosen, .save_into = shown->name};
    } else if (discarded) {
        action = UiAction{.kind = UiAction::Kind::LoadPreset, .text = chosen};
    }
    if (saved || discarded || cancelled || action.kind == UiAction::Kind::LoadPreset) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void delete_dialog(const Preset* shown, UiAction& action) {
    if (!begin_dialog(DELETE_DIALOG)) return;
    if (!shown) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    body_label(delete_preset_question(shown->name));
    const Answer answer = answer_row("Delete", "Cancel");
    if (answer == Answer::Yes) action = UiAction{.kind = UiAction::Kind::DeletePreset, .text = shown->name};
    if (answer != Answer::None) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void paste_dialog(const AppState& state, UiAction& action) {
    if (state.pasted && !ImGui::IsPopupOpen(PASTE_DIALOG)) ImGui::OpenPopup(PASTE_DIALOG);
    if (!begin_dialog(PASTE_DIALOG)) return;
    if (!state.pasted) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    strong_label(PASTED_CODE_QUESTION, true);
    body_label(selection_summary(*state.pasted) + ".");
    note(PASTED_CODE_NOTE, COLOR_MUTED);
    const Answer answer = answer_row("Load", "Cancel");
    if (answer == Answer::Yes) action = UiAction{UiAction::Kind::LoadPastedCode};
    if (answer == Answer::No) action = UiAction{UiAction::Kind::DropPastedCode};
    if (answer != Answer::None) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

}  // namespace

void draw_presets_row(AppState& state, UiAction& action) {
    ImGui::PushID("presets");
    const SaveDialogIds save_ids{ImGui::GetID("name"), ImGui::GetID("asking"), ImGui::GetID("focus"),
                                 ImGui::GetID("switch to")};
    const Preset* shown = shown_preset(state);

    const ImVec2 save_size = button_size(SAVE_AS, ButtonKind::Plain);
    const ImVec2 delete_size = button_size(DELETE_PRESET, ButtonKind::Plain);
    const ImVec2 copy_size = button_size(COPY_CODE, ButtonKind::Plain);
    const ImVec2 paste_size = button_size(PASTE_CODE, ButtonKind::Plain);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float available = content_right() - ImGui::GetCursorScreenPos().x;
    const float preset_buttons = save_size.x + delete_size.x + 2.0f * spacing;
    const float code_buttons = copy_size.x + paste_size.x + 2.0f * spacing + px(GROUP_GAP);
    // One row when the combo keeps its smallest width beside all four buttons; else the code
    // buttons go to a row of their own.
    const bool one_row = available - preset_buttons - code_buttons >= px(COMBO_MIN_WIDTH);
    const float combo_width = std::clamp(available - preset_buttons - (one_row ? code_buttons : 0.0f),
                                         px(COMBO_NARROW_MIN_WIDTH), px(COMBO_MAX_WIDTH));
    const float height = std::max({px(COMBO_HEIGHT), save_size.y, copy_size.y});

    Row row(height);
    row.next(ImVec2(combo_width, px(COMBO_HEIGHT)));
    preset_combo(state, action, combo_width, shown, save_ids);
    row.next(save_size);
    if (button(SAVE_AS, ButtonKind::Plain)) open_save_dialog(state, save_ids);
    row.next(delete_size);
    if (button(DELETE_PRESET, ButtonKind::Plain, ImVec2(0, 0), shown != nullptr)) ImGui::OpenPopup(DELETE_DIALOG);
    const auto copy_button = [&] {
        if (button(COPY_CODE, ButtonKind::Plain)) action = UiAction{UiAction::Kind::CopyCode};
    };
    const auto paste_button = [&] {
        if (button(PASTE_CODE, ButtonKind::Plain)) action = UiAction{UiAction::Kind::PasteCode};
    };
    if (one_row) {
        // At the row's right end, drawn left to right for the keyboard's order.
        row.next_from_right(paste_size);
        const ImVec2 paste_pos = ImGui::GetCursorScreenPos();
        row.next_from_right(copy_size);
        copy_button();
        ImGui::SetCursorScreenPos(paste_pos);
        paste_button();
        row.end();
    } else {
        row.end();
        Row codes(height);
        codes.next(copy_size);
        copy_button();
        codes.next(paste_size);
        paste_button();
        codes.end();
    }

    save_dialog(state, action, save_ids);
    delete_dialog(shown, action);
    switch_dialog(shown, action, save_ids);
    paste_dialog(state, action);
    ImGui::PopID();
}

}  // namespace vantrell::ui
