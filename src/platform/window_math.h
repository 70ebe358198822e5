#pragma once
// The C math library's functions that Dear ImGui draws with, for the program's Linux link: it is
// linked with --wrap for each of them (src/CMakeLists.txt), so ImGui's calls come here, and these
// open libm by name the first time one is called. A headless --apply, --remove or --run then never
// maps libm, which only drawing needs. window_math_posix.cpp is behind it; on Windows the C runtime
// holds these functions and nothing is wrapped. The names are the ones the linker gives.

extern "C" {
float __wrap_acosf(float x);
float __wrap_atan2f(float y, float x);
float __wrap_ceilf(float x);
float __wrap_cosf(float x);
float __wrap_fmodf(float x, float y);
double __wrap_log(double x);
float __wrap_logf(float x);
double __wrap_pow(double x, double y);
float __wrap_powf(float x, float y);
void __wrap_sincosf(float x, float* sine, float* cosine);
float __wrap_sinf(float x);
float __wrap_sqrtf(float x);
}
