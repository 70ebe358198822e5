// The math library opened by name when Dear ImGui first needs it.
#ifndef _WIN32

#include "platform/window_math.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace vantrell::platform {
namespace {

// Null until looked up; math_library hands the table out only once every pointer is set, so the
// wrappers call through it without a check.
struct MathLibrary {
    float (*acosf)(float) = nullptr;
    float (*atan2f)(float, float) = nullptr;
    float (*ceilf)(float) = nullptr;
    float (*cosf)(float) = nullptr;
    float (*fmodf)(float, float) = nullptr;
    double (*log)(double) = nullptr;
    float (*logf)(float) = nullptr;
    double (*pow)(double, double) = nullptr;
    float (*powf)(float, float) = nullptr;
    void (*sincosf)(float, float*, float*) = nullptr;
    float (*sinf)(float) = nullptr;
    float (*sqrtf)(float) = nullptr;
};

// Every system that runs the program has libm (the window's own libraries need it): failing here
// means a broken C library, which no window can be drawn without.
[[noreturn]] void math_library_missing(const char* error) {
    std::fprintf(stderr,
                 "Vantrell cannot draw its window: the system's math library could not be loaded (%s). "
                 "Reinstall the system's C library.\n",
                 error ? error : "libm.so.6");
    // Callers go on to use the pointer without a test of their own, so this must not return.
    std::abort();
}

// The type is deduced from the field, so the cast follows the field's declared signature; nothing
// checks that `name` belongs to that field.
template <typename Function>
void look_up(void* library, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(::dlsym(library, name));
    // dlerror describes the latest failure, so it is read before another dl call can replace it.
    if (!function) math_library_missing(::dlerror());
}

const MathLibrary& math_library() {
    // The lambda runs once, on the first call, even when threads arrive together; later calls
    // return the same table.
    static const MathLibrary loaded = [] {
        // The handle is never closed: the pointers must stay valid until the program ends.
        void* library = ::dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!library) math_library_missing(::dlerror());
        MathLibrary m;
        look_up(library, "acosf", m.acosf);
        look_up(library, "atan2f", m.atan2f);
        look_up(library, "ceilf", m.ceilf);
        look_up(library, "cosf", m.cosf);
        look_up(library, "fmodf", m.fmodf);
        look_up(library, "log", m.log);
        look_up(library, "logf", m.logf);
        look_up(library, "pow", m.pow);
        look_up(library, "powf", m.powf);
        look_up(library, "sincosf", m.sincosf);
        look_up(library, "sinf", m.sinf);
        look_up(library, "sqrtf", m.sqrtf);
        return m;
    }();
    return loaded;
}

}  // namespace
}  // namespace vantrell::platform

using vantrell::platform::math_library;

// These must go through the table. With --wrap, a direct call to acosf in here would itself be
// linked to __wrap_acosf and recurse without end. The first wrapper called looks up all twelve
// functions, not just its own.
float __wrap_acosf(float x) { return math_library().acosf(x); }
float __wrap_atan2f(float y, float x) { return math_library().atan2f(y, x); }
float __wrap_ceilf(float x) { return math_library().ceilf(x); }
float __wrap_cosf(float x) { return math_library().cosf(x); }
float __wrap_fmodf(float x, float y) { return math_library().fmodf(x, y); }
double __wrap_log(double x) { return math_library().log(x); }
float __wrap_logf(float x) { return math_library().logf(x); }
double __wrap_pow(double x, double y) { return math_library().pow(x, y); }
float __wrap_powf(float x, float y) { return math_library().powf(x, y); }
void __wrap_sincosf(float x, float* sine, float* cosine) { math_library().sincosf(x, sine, cosine); }
float __wrap_sinf(float x) { return math_library().sinf(x); }
float __wrap_sqrtf(float x) { return math_library().sqrtf(x); }

#endif
