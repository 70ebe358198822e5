// The math Dear ImGui draws with, looked up in libm by name (Linux): each wrapper the program is
// linked with must call the function it stands for, at float or double as asked.

#ifndef _WIN32

#include "platform/window_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vantrell::platform {
namespace {

// Both columns take two doubles so that functions of one and of two arguments share a table; a
// lambda for one argument ignores the second. Widening a float result to double is exact, so
// comparing the doubles still compares the floats bit for bit, apart from signed zeros and NaN.
struct WindowMathCase {
    const char* name;
    std::function<double(double, double)> wrapped;
    std::function<double(double, double)> libm;
};

TEST(WindowMath, EachWrapperCallsTheFunctionItStandsFor) {
    // sincosf hands back two results through pointers. Splitting them into a pair lets the table
    // test each in its own row, so swapped outputs would show.
    const auto sine_and_cosine = [](double x) {
        float s = 0, c = 0;
        __wrap_sincosf(float(x), &s, &c);
        return std::pair{s, c};
    };
    // The argument's type picks the std:: overload: float(x) selects the float function, a bare x
    // the double one, as in the log and pow rows. acosf gets x / 4 because 2.9 and 3.3 lie outside
    // its range of -1 to 1; the result would be NaN, which equals nothing, itself included. atan2f
    // takes y first, so its arguments are swapped on both sides.
    const WindowMathCase cases[] = {
        {"acosf", [](double x, double) { return __wrap_acosf(float(x / 4)); },
         [](double x, double) { return std::acos(float(x / 4)); }},
        {"atan2f", [](double x, double y) { return __wrap_atan2f(float(y), float(x)); },
         [](double x, double y) { return std::atan2(float(y), float(x)); }},
        {"ceilf", [](double x, double) { return __wrap_ceilf(float(x)); },
         [](double x, double) { return std::ceil(float(x)); }},
        {"cosf", [](double x, double) { return __wrap_cosf(float(x)); },
         [](double x, double) { return std::cos(float(x)); }},
        {"fmodf", [](double x, double y) { return __wrap_fmodf(float(x), float(y)); },
         [](double x, double y) { return std::fmod(float(x), float(y)); }},
        {"log", [](double x, double) { return __wrap_log(x); }, [](double x, double) { return std::log(x); }},
        {"logf", [](double x, double) { return __wrap_logf(float(x)); },
         [](double x, double) { return std::log(float(x)); }},
        {"pow", [](double x, double y) { return __wrap_pow(x, y); }, [](double x, double y) { return std::pow(x, y); }},
        {"powf", [](double x, double y) { return __wrap_powf(float(x), float(y)); },
         [](double x, double y) { return std::pow(float(x), float(y)); }},
        {"sincosf (sine)", [&](double x, double) { return sine_and_cosine(x).first; },
         [](double x, double) { return std::sin(float(x)); }},
        {"sincosf (cosine)", [&](double x, double) { return sine_and_cosine(x).second; },
         [](double x, double) { return std::cos(float(x)); }},
        {"sinf", [](double x, double) { return __wrap_sinf(float(x)); },
         [](double x, double) { return std::sin(float(x)); }},
        {"sqrtf", [](double x, double) { return __wrap_sqrtf(float(x)); },
         [](double x, double) { return std::sqrt(float(x)); }},
    };
    // Inputs where any two of these functions differ, and where float and double results differ.
    const double inputs[][2] = {{0.7, 2.3}, {2.9, 0.45}, {3.3, 1.7}};
    for (const WindowMathCase& c : cases) {
        for (const auto& in : inputs) {
            // The comparison is exact on purpose: a wrapper working at the wrong precision differs
            // only in the last digits, which a tolerance would let through.
            EXPECT_EQ(c.wrapped(in[0], in[1]), c.libm(in[0], in[1])) << c.name << "(" << in[0] << ", " << in[1] << ")";
        }
    }
}

}  // namespace
}  // namespace vantrell::platform

#endif
