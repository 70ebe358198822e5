#pragma once
// Dear ImGui's build options, read by every file that includes imgui.h (IMGUI_USER_CONFIG).
//
// Linux: ImGui's math goes through platform/window_math.h, which opens libm the first time
// something is drawn, so that the program itself does not need libm and a headless run starts
// without loading it. The helpers below are ImGui's own defaults with that one change.

#ifndef _WIN32

#include "platform/window_math.h"

#include <math.h>
#include <stdlib.h>
#if defined(__SSE__) || defined(__x86_64__)
#include <immintrin.h>
#endif

#define IMGUI_DISABLE_DEFAULT_MATH_FUNCTIONS
#define ImFabs(X) fabsf(X)
#define ImSqrt(X) ::vantrell::platform::math_sqrt(static_cast<float>(X))
#define ImFmod(X, Y) ::vantrell::platform::math_fmod((X), (Y))
#define ImCos(X) ::vantrell::platform::math_cos(X)
#define ImSin(X) ::vantrell::platform::math_sin(X)
#define ImAcos(X) ::vantrell::platform::math_acos(X)
#define ImAtan2(Y, X) ::vantrell::platform::math_atan2((Y), (X))
#define ImAtof(STR) atof(STR)
#define ImCeil(X) ::vantrell::platform::math_ceil(X)
static inline float ImPow(float x, float y) { return ::vantrell::platform::math_pow(x, y); }
static inline double ImPow(double x, double y) { return ::vantrell::platform::math_pow(x, y); }
static inline float ImLog(float x) { return ::vantrell::platform::math_log(x); }
static inline double ImLog(double x) { return ::vantrell::platform::math_log(x); }
static inline int ImAbs(int x) { return x < 0 ? -x : x; }
static inline float ImAbs(float x) { return fabsf(x); }
static inline double ImAbs(double x) { return fabs(x); }
static inline float ImSign(float x) { return (x < 0.0f) ? -1.0f : (x > 0.0f) ? 1.0f : 0.0f; }
static inline double ImSign(double x) { return (x < 0.0) ? -1.0 : (x > 0.0) ? 1.0 : 0.0; }
#if (defined(__SSE__) || defined(__x86_64__)) && !defined(IMGUI_DISABLE_SSE)
static inline float ImRsqrt(float x) { return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x))); }
#else
static inline float ImRsqrt(float x) { return 1.0f / ::vantrell::platform::math_sqrt(x); }
#endif
static inline double ImRsqrt(double x) { return 1.0 / ::vantrell::platform::math_sqrt(x); }

#endif
