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

#include <cstdlib>

// Beyond OpenGL 1.1, where Windows' header stops.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_R8
#define GL_R8 0x8229
#endif
#ifndef GL_TEXTURE_SWIZZLE_R
#define GL_TEXTURE_SWIZZLE_R 0x8E42
#define GL_TEXTURE_SWIZZLE_G 0x8E43
#define GL_TEXTURE_SWIZZLE_B 0x8E44
#define GL_TEXTURE_SWIZZLE_A 0x8E45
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

// Texture swizzles: OpenGL 3.3, and an extension before that.
bool swizzles() {
    GLFWwindow* context = glfwGetCurrentContext();
    const int major = glfwGetWindowAttrib(context, GLFW_CONTEXT_VERSION_MAJOR);
    const int minor = glfwGetWindowAttrib(context, GLFW_CONTEXT_VERSION_MINOR);
    return major > 3 || (major == 3 && minor >= 3) || glfwExtensionSupported("GL_ARB_texture_swizzle") ||
           glfwExtensionSupported("GL_EXT_texture_swizzle");
}

// One byte a pixel, read as (1, 1, 1, coverage); where the driver cannot swizzle, the RGBA
// pixels Dear ImGui's renderer would have sent.
std::uintptr_t create_font_texture(const std::uint8_t* coverage, int width, int height) {
    if (!swizzles()) {
        const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        auto* rgba = static_cast<std::uint8_t*>(std::malloc(pixels * 4));
        if (!rgba) return 0;
        for (std::size_t i = 0; i < pixels; ++i) {
            rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
            rgba[4 * i + 3] = coverage[i];
        }
        const std::uintptr_t texture = create_texture(rgba, width, height);
        std::free(rgba);
        return texture;
    }
    const Gl& g = gl();
    GLuint texture = 0;
    g.GenTextures(1, &texture);
    g.BindTexture(GL_TEXTURE_2D, texture);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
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
    .create_font_texture = create_font_texture,
    .delete_texture = delete_texture,
    .clear = clear,
    .owner_window = owner_window,
};

}  // namespace

extern "C" const WindowSystem* vantrell_window_system() { return &TABLE; }

}  // namespace vantrell::ui
