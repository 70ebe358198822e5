// The fonts baked when the program is built against the same fonts rasterized now: whatever the
// window takes must be the same atlas, glyph for glyph and pixel for pixel.

#include "ui/prebuilt_fonts.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstring>

namespace vantrell::ui {
namespace {

// The fonts at `scale`, rasterized by Dear ImGui's own builder whatever was prebuilt.
BakedFonts rasterized(float scale) {
    BakedFonts fonts = unbuilt_fonts(scale);
    // Has to be set before Build, which takes its rasterizer from this field.
    fonts.atlas->FontBuilderIO = ImFontAtlasGetBuilderForStbTruetype();
    fonts.atlas->Build();
    return fonts;
}

// Floats are compared exactly, with no tolerance, since the baked glyphs must be the same ones and
// not just close. The checks don't stop at the first failure, so one run lists every field of a
// glyph that differs.
void expect_same_glyph(const ImFontGlyph& a, const ImFontGlyph& b, const char* where) {
    EXPECT_EQ(a.Codepoint, b.Codepoint) << where;
    EXPECT_EQ(a.Visible, b.Visible) << where << " U+" << std::hex << a.Codepoint;
    EXPECT_EQ(a.AdvanceX, b.AdvanceX) << where << " U+" << std::hex << a.Codepoint;
    const float quad_a[] = {a.X0, a.Y0, a.X1, a.Y1, a.U0, a.V0, a.U1, a.V1};
    const float quad_b[] = {b.X0, b.Y0, b.X1, b.Y1, b.U0, b.V0, b.U1, b.V1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(quad_a[i], quad_b[i]) << where << " U+" << std::hex << a.Codepoint;
}

// Sizes and counts are asserted before the data they bound: the pixel comparison reads width times
// height bytes from both atlases, one byte per pixel, and the loops index both by the first one's
// counts. A failed assert leaves only this function; the calling test goes on.
void expect_same_atlas(const ImFontAtlas& a, const ImFontAtlas& b) {
    ASSERT_EQ(a.TexWidth, b.TexWidth);
    ASSERT_EQ(a.TexHeight, b.TexHeight);
    EXPECT_EQ(std::memcmp(a.TexPixelsAlpha8, b.TexPixelsAlpha8, static_cast<std::size_t>(a.TexWidth * a.TexHeight)), 0)
        << "the pixels differ";
    EXPECT_EQ(a.TexUvWhitePixel.x, b.TexUvWhitePixel.x);
    EXPECT_EQ(a.TexUvWhitePixel.y, b.TexUvWhitePixel.y);
    // The bound is inclusive because the table has one entry for each line width from 0 up to the
    // maximum.
    for (int i = 0; i <= IM_DRAWLIST_TEX_LINES_WIDTH_MAX; ++i) {
        EXPECT_EQ(a.TexUvLines[i].x, b.TexUvLines[i].x) << "line " << i;
        EXPECT_EQ(a.TexUvLines[i].w, b.TexUvLines[i].w) << "line " << i;
    }
    ASSERT_EQ(a.Fonts.Size, b.Fonts.Size);
    for (int f = 0; f < a.Fonts.Size; ++f) {
        const ImFont& fa = *a.Fonts[f];
        const ImFont& fb = *b.Fonts[f];
        const std::string where = "font " + std::to_string(f);
        EXPECT_EQ(fa.FontSize, fb.FontSize) << where;
        EXPECT_EQ(fa.Ascent, fb.Ascent) << where;
        EXPECT_EQ(fa.Descent, fb.Descent) << where;
        EXPECT_EQ(fa.FallbackChar, fb.FallbackChar) << where;
        EXPECT_EQ(fa.EllipsisChar, fb.EllipsisChar) << where;
        EXPECT_EQ(fa.IndexAdvanceX.Size, fb.IndexAdvanceX.Size) << where;
        ASSERT_EQ(fa.Glyphs.Size, fb.Glyphs.Size) << where;
        for (int g = 0; g < fa.Glyphs.Size; ++g) expect_same_glyph(fa.Glyphs[g], fb.Glyphs[g], where.c_str());
        // What text is measured with: the advance of every character the font can show.
        for (int c = 0; c < fa.IndexAdvanceX.Size; ++c) {
            EXPECT_EQ(fa.IndexAdvanceX[c], fb.IndexAdvanceX[c]) << where << " U+" << std::hex << c;
        }
    }
}

// Baked fonts can fit only at scale 1, so that round is the one that can compare baked data with
// rasterized data. The larger scales check that the window's fonts match there as well.
TEST(PrebuiltFonts, TheWindowsFontsAreTheRasterizedOnesAtEachScale) {
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        const BakedFonts taken = window_fonts(scale);
        const BakedFonts reference = rasterized(scale);
        expect_same_atlas(*taken.atlas, *reference.atlas);
        // The roles point at the atlas's fonts in the same order.
        EXPECT_EQ(taken.fonts.body, taken.atlas->Fonts[0]);
        EXPECT_EQ(taken.fonts.mono, taken.atlas->Fonts.back());
    }
}

// The scale must match exactly: 1.25 is refused and not served by the nearest baked size.
TEST(PrebuiltFonts, OnlyTheScaleTheyWereBakedForTakesThem) {
#ifdef _WIN32
    EXPECT_FALSE(prebuilt_fonts_fit(1.0f));  // the Windows build is a cross build: it carries none
#else
    EXPECT_TRUE(prebuilt_fonts_fit(1.0f));
#endif
    EXPECT_FALSE(prebuilt_fonts_fit(2.0f));
    EXPECT_FALSE(prebuilt_fonts_fit(1.25f));
}

TEST(PrebuiltFonts, AnyChangeToAFontsConfigurationChangesTheFingerprint) {
    const std::uint64_t base = font_configuration_fingerprint(*unbuilt_fonts(1.0f).atlas);
    // Two separately made atlases must agree first. If the fingerprint took in something that
    // varies between atlases, such as an address, the inequality checks below would pass without
    // proving anything.
    EXPECT_EQ(font_configuration_fingerprint(*unbuilt_fonts(1.0f).atlas), base);
    // Each case changes a single setting, in place. The indices used mean the atlas must have at
    // least seven font configurations.
    const struct {
        const char* change;
        void (*apply)(ImFontAtlas&);
    } cases[] = {
        {"size", [](ImFontAtlas& a) { a.ConfigData[3].SizePixels += 0.5f; }},
        {"oversampling", [](ImFontAtlas& a) { a.ConfigData[0].OversampleH = 3; }},
        {"glyph ranges", [](ImFontAtlas& a) { a.ConfigData[6].GlyphRanges = a.GetGlyphRangesDefault(); }},
        {"pixel snapping", [](ImFontAtlas& a) { a.ConfigData[1].PixelSnapH = true; }},
        {"atlas flags", [](ImFontAtlas& a) { a.Flags &= ~ImFontAtlasFlags_NoPowerOfTwoHeight; }},
        {"padding", [](ImFontAtlas& a) { a.TexGlyphPadding = 2; }},
    };
    for (const auto& c : cases) {
        // A fresh atlas for each case keeps the changes from adding up, so a difference can come
        // only from the setting named. Nothing is built: the fingerprint is taken from the
        // configuration alone.
        BakedFonts fonts = unbuilt_fonts(1.0f);
        c.apply(*fonts.atlas);
        EXPECT_NE(font_configuration_fingerprint(*fonts.atlas), base) << c.change;
    }
}

}  // namespace
}  // namespace vantrell::ui
