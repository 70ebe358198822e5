#include "ui/requirements_panel.h"

#include "app/words.h"
#include "ui/paths_panel.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"
#include "ui/widgets.h"

#include <algorithm>

namespace vantrell::ui {
namespace {

ImU32 tone_fill(RequirementTone tone) {
    switch (tone) {
    case RequirementTone::Warning: return COLOR_TONE_WARNING_FILL;
    case RequirementTone::Ready: return COLOR_TONE_READY_FILL;
    case RequirementTone::Missing: return COLOR_TONE_MISSING_FILL;
    }
    return COLOR_CARD_FILL;
}

// The card's fill: a finding in the warning tone darkens an otherwise ready card to the warning one.
ImU32 card_fill(RequirementTone tone, bool warning_finding) {
    if (tone == RequirementTone::Ready && warning_finding) return COLOR_TONE_WARNING_FILL;
    return tone_fill(tone);
}

ImU32 finding_colour(FindingTone tone) {
    switch (tone) {
    case FindingTone::Good: return COLOR_INSTALLED;
    case FindingTone::Note: return COLOR_TEXT;
    case FindingTone::Warning: return COLOR_WARNING;
    }
    return COLOR_TEXT;
}

void mod_row(const RequiredMod& mod) {
    const FontSet& fonts = resources().fonts;
    // A manifest Reloaded-II cannot read is there, and broken rather than missing.
    const std::string_view word = mod.installed ? "installed" : mod.broken ? "BROKEN " : "MISSING ";
    const ImVec2 word_size = text_size(word, fonts.strong);
    const ImVec2 id_size = text_size(mod.mod_id, fonts.mono);
    Row row(std::max(word_size.y, id_size.y));
    row.next(word_size);
    colored_label(word, fonts.strong, mod.installed ? COLOR_INSTALLED : COLOR_WARNING, false);
    row.next(id_size);
    mono_label(mod.mod_id, COLOR_MUTED);
    row.end();
}

}  // namespace

void draw_requirements_panel(AppState& state, UiAction& action) {
    if (state.requirements.required_mods.empty()) {
        CardFrame card(COLOR_CARD_FILL);
        strong_label(CHECKING_TEXT, true);
    } else {
        const RequirementSummary summary = requirements_summary(state.requirements);
        const std::vector<Finding> findings = requirement_findings(state.requirements);
        CardFrame card(card_fill(summary.tone, has_warning(findings)));
        strong_label(summary.text, true);
        for (const Finding& finding : findings) note(finding.text, finding_colour(finding.tone));
        if (collapsible_section("Requirement details")) {
            ImGui::Indent();
            for (const RequiredMod& mod : state.requirements.required_mods) mod_row(mod);
            if (button("Re-check", ButtonKind::Plain)) action = UiAction{UiAction::Kind::RecheckRequirements};
            ImGui::Unindent();
        }
    }
    // Nothing can be applied without the game's own tables: say so before the player does any work.
    if (state.game_tables && !state.game_tables->result.ok()) {
        space(2.0f);
        CardFrame card(COLOR_TONE_WARNING_FILL);
        strong_label(GAME_TABLES_WARNING, true);
        const GameDataError& error = *state.game_tables->result.error;
        note(game_data_sentence(error), COLOR_TEXT);
        // A layout this release does not know is most likely a game update: the tables written for
        // the old game would still reach the new one.
        if (error.failure == GameDataFailure::TableLayout && tables_on_disk(state)) {
            note(STALE_TABLES_WARNING, COLOR_TEXT);
            ImGui::PushID("stale tables");
            remove_tables_button(state, action);
            ImGui::PopID();
        }
    }
}

}  // namespace vantrell::ui
