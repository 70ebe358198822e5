// Loading a module from the program's own bytes: written to a memory file (or a private temporary
// file) and opened by the dynamic loader from there.
#ifndef _WIN32

#include "platform/module_image.h"

#include "platform/file_steps.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U  // Linux 6.3: a memory file that may hold code, where the default is not to
#endif

namespace vantrell::platform {
namespace {

std::string system_words(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

ModuleSymbol open_module(const std::string& path, const char* symbol) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return {nullptr, ::dlerror()};
    void* address = ::dlsym(handle, symbol);
    if (!address) {
        const char* error = ::dlerror();
        ModuleSymbol missing{nullptr, error ? error : std::string(symbol) + " is missing"};
        ::dlclose(handle);
        return missing;
    }
    return {address, {}};
}

// Through a memory file: nothing on disk. Systems that seal memory files against running code by
// default want it asked for; older kernels do not know the flag.
ModuleSymbol load_from_memory_file(std::span<const unsigned char> image, const char* name, const char* symbol) {
    int fd = ::memfd_create(name, MFD_CLOEXEC | MFD_EXEC);
    if (fd < 0 && errno == EINVAL) fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) return {nullptr, system_words("memfd_create", errno)};
    ModuleSymbol loaded = !detail::write_all(fd, image) ? open_module("/proc/self/fd/" + std::to_string(fd), symbol)
                                                        : ModuleSymbol{nullptr, system_words("write", errno)};
    // A loaded module keeps its file open, as the loader knows it by that name: another file
    // given the same number later would be taken for this module.
    if (!loaded.address) ::close(fd);
    return loaded;
}

// Through a temporary file only this user can read, removed once loaded.
ModuleSymbol load_from_temporary_file(std::span<const unsigned char> image, const char* name, const char* symbol) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path = std::string(runtime && *runtime ? runtime : "/tmp") + "/" + name + "-XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return {nullptr, system_words("mkostemp", errno)};
    const bool written = !detail::write_all(fd, image);
    const int write_error = errno;
    ::close(fd);
    ModuleSymbol loaded =
        written ? open_module(path, symbol) : ModuleSymbol{nullptr, system_words("write", write_error)};
    ::unlink(path.c_str());
    return loaded;
}

}  // namespace

ModuleSymbol load_module_image(std::span<const unsigned char> image, const char* name, const char* symbol) {
    ModuleSymbol loaded = load_from_memory_file(image, name, symbol);
    if (loaded.address) return loaded;
    // A system without memory files, or one that will not run code from them (nor from /proc):
    // the same through a file. When that fails too, its reason is the one told.
    return load_from_temporary_file(image, name, symbol);
}

}  // namespace vantrell::platform

#endif
