// The math Dear ImGui draws with, looked up in libm by name (Linux): each function must be the one
// it is named for, at float or double as asked.

#ifndef _WIN32

#include "platform/window_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vantrell::platform {
namespace {

struct WindowMathCase {
    const char* name;
    std::function<double(double, double)> ours;
    std::function<double(double, double)> libm;
};

TEST(WindowMath, EachFunctionIsTheOneItIsNamedFor) {
    const WindowMathCase cases[] = {
        {"fmod", [](double x, double y) { return math_fmod(float(x), float(y)); },
         [](double x, double y) { return std::fmod(float(x), float(y)); }},
        {"cos", [](double x, double) { return math_cos(float(x)); },
         [](double x, double) { return std::cos(float(x)); }},
        {"sin", [](double x, double) { return math_sin(float(x)); },
         [](double x, double) { return std::sin(float(x)); }},
        {"acos", [](double x, double) { return math_acos(float(x / 4)); },
         [](double x, double) { return std::acos(float(x / 4)); }},
        {"atan2", [](double x, double y) { return math_atan2(float(y), float(x)); },
         [](double x, double y) { return std::atan2(float(y), float(x)); }},
        {"ceil", [](double x, double) { return math_ceil(float(x)); },
         [](double x, double) { return std::ceil(float(x)); }},
        {"sqrtf", [](double x, double) { return math_sqrt(float(x)); },
         [](double x, double) { return std::sqrt(float(x)); }},
        {"sqrt", [](double x, double) { return math_sqrt(x); }, [](double x, double) { return std::sqrt(x); }},
        {"powf", [](double x, double y) { return math_pow(float(x), float(y)); },
         [](double x, double y) { return std::pow(float(x), float(y)); }},
        {"pow", [](double x, double y) { return math_pow(x, y); }, [](double x, double y) { return std::pow(x, y); }},
        {"logf", [](double x, double) { return math_log(float(x)); },
         [](double x, double) { return std::log(float(x)); }},
        {"log", [](double x, double) { return math_log(x); }, [](double x, double) { return std::log(x); }},
    };
    // Inputs where any two of these functions differ, and where float and double results differ.
    const double inputs[][2] = {{0.7, 2.3}, {2.9, 0.45}, {3.3, 1.7}};
    for (const WindowMathCase& c : cases) {
        for (const auto& in : inputs) {
            EXPECT_EQ(c.ours(in[0], in[1]), c.libm(in[0], in[1])) << c.name << "(" << in[0] << ", " << in[1] << ")";
        }
    }
}

}  // namespace
}  // namespace vantrell::platform

#endif
