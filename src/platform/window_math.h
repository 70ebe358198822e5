#pragma once
// The C math library's functions Dear ImGui draws with, looked up the first time one is called
// (Linux): a headless --apply, --remove or --run then never maps libm, which only drawing needs.
// window_math_posix.cpp is behind it; on Windows the C runtime holds them and ImGui calls them
// directly.

namespace vantrell::platform {

float math_fmod(float x, float y);
float math_cos(float x);
float math_sin(float x);
float math_acos(float x);
float math_atan2(float y, float x);
float math_ceil(float x);
float math_sqrt(float x);
double math_sqrt(double x);
float math_pow(float x, float y);
double math_pow(double x, double y);
float math_log(float x);
double math_log(double x);

}  // namespace vantrell::platform
