#include "ui/requirements_panel.h"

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

void mod_row(const RequiredMod& mod) {
    const FontSet& fonts = resources().fonts;
    const std::string_view word = mod.installed ? "installed" : "MISSING ";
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
    {
        const RequirementSummary summary = requirements_summary(state.requirements);
        CardFrame card(tone_fill(summary.tone));
        strong_label(summary.text, true);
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
        note(state.game_tables->result.error, COLOR_TEXT);
    }
}

}  // namespace vantrell::ui
