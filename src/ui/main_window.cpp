#include "ui/main_window.h"

#include "app/apply.h"
#include "app/state.h"
#include "app/words.h"
#include "patch/trait_roll_tables.h"
#include "platform/clock.h"
#include "ui/gacha_section.h"
#include "ui/keyboard_focus.h"
#include "ui/paths_panel.h"
#include "ui/pick_list.h"
#include "ui/presets_row.h"
#include "ui/requirements_panel.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vantrell::ui {
namespace {

constexpr std::string_view SUBTITLE = "Choose exactly which sigil(s) Transmarvel gives.";
constexpr std::string_view GACHA_SUBTITLE = "Choose the sigils Transmarvel may roll, and their 2nd traits.";
constexpr std::string_view GACHA_LABEL = "Prefer gacha (curate the pool, rolls stay random)";
constexpr std::string_view GACHA_NOTE =
    "Instead of forcing exact picks, check the sigils allowed in the pool. Transmarvel rolls one of them at random "
    "(even split) and 2nd traits stay random.";
constexpr std::string_view SIGIL_ONLY_LABEL = "Sigils only (skip wrightstones)";
constexpr std::string_view SIGIL_ONLY_NOTE =
    "Transmarvel normally gives a wrightstone 25% of the time. With this on, every Transmarvel gives one of your "
    "picked "
    "sigils instead.";

// Percentage of one of n equal shares, as a 32-bit float with one decimal, rounded half to even on
// the exact binary value (6.25 gives 6.2) on every platform, where printf on Windows does not. Ten
// times the float is exact in a double (24 bits and 4), so the rounding is done on that. Not
// std::to_chars: its floating-point part would make the program load libm for every headless run.
std::string share_percent(std::size_t n) {
    const float share = 100.0f / static_cast<float>(n);
    const double tenths = static_cast<double>(share) * 10.0;
    auto rounded = static_cast<std::uint64_t>(tenths);
    const double rest = tenths - static_cast<double>(rounded);
    if (rest > 0.5 || (rest == 0.5 && rounded % 2 == 1)) ++rounded;
    return std::to_string(rounded / 10) + "." + std::to_string(rounded % 10);
}

bool strong_checkbox(std::string_view label, bool& value) {
    return checkbox(label, value, resources().fonts.strong, COLOR_STRONG_TEXT);
}

void header_row(const AppState& state) {
    const FontSet& fonts = resources().fonts;
    const float logo = px(48.0f);
    const ImVec2 title = text_size("Vantrell", fonts.heading);
    const std::string_view subtitle_text = state.selection.gacha_mode ? GACHA_SUBTITLE : SUBTITLE;
    const ImVec2 subtitle = text_size(subtitle_text, fonts.body);
    const ImVec2 group(std::max(title.x, subtitle.x), title.y + ImGui::GetStyle().ItemSpacing.y + subtitle.y);
    Row row(std::max(logo, group.y));
    if (state.logo) {
        row.next(ImVec2(logo, logo));
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(*state.logo)), ImVec2(logo, logo));
    }
    row.gap(4.0f);
    row.next(group);
    ImGui::BeginGroup();
    heading_label("Vantrell");
    muted_label(subtitle_text);
    ImGui::EndGroup();
    row.end();
}

void mode_card(Selection& wanted) {
    CardFrame card(COLOR_CARD_FILL);
    strong_checkbox(GACHA_LABEL, wanted.gacha_mode);
    note(GACHA_NOTE, COLOR_MUTED);
}

void sigil_only_card(Selection& wanted) {
    CardFrame card(COLOR_CARD_FILL);
    strong_checkbox(SIGIL_ONLY_LABEL, wanted.sigil_only);
    note(SIGIL_ONLY_NOTE, COLOR_MUTED);
}

// Why the apply buttons are disabled, by the same rule the apply itself follows. The game's
// tables count only once they were read for the game path shown: until then the apply reads them.
std::optional<ApplyRefusal> apply_refusal(const AppState& state, const Selection& shown) {
    if (auto refusal = selection_refusal(shown)) return refusal;
    if (!state.game_tables || state.game_tables->game_path != state.paths.game_path) return std::nullopt;
    return plan_apply(shown, state.paths.mod_folder, &state.game_tables->result).refusal;
}

ImU32 applied_colour(AppliedState applied) {
    switch (applied) {
    case AppliedState::Applied: return COLOR_INSTALLED;
    case AppliedState::NotApplied:
    case AppliedState::Removed:
    case AppliedState::ChangesNotApplied: return COLOR_NOTICE;
    case AppliedState::TablesMissing:
    case AppliedState::ChangedOutside:
    case AppliedState::GameChanged: return COLOR_WARNING;
    }
    return COLOR_MUTED;
}

constexpr const char* REMOVE_DIALOG = "##remove-tables";

// The question before the tables go: the game loses the picks until the next apply.
void remove_dialog(UiAction& action) {
    if (!begin_dialog(REMOVE_DIALOG)) return;
    body_label(REMOVE_TABLES_QUESTION);
    const Answer answer = answer_row(REMOVE_TABLES_YES, "Cancel");
    if (answer == Answer::Yes) action = UiAction{UiAction::Kind::RemoveTables};
    if (answer != Answer::None) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

// The two apply buttons and, at the row's right end (or below them when the row is too narrow),
// the one that switches the mod off: where a player looks for either.
void apply_row(const AppState& state, bool allowed, UiAction& action) {
    const bool enabled = allowed && !tables_job_running(state);
    const ImVec2 apply_size = button_size("Apply Picks", ButtonKind::Plain, ImVec2(150, 34));
    const ImVec2 run_size = button_size("Apply & Run Game", ButtonKind::Accent, ImVec2(220, 34));
    const ImVec2 remove_size = button_size(REMOVE_TABLES_LABEL, ButtonKind::Plain, ImVec2(0, 34));
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float available = content_right() - ImGui::GetCursorScreenPos().x;
    const bool one_row = apply_size.x + run_size.x + remove_size.x + 2.0f * spacing + px(10.0f) <= available;
    // Tables deleted outside Vantrell can be "removed" too: the record then keeps them out.
    const bool removable = tables_on_disk(state) || current_applied_state(state) == AppliedState::TablesMissing;
    const bool remove_enabled = removable && !tables_job_running(state);
    Row row(std::max(apply_size.y, run_size.y));
    row.next(apply_size);
    if (button("Apply Picks", ButtonKind::Plain, ImVec2(150, 34), enabled)) action = UiAction{UiAction::Kind::Apply};
    row.next(run_size);
    if (button("Apply & Run Game", ButtonKind::Accent, ImVec2(220, 34), enabled)) {
        action = UiAction{UiAction::Kind::ApplyAndRun};
    }
    if (one_row) row.next_from_right(remove_size);
    if (!one_row) {
        row.end();
        space(4.0f);
    }
    ImGui::PushID("apply row");
    if (button(REMOVE_TABLES_LABEL, ButtonKind::Plain, ImVec2(0, 34), remove_enabled)) ImGui::OpenPopup(REMOVE_DIALOG);
    remove_dialog(action);
    ImGui::PopID();
    if (one_row) row.end();
}

// The name of the entry that stands for a resolved pick: the first pick of that sigil, or in
// gacha mode the first checked entry of it.
std::string_view resolved_name(const Selection& selection, std::uint32_t sigil_id) {
    if (!selection.gacha_mode) {
        for (const Pick& pick : selection.picks) {
            if (SIGIL_CATALOGUE[pick.index].sigil_id == sigil_id) return SIGIL_CATALOGUE[pick.index].name;
        }
    }
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        if (SIGIL_CATALOGUE[i].sigil_id == sigil_id && selection.gacha_pool[i]) return SIGIL_CATALOGUE[i].name;
    }
    return {};
}

// Picks past the lot capacity are not written to the table (possible only with a hand-edited
// settings file, or a game table with fewer rows): the player is told which ones.
std::string unplaced_note(const Selection& selection, const std::vector<PatchPick>& resolved, std::size_t capacity) {
    std::string names;
    for (std::size_t k = capacity; k < resolved.size(); ++k) {
        if (!names.empty()) names += ", ";
        names += resolved_name(selection, resolved[k].sigil_id);
    }
    return "Not placed, the game's Transmarvel table holds only " + std::to_string(capacity) + " sigils: " + names +
           ". Remove picks to choose which ones are placed.";
}

}  // namespace

std::string preview_text(std::size_t n, bool gacha_mode) {
    if (n == 0) return gacha_mode ? "Check at least one sigil above." : "Add at least one sigil above.";
    if (n == 1) return "Every Transmarvel sigil roll will give this sigil (it's the only one).";
    return "Each sigil roll gives " + share_percent(n) + "% of each pick (split evenly across " + std::to_string(n) +
           " sigils).";
}

void draw_main_window(AppState& state, Selection& wanted, SelectionChange& change, UiAction& action) {
    space(12);
    header_row(state);
    space(10);
    draw_presets_row(state, action);
    space(10);
    draw_requirements_panel(state, action);
    space(12);
    mode_card(wanted);
    space(8);
    if (wanted.gacha_mode) {
        draw_gacha_section(wanted);
    } else {
        draw_pick_list(state, wanted, change, action);
    }
    const std::vector<PatchPick> resolved = build_patch_picks(wanted);
    const std::size_t n = resolved.size();
    space(2);
    {
        CardFrame card(COLOR_PREVIEW_FILL);
        strong_label(preview_text(std::min(n, state.lot_capacity), wanted.gacha_mode), true);
        if (n > state.lot_capacity) note(unplaced_note(wanted, resolved, state.lot_capacity), COLOR_WARNING);
    }
    space(10);
    sigil_only_card(wanted);
    space(12);
    draw_paths_panel(state, action);
}

void draw_apply_and_status(AppState& state, const Selection& shown, UiAction& action) {
    // Above the buttons: why they are disabled, or whether the game gets the picks shown.
    const std::optional<ApplyRefusal> refusal = apply_refusal(state, shown);
    if (refusal) {
        note(refusal_text(*refusal), COLOR_WARNING);
    } else {
        const AppliedState applied = applied_state(state.disk, state.game_tables, shown);
        const AppliedRecord* record = state.disk.record ? &*state.disk.record : nullptr;
        note(applied_line(applied, record, platform::local_time_text()), applied_colour(applied));
    }
    apply_row(state, !refusal, action);
    space(10);
    const FontSet& fonts = resources().fonts;
    if (state.status.empty()) return;  // nothing said since what it spoke of changed
    if (!undo_offered(state)) {
        wrapped_pair("Status:", fonts.body, COLOR_MUTED, state.status, fonts.strong, COLOR_STRONG_TEXT);
        return;
    }
    // "Removed Aegis V+ — Undo": short enough for one line.
    colored_label("Status:", fonts.body, COLOR_MUTED, false);
    ImGui::SameLine();
    colored_label(state.status, fonts.strong, COLOR_STRONG_TEXT, false);
    ImGui::SameLine();
    colored_label(UNDO_SEPARATOR, fonts.strong, COLOR_MUTED, false);
    ImGui::SameLine();
    if (link_button(UNDO_LINK, fonts.strong)) {
        action = UiAction{UiAction::Kind::UndoRemove};
        // The link goes with the last undo: the focus moves to the pick brought back.
        if (keyboard_focus_shown() && !state.removed.empty()) keep_focus_at_pick(state.removed.back().position);
    }
}

}  // namespace vantrell::ui
