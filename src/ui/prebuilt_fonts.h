#pragma once
// The window's fonts at display scale 1, where most windows open, baked when the program is built
// (font_atlas/make_font_atlas.cpp, in native builds): a window that opens at that scale copies the
// glyphs and the atlas's pixels instead of rasterizing some 3,500 glyphs, which was the largest
// part of its start. Any other scale, or a build without the baked atlas, bakes them as before.

#include "ui/ui_resources.h"

#include <imgui.h>

#include <cstdint>
#include <span>

namespace vantrell::ui {

struct PrebuiltGlyph {
    std::uint32_t codepoint = 0;
    float advance_x = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the quad, relative to the pen
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // where it is in the atlas
};

struct PrebuiltFont {
    float ascent = 0;
    float descent = 0;
    std::uint32_t first_glyph = 0;  // into PrebuiltAtlas::glyphs
    std::uint32_t glyph_count = 0;
};

// Where the packing put one of the atlas's own rectangles (the white pixel and mouse cursors, the
// lines), in the order the atlas asks for them.
struct PrebuiltRect {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};

struct PrebuiltAtlas {
    std::uint64_t fingerprint = 0;  // font_configuration_fingerprint of the atlas it was baked from
    int width = 0;                  // 0: no atlas was baked for this build
    int height = 0;
    // width * height coverage bytes, one per pixel. Writable: an atlas built from them uses them
    // in place instead of a copy of its own (its builder writes its own rectangles into them
    // again, the same bytes), and lets go of them before it is deleted (AtlasDeleter).
    unsigned char* pixels = nullptr;
    std::span<const PrebuiltFont> fonts;
    std::span<const PrebuiltGlyph> glyphs;
    std::span<const PrebuiltRect> rects;
};

// Generated at build time.
extern const PrebuiltAtlas PREBUILT_ATLAS;

// What an atlas's glyphs and pixels depend on besides the font files: the atlas's settings and
// every font's configuration (size, oversampling, glyph ranges, ...), and this Dear ImGui's
// version. A prebuilt atlas is used only for an atlas set up with the same fingerprint.
std::uint64_t font_configuration_fingerprint(const ImFontAtlas& atlas);

// A new atlas with the window's fonts at `scale`, set up (not built) as bake_fonts sets it up.
BakedFonts unbuilt_fonts(float scale);

// The window's fonts at `scale`, built: from the prebuilt atlas when it was baked from the same
// configuration, else rasterized now. Pixels as coverage bytes (GetTexDataAsAlpha8); the same
// glyphs, metrics and pixels either way. Needs no ImGui context (bake_fonts says why).
BakedFonts window_fonts(float scale);

// True when window_fonts(scale) takes the prebuilt atlas.
bool prebuilt_fonts_fit(float scale);

}  // namespace vantrell::ui
