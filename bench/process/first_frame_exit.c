/* Preloaded into a GLFW program (LD_PRELOAD) to end it once its first frame is on the X server:
 * the real glfwSwapBuffers, a round trip to the server, then _exit. The program itself is left
 * as players get it, and the process's lifetime is the time from its start to its first frame. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

typedef struct GLFWwindow GLFWwindow;

void glfwSwapBuffers(GLFWwindow* window) {
    void (*real_swap)(GLFWwindow*) = (void (*)(GLFWwindow*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    void* (*x11_display)(void) = (void* (*)(void))dlsym(RTLD_DEFAULT, "glfwGetX11Display");
    int (*x_sync)(void*, int) = (int (*)(void*, int))dlsym(RTLD_DEFAULT, "XSync");
    if (!real_swap) _exit(111);
    real_swap(window);
    if (x11_display && x_sync) x_sync(x11_display(), 0);
    _exit(0);
}
