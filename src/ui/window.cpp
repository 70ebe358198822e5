#include "ui/window.h"

#include "ui/frame_cycle.h"
#include "ui/logo.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"

#include <GLFW/glfw3.h>  // also the system's OpenGL header
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <optional>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F  // OpenGL 1.2; Windows' header stops at 1.1
#endif

namespace vantrell::ui {
namespace {

// Frames drawn after any event, so that ImGui settles: hover, then a popup's measuring frame,
// then the popup itself.
constexpr int FRAMES_AFTER_EVENT = 3;
// While a text field has the cursor, wake up often enough for it to blink.
constexpr double CURSOR_BLINK_WAKE_SECONDS = 0.4;
// While a check runs off the frame, the loop looks for its result this often.
constexpr double BACKGROUND_WAKE_SECONDS = 0.05;

std::uintptr_t register_texture(const std::uint8_t* rgba, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

struct Session {
    GLFWwindow* window = nullptr;
    std::optional<AppState> state;
    UiResources resources;
    int pending_frames = FRAMES_AFTER_EVENT;
};

void draw_frame(Session& session) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(session.window, &width, &height);
    if (width <= 0 || height <= 0) return;  // minimised

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    const UiAction action = update(*session.state, register_texture);
    ImGui::Render();

    glViewport(0, 0, width, height);
    const ImVec4 fill = ImGui::ColorConvertU32ToFloat4(COLOR_WINDOW_FILL);
    glClearColor(fill.x, fill.y, fill.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(session.window);

    // The frame just shown was drawn before the action ran: show its outcome too.
    if (action.kind != UiAction::Kind::None) {
        session.pending_frames = std::max(session.pending_frames, FRAMES_AFTER_EVENT);
    }
}

// Redraws while the system resizes or uncovers the window (Windows runs its own loop then).
void on_refresh(GLFWwindow* window) {
    auto* session = static_cast<Session*>(glfwGetWindowUserPointer(window));
    if (session && session->state) draw_frame(*session);
}

float content_scale(GLFWwindow* window) {
    float x = 1.0f;
    float y = 1.0f;
    glfwGetWindowContentScale(window, &x, &y);
    return x > 0.0f ? x : 1.0f;
}

void shut_down(GLFWwindow* window, bool imgui_started) {
    if (imgui_started) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
    }
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    if (window) glfwDestroyWindow(window);
    glfwTerminate();
}

}  // namespace

int run_window() {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once everything has started
    glfwWindowHintString(GLFW_X11_CLASS_NAME, "Vantrell");
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "Vantrell");
    GLFWwindow* window = glfwCreateWindow(660, 760, "Vantrell", nullptr, nullptr);
    if (!window) {
        shut_down(nullptr, false);
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    const float scale = content_scale(window);
    glfwSetWindowSizeLimits(window, static_cast<int>(std::lround(540.0f * scale)),
                            static_cast<int>(std::lround(440.0f * scale)), GLFW_DONT_CARE, GLFW_DONT_CARE);
    GLFWimage icon{LOGO_SIZE, LOGO_SIZE, const_cast<unsigned char*>(LOGO_RGBA.data())};
    glfwSetWindowIcon(window, 1, &icon);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    if (!ImGui_ImplGlfw_InitForOpenGL(window, true)) {
        shut_down(window, false);
        return 1;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 130")) {
        ImGui_ImplGlfw_Shutdown();
        shut_down(window, false);
        return 1;
    }

    Session session;
    session.window = window;
    const FontSet fonts = add_fonts(*ImGui::GetIO().Fonts, scale);
    session.state.emplace(make_app(session.resources, fonts, scale));
    glfwSetWindowUserPointer(window, &session);
    glfwSetWindowRefreshCallback(window, on_refresh);
    glfwShowWindow(window);

    // Draw only when something happened: a few frames after each event, then sleep until the
    // next one.
    while (!glfwWindowShouldClose(window)) {
        if (session.pending_frames > 0) {
            glfwPollEvents();
        } else {
            if (session.state->requirements_job.running()) {
                glfwWaitEventsTimeout(BACKGROUND_WAKE_SECONDS);
            } else if (ImGui::GetIO().WantTextInput) {
                glfwWaitEventsTimeout(CURSOR_BLINK_WAKE_SECONDS);
            } else {
                glfwWaitEvents();
            }
            session.pending_frames = FRAMES_AFTER_EVENT;
        }
        if (glfwWindowShouldClose(window)) break;
        draw_frame(session);
        session.pending_frames = std::max(0, session.pending_frames - 1);
    }

    if (session.state->logo) {
        const auto texture = static_cast<GLuint>(*session.state->logo);
        glDeleteTextures(1, &texture);
    }
    glfwSetWindowUserPointer(window, nullptr);
    session.state.reset();  // nothing is saved at exit
    shut_down(window, true);
    return 0;
}

}  // namespace vantrell::ui
