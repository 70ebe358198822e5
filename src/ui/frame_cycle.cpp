#include "ui/frame_cycle.h"

#include "app/words.h"
#include "catalogue/share_code.h"
#include "platform/platform.h"
#include "ui/keyboard_focus.h"
#include "ui/logo.h"
#include "ui/main_window.h"
#include "ui/paths_panel.h"
#include "ui/theme.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace vantrell::ui {
namespace {

// Where "Browse" opens: the folder of the program the path names (found or typed), or the path
// itself when it names no .exe; nothing for an empty path.
std::string browse_folder(std::string_view path) {
    if (path.empty()) return {};
    std::string_view ending = path.substr(path.size() - std::min<std::size_t>(path.size(), 4));
    const bool exe = ending.size() == 4 && std::equal(ending.begin(), ending.end(), ".exe", [](char a, char b) {
                         return std::tolower(static_cast<unsigned char>(a)) == b;
                     });
    if (!exe) return std::string(path);
    return platform::path_to_utf8(platform::path_from_utf8(path).parent_path());
}

// The dialog of a "Browse" click, modal to the window; a chosen file replaces that path.
UiAction browse(AppState& state, UiResources& res, std::string ModPaths::*target) {
    const platform::FileDialogResult result = res.open_file_dialog(browse_folder(state.paths.*target));
    switch (result.outcome) {
    case platform::FileDialogResult::Outcome::Chosen:
        state.paths.*target = result.path;
        if (target == &ModPaths::game_path) game_path_set_by_player(state.paths);
        if (target == &ModPaths::reloaded_path) {
            state.paths.reloaded_source = PathSource::Typed;
            state.paths.reloaded_saved_gone.clear();
        }
        return UiAction{UiAction::Kind::SaveSettings};
    case platform::FileDialogResult::Outcome::Cancelled: break;
    case platform::FileDialogResult::Outcome::Unavailable: state.status = std::string(NO_FILE_DIALOG_STATUS); break;
    }
    return {};
}

// What the clipboard holds, up to one byte more than a code can have, so that a longer text is
// told apart from a code; nothing more of it is looked at.
std::string clipboard_text() {
    const char* text = ImGui::GetClipboardText();
    if (!text) return {};
    std::size_t length = 0;
    while (length <= SHARE_CODE_MAX_TEXT && text[length] != '\0') ++length;
    return std::string(text, length);
}

}  // namespace

void draw_page(AppState& state, UiAction& action) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    UiResources& res = resources();
    begin_keyboard_frame();
    // When the last frame's column and the apply buttons with the status line below it did not
    // fit, the column scrolls on its own and the buttons and status stay in view, with the
    // page's bottom margin below them. Otherwise the page is one column that scrolls as a whole.
    const bool pinned = res.column_height > 0.0f && res.column_height + res.footer_height > viewport->WorkSize.y;

    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // No background: the window is cleared to the same colour before each frame, and a software
    // renderer would spend a millisecond filling it again.
    ImGui::Begin("Vantrell##page", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoBackground);
    ImGui::PopStyleVar(3);

    // Page margins: 24 left, 18 right, 6 top, 10 bottom.
    if (pinned) {
        const float room = std::max(px(MIN_WIDGET_HEIGHT), viewport->WorkSize.y - res.footer_height);
        // Flattened for the keyboard: the arrows cross into the buttons below, and Escape does not
        // leave the column for an outline around it.
        ImGui::BeginChild("##column", ImVec2(0.0f, std::floor(room)), false, ImGuiWindowFlags_NavFlattened);
    }
    ImGui::Indent(px(24.0f));
    narrow_content(px(18.0f));
    const float column_top = ImGui::GetCursorScreenPos().y;
    space(6.0f);
    // The column's items keep their identifiers whether or not it scrolls on its own: an open list
    // stays open, and a focus asked for lands, when a change makes it start or stop.
    ImGui::PushOverrideID(ImHashStr("##column-items"));
    // The selection's widgets edit a copy, which the rest of the frame shows; a change goes to
    // the state as the frame's action (change_selection), never written here.
    Selection wanted = state.selection;
    SelectionChange change = SelectionChange::Edit;
    draw_main_window(state, wanted, change, action);
    ImGui::PopID();
    float footer_top = ImGui::GetCurrentWindow()->DC.CursorMaxPos.y;
    res.column_height = footer_top - column_top;
    const float column_right = content_right();
    ImGui::Unindent(px(24.0f));
    if (pinned) {
        ImGui::EndChild();
        footer_top = ImGui::GetItemRectMax().y;
        ImGui::Indent(px(24.0f));
        narrow_content(px(18.0f));
        // A hairline where the scrolling column ends.
        ImGui::GetWindowDrawList()->AddLine(ImVec2(ImGui::GetCursorScreenPos().x, footer_top),
                                            ImVec2(column_right, footer_top), COLOR_CARD_BORDER, px(1.0f));
    } else {
        ImGui::Indent(px(24.0f));
    }
    space(6.0f);  // 14 with the spacing after the column
    draw_apply_and_status(state, wanted, action);
    if (wanted != state.selection) {
        // A button pressed in the same frame as an edit keeps its action; the edit travels with it.
        if (action.kind == UiAction::Kind::None) action.kind = UiAction::Kind::ChangeSelection;
        action.selection = std::move(wanted);
        action.change = change;
    }
    space(8.0f);
    space(10.0f);
    res.footer_height = ImGui::GetCursorScreenPos().y - footer_top;
    ImGui::Unindent(px(24.0f));
    ImGui::End();
    end_keyboard_frame();
}

UiAction update(AppState& state, const TextureRegistrar& register_texture) {
    if (!state.logo) state.logo = register_texture(LOGO_RGBA.data(), LOGO_SIZE, LOGO_SIZE);
    UiAction action;
    draw_page(state, action);
    return action;
}

UiAction after_frame(AppState& state, UiResources& res, const UiAction& recorded) {
    UiAction action = recorded;
    if (std::string ModPaths::*target = std::exchange(res.browse_target, nullptr)) {
        action = browse(state, res, target);
    }
    // The clipboard belongs to the window system; it is written and read here, between frames.
    if (action.kind == UiAction::Kind::CopyCode) ImGui::SetClipboardText(encode_share_code(state.selection).c_str());
    if (action.kind == UiAction::Kind::PasteCode) action.text = clipboard_text();
    if (action.kind == UiAction::Kind::CopyLaunchOption) ImGui::SetClipboardText(action.text.c_str());
    run_action(state, action);
    keep_status_true(state);
    return action;
}

bool collect_finished_work(AppState& state) {
    const bool taken = state.jobs->take_finished(state);
    keep_status_true(state);
    return taken;
}

}  // namespace vantrell::ui
