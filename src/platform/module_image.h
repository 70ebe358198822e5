#pragma once
// Loading a shared module whose bytes the program carries inside itself (Linux): the release stays
// one program file, and what the module links (the window system's libraries) is mapped only when
// it is loaded. module_image_posix.cpp is behind it; Windows has no such module.

#include <span>
#include <string>

namespace vantrell::platform {

struct ModuleSymbol {
    void* address = nullptr;  // the symbol in the loaded module; null when it could not be had
    std::string error;        // then the system's words for why (a library or symbol it lacks, ...)
};

// Loads the ELF shared object held in `image` through an in-memory file named `name` (a private
// temporary file where the system refuses to run code from memory files), binds all its symbols
// at once, so that a missing library or symbol fails here and not in the middle of a call, and
// returns `symbol` from it. The module's own symbols stay out of the program's namespace. A
// loaded module stays for the rest of the process, and so does its memory file's descriptor
// (closed on exec).
ModuleSymbol load_module_image(std::span<const unsigned char> image, const char* name, const char* symbol);

}  // namespace vantrell::platform
