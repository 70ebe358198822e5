// The window system part's table: GLFW's and the backends' functions as they are, and our few
// OpenGL calls. On Linux this file, the backends and GLFW make the module that the program loads
// when a window opens; it is built without the C++ runtime (the program's Dear ImGui is the one it
// uses), so nothing here may need it.

#include "ui/owner_window.h"
#include "ui/window_system.h"

#ifdef _WIN32
#include <windows.h>  // before the OpenGL header, which wants its calling conventions
#endif
#include <GL/gl.h>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F  // OpenGL 1.2; Windows' header stops at 1.1
#endif

namespace vantrell::ui {
namespace {

// OpenGL's functions, found through GLFW once a context is current: nothing links the system's
// OpenGL library, which GLFW loads when it makes the context.
struct Gl {
    decltype(&::glGenTextures) GenTextures;
    decltype(&::glBindTexture) BindTexture;
    decltype(&::glTexParameteri) TexParameteri;
    decltype(&::glPixelStorei) PixelStorei;
    decltype(&::glTexImage2D) TexImage2D;
    decltype(&::glDeleteTextures) DeleteTextures;
    decltype(&::glViewport) Viewport;
    decltype(&::glClearColor) ClearColor;
    decltype(&::glClear) Clear;
};

template <typename F>
void find(F& function, const char* name) {
    function = reinterpret_cast<F>(glfwGetProcAddress(name));
}

// The process has one window and one context: its functions are found on the first call.
const Gl& gl() {
    static Gl functions;
    static bool found = false;
    if (!found) {
        find(functions.GenTextures, "glGenTextures");
        find(functions.BindTexture, "glBindTexture");
        find(functions.TexParameteri, "glTexParameteri");
        find(functions.PixelStorei, "glPixelStorei");
        find(functions.TexImage2D, "glTexImage2D");
        find(functions.DeleteTextures, "glDeleteTextures");
        find(functions.Viewport, "glViewport");
        find(functions.ClearColor, "glClearColor");
        find(functions.Clear, "glClear");
        found = true;
    }
    return functions;
}

std::uintptr_t create_texture(const std::uint8_t* rgba, int width, int height) {
    const Gl& g = gl();
    GLuint texture = 0;
    g.GenTextures(1, &texture);
    g.BindTexture(GL_TEXTURE_2D, texture);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

void delete_texture(std::uintptr_t texture) {
    const auto name = static_cast<GLuint>(texture);
    gl().DeleteTextures(1, &name);
}

void clear(int width, int height, float red, float green, float blue) {
    const Gl& g = gl();
    g.Viewport(0, 0, width, height);
    g.ClearColor(red, green, blue, 1.0f);
    g.Clear(GL_COLOR_BUFFER_BIT);
}

const WindowSystem TABLE{
#define VANTRELL_WINDOW_SYSTEM_ENTRY(name) .name = &::name,
    VANTRELL_WINDOW_SYSTEM_FUNCTIONS(VANTRELL_WINDOW_SYSTEM_ENTRY)
#undef VANTRELL_WINDOW_SYSTEM_ENTRY
        .create_texture = create_texture,
    .delete_texture = delete_texture,
    .clear = clear,
    .owner_window = owner_window,
};

}  // namespace

extern "C" const WindowSystem* vantrell_window_system() { return &TABLE; }

}  // namespace vantrell::ui
