/* Preloaded into a GLFW program (LD_PRELOAD) to end it once its first frame is on the X server:
 * the real glfwSwapBuffers, a round trip to the server, then _exit. The program itself is left
 * as players get it, and the process's lifetime is the time from its start to its first frame.
 *
 * GLFW may be in a module the program loaded for itself (Vantrell's window module), whose symbols
 * are not in the program's namespace: its calls still come here first, and the real functions are
 * then found in whichever loaded object defines them. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <stddef.h>
#include <unistd.h>

typedef struct GLFWwindow GLFWwindow;

void glfwSwapBuffers(GLFWwindow* window);

struct Search {
    const char* symbol;
    void* found;
};

/* The symbol in a loaded object (or what it loaded), unless it is this file's own. */
static int search_object(struct dl_phdr_info* info, size_t size, void* data) {
    (void)size;
    struct Search* search = data;
    if (!info->dlpi_name || !info->dlpi_name[0]) return 0;
    void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return 0;
    void* address = dlsym(handle, search->symbol);
    dlclose(handle);
    if (!address || address == (void*)glfwSwapBuffers) return 0;
    search->found = address;
    return 1;
}

static void* find(const char* symbol) {
    void* address = dlsym(RTLD_NEXT, symbol);
    if (address) return address;
    struct Search search = {symbol, NULL};
    dl_iterate_phdr(search_object, &search);
    return search.found;
}

void glfwSwapBuffers(GLFWwindow* window) {
    void (*real_swap)(GLFWwindow*) = (void (*)(GLFWwindow*))find("glfwSwapBuffers");
    void* (*x11_display)(void) = (void* (*)(void))find("glfwGetX11Display");
    int (*x_sync)(void*, int) = (int (*)(void*, int))find("XSync");
    if (!real_swap) _exit(111);
    real_swap(window);
    if (x11_display && x_sync) x_sync(x11_display(), 0);
    _exit(0);
}
