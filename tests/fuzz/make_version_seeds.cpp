// make_version_seeds <dir>: writes seed inputs for fuzz_game_version, small executables whose
// resource tree holds the game's version, so the fuzzer starts from images that read.

#include "fixtures/pe_image.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    using namespace vantrell::test;
    if (argc != 2) {
        std::cerr << "usage: make_version_seeds <dir>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::pair<const char*, PeImageOptions> seeds[] = {
        {"pe32plus", {}},
        {"pe32", {.pe32_plus = false}},
        {"lower_case_type", {.type_name = u"user_defined_params"}},
    };
    for (const auto& [name, options] : seeds) {
        const std::vector<std::uint8_t> bytes = build_pe_image(options);
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "make_version_seeds: cannot write " << name << '\n';
            return 1;
        }
    }
    return 0;
}
