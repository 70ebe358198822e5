#include "ui/window.h"

#include "app/start_up.h"
#include "platform/dialogs.h"
#include "ui/frame_cycle.h"
#include "ui/logo.h"
#include "ui/prebuilt_fonts.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"
#include "ui/window_failure.h"
#include "ui/window_system.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantrell::ui {
namespace {

// Frames drawn after the last event, so that ImGui settles: a click whose press and release
// arrive together (ImGui sees the release a frame after the press), a popup's measuring frame,
// the popup itself, then the field it focused drawn as focused.
constexpr int FRAMES_AFTER_EVENT = 4;
// While a text field has the cursor, wake up often enough for it to blink.
constexpr double CURSOR_BLINK_WAKE_SECONDS = 0.4;

// GLFW, its backends and OpenGL: loaded when the window opens (window_system.h).
const WindowSystem* ws = nullptr;

// GLFW reports its errors through a callback, on the thread that met them. Each goes to standard
// error and, once the program runs, the first few to its log; the last one explains a window
// that cannot open.
constexpr std::size_t GLFW_ERRORS_LOGGED = 20;

struct GlfwErrors {
    std::mutex mutex;
    int last_code = 0;
    std::string last_text;
    std::vector<std::string> unlogged;
    std::size_t kept = 0;
};

GlfwErrors& glfw_errors() {
    static GlfwErrors errors;
    return errors;
}

void on_glfw_error(int code, const char* description) {
    const std::string text = description ? description : "";
    std::fprintf(stderr, "GLFW error 0x%05X: %s\n", static_cast<unsigned>(code), text.c_str());
    GlfwErrors& errors = glfw_errors();
    const std::lock_guard lock(errors.mutex);
    errors.last_code = code;
    errors.last_text = text;
    if (errors.kept < GLFW_ERRORS_LOGGED) {
        ++errors.kept;
        errors.unlogged.push_back(window_system_error_line(text));
    }
}

void log_glfw_errors(AppState& state) {
    GlfwErrors& errors = glfw_errors();
    std::vector<std::string> lines;
    {
        const std::lock_guard lock(errors.mutex);
        lines.swap(errors.unlogged);
    }
    for (const std::string& line : lines) log_line(state.log, line);
}

// Says why the window cannot open, then gives the exit status.
int fail(WindowStep step) {
    int code = 0;
    std::string text;
    {
        GlfwErrors& errors = glfw_errors();
        const std::lock_guard lock(errors.mutex);
        code = errors.last_code;
        text = errors.last_text;
    }
    platform::show_error_message(window_failure_sentence(window_failure(step, code), text));
    return 1;
}

std::uintptr_t register_texture(const std::uint8_t* rgba, int width, int height) {
    return ws->create_texture(rgba, width, height);
}

struct Session {
    GLFWwindow* window = nullptr;
    std::optional<AppState> state;
    UiResources resources;
    BakedFonts fonts;           // the context's atlas: it lives as long as the context uses it
    float wanted_scale = 1.0f;  // the window's content scale as the system last reported it
    int pending_frames = FRAMES_AFTER_EVENT;
    bool in_frame = false;
    bool icon_set = false;
};

// The font texture, from the atlas's coverage bytes: one byte a pixel where the renderer's own
// would expand them to four.
void create_font_texture() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* coverage = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsAlpha8(&coverage, &width, &height);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(ws->create_font_texture(coverage, width, height)));
}

void delete_font_texture() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (atlas.TexID) ws->delete_texture(reinterpret_cast<std::uintptr_t>(atlas.TexID));
    atlas.SetTexID(nullptr);
}

// The renderer's shaders and buffers, then our font texture. The renderer makes a font texture
// of its own with them, from RGBA pixels it has the atlas convert: it is shown a stand-in atlas
// of one white pixel for that, whose texture is dropped at once.
void create_device_objects() {
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* fonts = io.Fonts;
    ImFontAtlas stand_in;
    stand_in.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(sizeof(unsigned int)));
    *stand_in.TexPixelsRGBA32 = IM_COL32_WHITE;
    stand_in.TexWidth = 1;
    stand_in.TexHeight = 1;
    io.Fonts = &stand_in;
    ws->ImGui_ImplOpenGL3_CreateDeviceObjects();
    ws->ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = fonts;
    create_font_texture();
}

void limit_size(GLFWwindow* window, float scale) {
    // Rounded by hand: std::lround is libm's, which a headless run should not have to load.
    ws->glfwSetWindowSizeLimits(window, static_cast<int>(540.0f * scale + 0.5f),
                                static_cast<int>(440.0f * scale + 0.5f), GLFW_DONT_CARE, GLFW_DONT_CARE);
}

// The window moved to a monitor of another scale: fonts baked anew for it and the page laid out
// at it, between frames.
void follow_scale(Session& session) {
    const float scale = session.wanted_scale;
    if (scale == session.resources.scale) return;
    BakedFonts baked = window_fonts(scale);
    delete_font_texture();
    change_scale(session.resources, *baked.atlas, baked.fonts, scale);
    session.fonts = std::move(baked);
    create_font_texture();
    limit_size(session.window, scale);
    session.pending_frames = std::max(session.pending_frames, FRAMES_AFTER_EVENT);
}

// One frame, then what it asked for. The refresh callback can come in from the system's own
// loops (a resize on Windows, or the file dialog's message loop): it never starts a frame while
// one, or the work after it, is under way.
void draw_frame(Session& session) {
    if (session.in_frame) return;
    session.in_frame = true;
    int width = 0;
    int height = 0;
    ws->glfwGetFramebufferSize(session.window, &width, &height);
    if (width > 0 && height > 0) {  // not minimised
        ws->ImGui_ImplOpenGL3_NewFrame();
        ws->ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        const UiAction recorded = update(*session.state, register_texture);
        ImGui::Render();

        const ImVec4 fill = ImGui::ColorConvertU32ToFloat4(COLOR_WINDOW_FILL);
        ws->clear(width, height, fill.x, fill.y, fill.z);
        ws->ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        ws->glfwSwapBuffers(session.window);
        // The icon is for the taskbar, not the page: set once the first frame is shown (on X11
        // the logo goes out as half a megabyte of 64-bit numbers).
        if (!session.icon_set) {
            GLFWimage icon{LOGO_SIZE, LOGO_SIZE, const_cast<unsigned char*>(LOGO_RGBA.data())};
            ws->glfwSetWindowIcon(session.window, 1, &icon);
            session.icon_set = true;
        }

        // The frame just shown was drawn before the action ran: show its outcome too.
        const UiAction done = after_frame(*session.state, session.resources, recorded);
        if (done.kind != UiAction::Kind::None || recorded.kind != UiAction::Kind::None) {
            session.pending_frames = std::max(session.pending_frames, FRAMES_AFTER_EVENT);
        }
        // A new pick's editor is still being brought into view and its list opened.
        if (session.resources.pick_reveal) session.pending_frames = std::max(session.pending_frames, 2);
    }
    log_glfw_errors(*session.state);
    session.in_frame = false;
}

// Any input keeps the frames coming until ImGui has settled, also when it arrives while the
// frames after an earlier event are being drawn (a click right after a move opens a popup, which
// shows only two frames later). Installed before ImGui's backend, which calls them on.
void note_event(GLFWwindow* window) {
    if (auto* session = static_cast<Session*>(ws->glfwGetWindowUserPointer(window))) {
        session->pending_frames = FRAMES_AFTER_EVENT;
    }
}

void watch_events(GLFWwindow* window) {
    ws->glfwSetCursorPosCallback(window, [](GLFWwindow* w, double, double) { note_event(w); });
    ws->glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int, int, int) { note_event(w); });
    ws->glfwSetScrollCallback(window, [](GLFWwindow* w, double, double) { note_event(w); });
    ws->glfwSetKeyCallback(window, [](GLFWwindow* w, int, int, int, int) { note_event(w); });
    ws->glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int) { note_event(w); });
    ws->glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int) { note_event(w); });
    ws->glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int) { note_event(w); });
    ws->glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { note_event(w); });
    ws->glfwSetWindowContentScaleCallback(window, [](GLFWwindow* w, float x, float) {
        if (auto* session = static_cast<Session*>(ws->glfwGetWindowUserPointer(w)); session && x > 0.0f) {
            session->wanted_scale = x;
        }
        note_event(w);
    });
}

// Redraws while the system resizes or uncovers the window (Windows runs its own loop then).
void on_refresh(GLFWwindow* window) {
    auto* session = static_cast<Session*>(ws->glfwGetWindowUserPointer(window));
    if (session && session->state) draw_frame(*session);
}

float content_scale(GLFWwindow* window) {
    float x = 1.0f;
    float y = 1.0f;
    ws->glfwGetWindowContentScale(window, &x, &y);
    return x > 0.0f ? x : 1.0f;
}

// The scale a window opened now will most likely have: the primary monitor's.
float expected_scale() {
    float x = 1.0f;
    float y = 1.0f;
    if (GLFWmonitor* monitor = ws->glfwGetPrimaryMonitor()) ws->glfwGetMonitorContentScale(monitor, &x, &y);
    return x > 0.0f ? x : 1.0f;
}

void shut_down(GLFWwindow* window, bool imgui_started) {
    if (imgui_started) {
        ws->ImGui_ImplOpenGL3_Shutdown();
        ws->ImGui_ImplGlfw_Shutdown();
    }
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    if (window) ws->glfwDestroyWindow(window);
    ws->glfwTerminate();
}

}  // namespace

int run_window() {
    const WindowSystemLoad loaded = load_window_system();
    if (!loaded.system) {
        // The window system's libraries are missing or unusable: no desktop as far as we can tell.
        platform::show_error_message(window_failure_sentence(WindowFailure::NoDesktop, loaded.error));
        return 1;
    }
    ws = loaded.system;
    ws->glfwSetErrorCallback(on_glfw_error);
    if (!ws->glfwInit()) {
        shut_down(nullptr, false);
        return fail(WindowStep::StartWindowSystem);
    }
    // The fonts are taken from the prebuilt atlas at scale 1, which costs less than starting a
    // thread: that is done here once the window is made. At any other scale they are rasterized,
    // which takes longer than anything else of the start: a worker makes them while the window and
    // its OpenGL context are made.
    const float expected = expected_scale();
    std::future<BakedFonts> baking =
        std::async(prebuilt_fonts_fit(expected) ? std::launch::deferred : std::launch::async, window_fonts, expected);
    ws->glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    ws->glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    ws->glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    ws->glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once everything has started
    ws->glfwWindowHintString(GLFW_X11_CLASS_NAME, "Vantrell");
    ws->glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "Vantrell");
    GLFWwindow* window = ws->glfwCreateWindow(660, 760, "Vantrell", nullptr, nullptr);
    if (!window) {
        shut_down(nullptr, false);
        return fail(WindowStep::CreateWindow);
    }
    ws->glfwMakeContextCurrent(window);
    ws->glfwSwapInterval(1);

    const float scale = content_scale(window);
    limit_size(window, scale);

    watch_events(window);
    // No ImGui context may exist while the worker bakes.
    BakedFonts fonts = baking.get();
    if (fonts.scale != scale) fonts = window_fonts(scale);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext(fonts.atlas.get());
    if (!ws->ImGui_ImplGlfw_InitForOpenGL(window, true)) {
        shut_down(window, false);
        return fail(WindowStep::StartDrawing);
    }
    if (!ws->ImGui_ImplOpenGL3_Init("#version 130")) {
        ws->ImGui_ImplGlfw_Shutdown();
        shut_down(window, false);
        return fail(WindowStep::StartDrawing);
    }

    // The window can be drawn in from here on: the application starts (reading its files and
    // the game's tables) on a worker while the shaders are built and the textures sent.
    std::future<AppState> starting = std::async(std::launch::async, [] { return create(); });
    Session session;
    session.window = window;
    session.wanted_scale = scale;
    install_ui(session.resources, fonts.fonts, scale);
    session.fonts = std::move(fonts);
    create_device_objects();
    const std::uintptr_t logo = register_texture(LOGO_RGBA.data(), LOGO_SIZE, LOGO_SIZE);
    session.state.emplace(starting.get());
    session.state->logo = logo;
    const platform::OwnerWindow owner = ws->owner_window(window);
    session.resources.open_file_dialog = [owner](std::string_view folder) {
        return platform::open_file_dialog(owner, folder);
    };
    log_glfw_errors(*session.state);
    ws->glfwSetWindowUserPointer(window, &session);
    ws->glfwSetWindowRefreshCallback(window, on_refresh);
    ws->glfwShowWindow(window);

    // A finished job wakes the loop from its worker's thread.
    session.state->jobs->set_wake([] { ws->glfwPostEmptyEvent(); });

    // Draw only when something happened: a few frames after each event, then sleep until the
    // next one.
    for (;;) {
        if (session.pending_frames > 0) {
            ws->glfwPollEvents();
        } else {
            if (ImGui::GetIO().WantTextInput) {
                ws->glfwWaitEventsTimeout(CURSOR_BLINK_WAKE_SECONDS);
            } else {
                ws->glfwWaitEvents();
            }
            session.pending_frames = FRAMES_AFTER_EVENT;
        }
        if (ws->glfwWindowShouldClose(window)) break;
        follow_scale(session);
        if (collect_finished_work(*session.state)) {
            session.pending_frames = std::max(session.pending_frames, FRAMES_AFTER_EVENT);
        }
        draw_frame(session);
        session.pending_frames = std::max(0, session.pending_frames - 1);
    }
    // Closing waits, out of sight, for an apply that is still writing and writes the last change
    // of the selection; its outcome still reaches the log. A check under way is dropped.
    ws->glfwHideWindow(window);
    session.state->jobs->close(*session.state);
    session.state->jobs->set_wake(nullptr);

    if (session.state->logo) ws->delete_texture(*session.state->logo);
    delete_font_texture();
    ws->glfwSetWindowUserPointer(window, nullptr);
    session.state.reset();
    shut_down(window, true);
    return 0;
}

}  // namespace vantrell::ui
