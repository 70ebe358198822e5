// Loading a shared module from bytes in memory (Linux): the window system part is loaded so.

#ifndef _WIN32

#include "platform/module_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace vantrell::platform {
namespace {

// The bytes of a shared library every Linux system has, found the way the loader finds it.
std::vector<unsigned char> system_library_bytes() {
    // Paths are tried in this order and the first file that opens wins, which covers distributions
    // that keep libm in different folders.
    for (const char* path : {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                             "/lib64/libm.so.6", "/usr/lib64/libm.so.6", "/lib/libm.so.6", "/usr/lib/libm.so.6"}) {
        std::ifstream in(path, std::ios::binary);
        // The empty braces become an end-of-stream iterator, so the vector takes the whole file
        // byte by byte, without whitespace being skipped.
        if (in) return {std::istreambuf_iterator<char>(in), {}};
    }
    // An empty result tells the tests to skip, not fail, on a system with none of these paths.
    return {};
}

TEST(ModuleImage, LoadsAModuleFromItsBytesAndFindsItsSymbol) {
    const std::vector<unsigned char> bytes = system_library_bytes();
    if (bytes.empty()) GTEST_SKIP() << "no libm.so.6 found on this system";
    const ModuleSymbol found = load_module_image(bytes, "vantrell-test", "cos");
    ASSERT_NE(found.address, nullptr) << found.error;
    EXPECT_TRUE(found.error.empty());
    // The address carries no type, so the cast must match the C signature of cos exactly.
    const auto cosine = reinterpret_cast<double (*)(double)>(found.address);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    // acos(-1.0) is pi rounded to a double, hence a tolerance here instead of an exact match.
    EXPECT_NEAR(cosine(std::acos(-1.0)), -1.0, 1e-12);
}

TEST(ModuleImage, SaysWhyWhenTheModuleOrSymbolCannotBeHad) {
    const std::vector<unsigned char> library = system_library_bytes();
    if (library.empty()) GTEST_SKIP() << "no libm.so.6 found on this system";
    // An ELF file begins with the byte 0x7F, so 4096 bytes of 0x5A are turned down by their
    // content, not for being too short.
    const std::vector<unsigned char> not_elf(4096, 0x5A);
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* symbol;
    } cases[] = {
        {"bytes that are no module", not_elf, "cos"},
        {"an empty image", {}, "cos"},
        {"a symbol the module lacks", library, "vantrell_no_such_symbol"},
    };
    for (const auto& c : cases) {
        // Each failure must give both a null address and a text, since callers tell success by the
        // address and report the error.
        const ModuleSymbol found = load_module_image(c.bytes, "vantrell-test", c.symbol);
        EXPECT_EQ(found.address, nullptr) << c.name;
        EXPECT_FALSE(found.error.empty()) << c.name;
    }
}

}  // namespace
}  // namespace vantrell::platform

#endif
