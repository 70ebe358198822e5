#pragma once
// The window system part of the window: GLFW, Dear ImGui's GLFW and OpenGL 3 backends and the few
// OpenGL calls of our own, as one table of functions. On Linux it is a module of its own
// (window_module/), carried inside the program and loaded only when a window opens, so that a
// headless run maps no X11 or OpenGL library; the module uses the program's Dear ImGui. On Windows
// it is linked in. Either way the system's OpenGL library is loaded when the context is made.

#include "platform/dialogs.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <cstdint>
#include <string>

namespace vantrell::ui {

// The functions of GLFW and of the backends the window calls, each under its own name and type.
// clang-format off
#define VANTRELL_WINDOW_SYSTEM_FUNCTIONS(X) \
    X(glfwSetErrorCallback) \
    X(glfwInit) \
    X(glfwTerminate) \
    X(glfwWindowHint) \
    X(glfwWindowHintString) \
    X(glfwCreateWindow) \
    X(glfwDestroyWindow) \
    X(glfwMakeContextCurrent) \
    X(glfwSwapInterval) \
    X(glfwSwapBuffers) \
    X(glfwSetWindowIcon) \
    X(glfwGetWindowContentScale) \
    X(glfwGetPrimaryMonitor) \
    X(glfwGetMonitorContentScale) \
    X(glfwSetWindowSizeLimits) \
    X(glfwGetFramebufferSize) \
    X(glfwGetWindowUserPointer) \
    X(glfwSetWindowUserPointer) \
    X(glfwSetCursorPosCallback) \
    X(glfwSetMouseButtonCallback) \
    X(glfwSetScrollCallback) \
    X(glfwSetKeyCallback) \
    X(glfwSetCharCallback) \
    X(glfwSetWindowFocusCallback) \
    X(glfwSetCursorEnterCallback) \
    X(glfwSetFramebufferSizeCallback) \
    X(glfwSetWindowContentScaleCallback) \
    X(glfwSetWindowRefreshCallback) \
    X(glfwShowWindow) \
    X(glfwHideWindow) \
    X(glfwPostEmptyEvent) \
    X(glfwPollEvents) \
    X(glfwWaitEvents) \
    X(glfwWaitEventsTimeout) \
    X(glfwWindowShouldClose) \
    X(ImGui_ImplGlfw_InitForOpenGL) \
    X(ImGui_ImplGlfw_NewFrame) \
    X(ImGui_ImplGlfw_Shutdown) \
    X(ImGui_ImplOpenGL3_Init) \
    X(ImGui_ImplOpenGL3_NewFrame) \
    X(ImGui_ImplOpenGL3_RenderDrawData) \
    X(ImGui_ImplOpenGL3_Shutdown) \
    X(ImGui_ImplOpenGL3_CreateDeviceObjects) \
    X(ImGui_ImplOpenGL3_DestroyFontsTexture)
// clang-format on

struct WindowSystem {
#define VANTRELL_WINDOW_SYSTEM_ENTRY(name) decltype(&::name) name;
    VANTRELL_WINDOW_SYSTEM_FUNCTIONS(VANTRELL_WINDOW_SYSTEM_ENTRY)
#undef VANTRELL_WINDOW_SYSTEM_ENTRY

    // OpenGL, in the current context. A texture from non-premultiplied RGBA bytes, its handle.
    std::uintptr_t (*create_texture)(const std::uint8_t* rgba, int width, int height);
    // A texture from coverage bytes, one a pixel, that reads as white with that alpha, as the font
    // texture Dear ImGui's renderer would make from RGBA pixels; its handle.
    std::uintptr_t (*create_font_texture)(const std::uint8_t* coverage, int width, int height);
    void (*delete_texture)(std::uintptr_t texture);
    // The whole framebuffer as the viewport, filled with one colour.
    void (*clear)(int width, int height, float red, float green, float blue);

    // The system's handle of a window, for dialogs that belong to it.
    platform::OwnerWindow (*owner_window)(GLFWwindow* window);
};

// The module's one entry point: its table. Linked in where there is no module.
extern "C" const WindowSystem* vantrell_window_system();

struct WindowSystemLoad {
    const WindowSystem* system = nullptr;
    std::string error;  // when there is none: the system's words for why it could not be loaded
};

// The window system part, loaded on the first call (the same table after that).
WindowSystemLoad load_window_system();

}  // namespace vantrell::ui
