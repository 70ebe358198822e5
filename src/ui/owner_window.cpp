// Kept apart: GLFW's native access brings the window system's own headers with it.
#include "ui/owner_window.h"

#ifdef _WIN32
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#else
#include <GLFW/glfw3.h>
// As glfw3native.h declares it (an X11 Window is an unsigned long); that header would also
// want the development headers of X11 extensions that nothing else here needs.
extern "C" unsigned long glfwGetX11Window(GLFWwindow* window);
#endif

namespace vantrell::ui {

platform::OwnerWindow owner_window(GLFWwindow* window) {
#ifdef _WIN32
    return {reinterpret_cast<std::uintptr_t>(glfwGetWin32Window(window))};
#else
    return {static_cast<std::uintptr_t>(glfwGetX11Window(window))};
#endif
}

}  // namespace vantrell::ui
