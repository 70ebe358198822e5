#include "ui/frame_cycle.h"

#include "ui/logo.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

namespace vantrell::ui {

AppState make_app(UiResources& resources, const FontSet& fonts, float scale) {
    install_ui(resources, fonts, scale);
    return create();
}

void draw_page(AppState& state, UiAction& action) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("Vantrell##page", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::PopStyleVar(3);
    // Page margins: 24 left, 18 right, 6 top, 10 bottom.
    ImGui::Indent(px(24.0f));
    narrow_content(px(18.0f));
    space(6.0f);
    draw_main_window(state, action);
    space(10.0f);
    ImGui::Unindent(px(24.0f));
    ImGui::End();
}

UiAction update(AppState& state, const TextureRegistrar& register_texture) {
    if (!state.logo) state.logo = register_texture(LOGO_RGBA.data(), LOGO_SIZE, LOGO_SIZE);
    collect_requirements_check(state);
    UiAction action;
    draw_page(state, action);
    run_action(state, action);
    return action;
}

}  // namespace vantrell::ui
