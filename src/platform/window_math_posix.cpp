// The math library opened by name when Dear ImGui first needs it.
#ifndef _WIN32

#include "platform/window_math.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace vantrell::platform {
namespace {

struct MathLibrary {
    float (*fmodf)(float, float) = nullptr;
    float (*cosf)(float) = nullptr;
    float (*sinf)(float) = nullptr;
    float (*acosf)(float) = nullptr;
    float (*atan2f)(float, float) = nullptr;
    float (*ceilf)(float) = nullptr;
    float (*sqrtf)(float) = nullptr;
    double (*sqrt)(double) = nullptr;
    float (*powf)(float, float) = nullptr;
    double (*pow)(double, double) = nullptr;
    float (*logf)(float) = nullptr;
    double (*log)(double) = nullptr;
};

// Every system that runs the program has libm (the window's own libraries need it): failing here
// means a broken C library, which no window can be drawn without.
[[noreturn]] void math_library_missing(const char* error) {
    std::fprintf(stderr,
                 "Vantrell cannot draw its window: the system's math library could not be loaded (%s). "
                 "Reinstall the system's C library.\n",
                 error ? error : "libm.so.6");
    std::abort();
}

template <typename Function>
void look_up(void* library, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(::dlsym(library, name));
    if (!function) math_library_missing(::dlerror());
}

const MathLibrary& math_library() {
    static const MathLibrary loaded = [] {
        void* library = ::dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!library) math_library_missing(::dlerror());
        MathLibrary functions;
        look_up(library, "fmodf", functions.fmodf);
        look_up(library, "cosf", functions.cosf);
        look_up(library, "sinf", functions.sinf);
        look_up(library, "acosf", functions.acosf);
        look_up(library, "atan2f", functions.atan2f);
        look_up(library, "ceilf", functions.ceilf);
        look_up(library, "sqrtf", functions.sqrtf);
        look_up(library, "sqrt", functions.sqrt);
        look_up(library, "powf", functions.powf);
        look_up(library, "pow", functions.pow);
        look_up(library, "logf", functions.logf);
        look_up(library, "log", functions.log);
        return functions;
    }();
    return loaded;
}

}  // namespace

float math_fmod(float x, float y) { return math_library().fmodf(x, y); }
float math_cos(float x) { return math_library().cosf(x); }
float math_sin(float x) { return math_library().sinf(x); }
float math_acos(float x) { return math_library().acosf(x); }
float math_atan2(float y, float x) { return math_library().atan2f(y, x); }
float math_ceil(float x) { return math_library().ceilf(x); }
float math_sqrt(float x) { return math_library().sqrtf(x); }
double math_sqrt(double x) { return math_library().sqrt(x); }
float math_pow(float x, float y) { return math_library().powf(x, y); }
double math_pow(double x, double y) { return math_library().pow(x, y); }
float math_log(float x) { return math_library().logf(x); }
double math_log(double x) { return math_library().log(x); }

}  // namespace vantrell::platform

#endif
