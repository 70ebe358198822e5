#include "ui/paths_panel.h"

#include "app/words.h"
#include "loader/steam_launch_options.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"
#include "ui/widgets.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace vantrell::ui {
namespace {

struct PathRow {
    std::string_view label;
    std::string ModPaths::*path;
};

constexpr std::string_view PATHS_TITLE = "Reloaded-II / game paths";
// Until the player types or chooses a path, every path shown was found by Vantrell.
constexpr std::string_view PATHS_TITLE_DETECTED = "Reloaded-II / game paths (auto-detected)";

constexpr std::array<PathRow, 2> ROWS{{
    {"Reloaded-II.exe", &ModPaths::reloaded_path},
    {"Game .exe", &ModPaths::game_path},
}};

void paths_grid(AppState& state, UiAction& action) {
    ImGui::PushID("paths");
    const float gap = px(8.0f);
    float label_width = 0.0f;
    for (const PathRow& row : ROWS) label_width = std::max(label_width, text_size(row.label, resources().fonts.body).x);
    const ImVec2 browse_size = button_size("Browse", ButtonKind::Plain);
    const float left = ImGui::GetCursorScreenPos().x;
    // The fields take 320 points when the column is wide enough, less when it is not.
    const float field_width =
        std::clamp(content_right() - left - label_width - browse_size.x - 2.0f * gap, px(80.0f), px(320.0f));
    const float row_height = std::max(ImGui::GetFrameHeight(), browse_size.y);

    const float top = ImGui::GetCursorScreenPos().y;
    float y = top;
    for (std::size_t r = 0; r < ROWS.size(); ++r) {
        ImGui::PushID(static_cast<int>(r));
        std::string& path = state.paths.*(ROWS[r].path);
        const ImVec2 label = text_size(ROWS[r].label, resources().fonts.body);
        ImGui::SetCursorScreenPos(ImVec2(left, y + (row_height - label.y) * 0.5f));
        body_label(ROWS[r].label);
        float x = left + label_width + gap;
        ImGui::SetCursorScreenPos(ImVec2(x, y + (row_height - ImGui::GetFrameHeight()) * 0.5f));
        ImGui::SetNextItemWidth(field_width);
        text_field("##path", path);
        // A path longer than the field shows whole while the pointer rests on it.
        if (ImGui::IsItemHovered() && !ImGui::IsItemActive() &&
            ImGui::CalcTextSize(path.c_str()).x > field_width - 2.0f * ImGui::GetStyle().FramePadding.x) {
            ImGui::SetTooltip("%s", path.c_str());
        }
        // A changed path is saved and checked as soon as the player leaves the field, as a chosen
        // one. Typed back to what it was, or undone with Escape, it is still the path found.
        if (ROWS[r].path == &ModPaths::reloaded_path && ImGui::IsItemEdited()) {
            state.paths.reloaded_source = PathSource::Typed;
            state.paths.reloaded_saved_gone.clear();
        }
        if (ImGui::IsItemActivated()) resources().path_on_entry = path;
        if (ImGui::IsItemDeactivatedAfterEdit() && path != resources().path_on_entry) {
            action = UiAction{ROWS[r].path == &ModPaths::game_path ? UiAction::Kind::GamePathChanged
                                                                   : UiAction::Kind::ReloadedPathChanged};
        }
        x += field_width + gap;
        ImGui::SetCursorScreenPos(ImVec2(x, y + (row_height - browse_size.y) * 0.5f));
        // The dialog opens once this frame has ended.
        if (button("Browse", ButtonKind::Plain)) resources().browse_target = ROWS[r].path;
        y += row_height + gap;
        ImGui::PopID();
    }
    ImGui::SetCursorScreenPos(ImVec2(left, top));
    ImGui::Dummy(ImVec2(0.0f, y - gap - top));
    ImGui::PopID();
}

}  // namespace

void remove_tables_button(const AppState& state, UiAction& action) {
    const bool enabled = tables_on_disk(state) && !tables_job_running(state);
    if (button(REMOVE_TABLES_LABEL, ButtonKind::Plain, ImVec2(0, 0), enabled)) {
        action = UiAction{UiAction::Kind::RemoveTables};
    }
}

namespace {

// The section's title, with its open state carried over when the title changes.
std::string_view paths_title(const ModPaths& paths) {
    const bool typed = paths.reloaded_source == PathSource::Typed || paths.game_source == PathSource::Typed;
    const std::string_view title = typed ? PATHS_TITLE : PATHS_TITLE_DETECTED;
    const std::string_view other = typed ? PATHS_TITLE_DETECTED : PATHS_TITLE;
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID other_id = ImGui::GetID(other.data(), other.data() + other.size());
    if (storage->GetInt(other_id, 0) != 0) {
        storage->SetInt(ImGui::GetID(title.data(), title.data() + title.size()), 1);
        storage->SetInt(other_id, 0);
    }
    return title;
}

// The launch option that brings the tables up to date before each start from Steam: for this
// program where it is, with the player's own options kept, and whether Steam has it already.
// Shown once the first check has found the program's path and read Steam's settings.
void run_option_block(const AppState& state, UiAction& action) {
    const SteamRunOptionSight& sight = state.requirements.steam_run_option;
    if (sight.program.empty()) return;
    space(6.0f);
    strong_label(RUN_OPTION_TITLE, true);
    const std::optional<std::string> option = launch_options_to_paste(sight, native_launch_option_form());
    if (!option) {
        muted_label(NO_RUN_OPTION_TEXT);
        return;
    }
    colored_label(*option, resources().fonts.mono, COLOR_TEXT, true);
    if (button("Copy", ButtonKind::Plain)) {
        action = UiAction{UiAction::Kind::CopyLaunchOption};
        action.text = *option;
    }
    muted_label(RUN_OPTION_WHERE);
    if (const std::string setting = run_option_setting_text(sight); !setting.empty()) muted_label(setting);
}

}  // namespace

void draw_paths_panel(AppState& state, UiAction& action) {
    if (!collapsible_section(paths_title(state.paths))) return;
    ImGui::Indent();
    paths_grid(state, action);
    muted_label(reloaded_source_text(state.paths));
    muted_label(game_source_text(state.paths));
    const std::string settings = loader_config_text(state.requirements.loader_config, state.discovery.home.has_value());
    if (!settings.empty()) muted_label(settings);
    if (state.requirements.folders) muted_label(reloaded_folders_text(*state.requirements.folders));
    muted_label(PATHS_HINT);
    run_option_block(state, action);
    ImGui::Unindent();
}

}  // namespace vantrell::ui
