// Build tool: draws the program's picture once and writes it as a C++ source defining LOGO_RGBA
// (ui/logo.h) and, when asked, as a Windows .ico (256, 48, 32 and 16 pixels, 32-bit with alpha)
// for the executable's icon resource. Compiled for the build machine.
// Usage: make_icon <logo_rgba.cpp> [<output.ico>]

#include "logo_drawing.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Image = std::vector<std::uint8_t>;  // RGBA rows, top to bottom

// Box filter: every target pixel averages the source pixels it covers, weighting colour by alpha
// so transparent corners do not darken the edge.
Image downscale(const std::uint8_t* src, int src_size, int size) {
    Image out(static_cast<std::size_t>(size) * size * 4);
    const int step = src_size / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < step; ++sy) {
                for (int sx = 0; sx < step; ++sx) {
                    const std::uint8_t* p = src + ((y * step + sy) * src_size + (x * step + sx)) * 4;
                    r += p[0] * p[3];
                    g += p[1] * p[3];
                    b += p[2] * p[3];
                    a += p[3];
                }
            }
            std::uint8_t* q = &out[(static_cast<std::size_t>(y) * size + x) * 4];
            q[0] = a > 0 ? static_cast<std::uint8_t>(r / a + 0.5) : 0;
            q[1] = a > 0 ? static_cast<std::uint8_t>(g / a + 0.5) : 0;
            q[2] = a > 0 ? static_cast<std::uint8_t>(b / a + 0.5) : 0;
            q[3] = static_cast<std::uint8_t>(a / (step * step) + 0.5);
        }
    }
    return out;
}

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

// A 32-bit DIB as icons store it: header with doubled height, BGRA rows bottom-up, then an
// all-zero AND mask (the alpha channel does the masking).
std::vector<std::uint8_t> dib(const Image& rgba, int size) {
    std::vector<std::uint8_t> out;
    put32(out, 40);
    put32(out, size);
    put32(out, size * 2);
    put16(out, 1);
    put16(out, 32);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    const int mask_row = ((size + 31) / 32) * 4;
    out.insert(out.end(), static_cast<std::size_t>(mask_row) * size, 0);
    return out;
}

bool write_file(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) written = false;
    if (!written) std::fprintf(stderr, "make_icon: cannot write %s\n", path);
    return written;
}

// The pixels as a constant array, so the program has them without drawing anything.
std::vector<std::uint8_t> pixel_source(const Image& rgba) {
    std::string text =
        "// Generated at build time by tools/make_icon.cpp from tools/logo_drawing.cpp; do not edit.\n"
        "#include \"ui/logo.h\"\n\n"
        "namespace vantrell::ui {\n\n"
        "alignas(16) const std::array<std::uint8_t, LOGO_BYTES> LOGO_RGBA = {\n";
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        text += std::to_string(rgba[i]);
        text += (i % 64 == 63) ? ",\n" : ",";
    }
    text += "};\n\n}  // namespace vantrell::ui\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> icon_file(const Image& logo) {
    const int sizes[] = {256, 48, 32, 16};
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : sizes) {
        const Image rgba =
            size == vantrell::ui::LOGO_SIZE ? logo : downscale(logo.data(), vantrell::ui::LOGO_SIZE, size);
        images.push_back(dib(rgba, size));
    }
    std::vector<std::uint8_t> ico;
    put16(ico, 0);
    put16(ico, 1);
    put16(ico, static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        ico.push_back(sizes[i] == 256 ? 0 : static_cast<std::uint8_t>(sizes[i]));  // 0 means 256
        ico.push_back(sizes[i] == 256 ? 0 : static_cast<std::uint8_t>(sizes[i]));
        ico.push_back(0);
        ico.push_back(0);
        put16(ico, 1);
        put16(ico, 32);
        put32(ico, static_cast<std::uint32_t>(images[i].size()));
        put32(ico, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) ico.insert(ico.end(), image.begin(), image.end());
    return ico;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_icon <logo_rgba.cpp> [<output.ico>]\n");
        return 2;
    }
    const Image logo = vantrell::ui::draw_logo();
    if (!write_file(argv[1], pixel_source(logo))) return 1;
    if (argc == 3 && !write_file(argv[2], icon_file(logo))) return 1;
    return 0;
}
