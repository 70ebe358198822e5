#include "ui/prebuilt_fonts.h"

#include <imgui_internal.h>

#include <bit>

namespace vantrell::ui {
namespace {

// FNV-1a, 64 bits.
struct Fingerprint {
    std::uint64_t value = 0xcbf29ce484222325ull;

    void add(std::uint64_t number) {
        for (int i = 0; i < 8; ++i) {
            value ^= (number >> (8 * i)) & 0xFF;
            value *= 0x100000001b3ull;
        }
    }
    void add(float number) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(number))); }
    void add(ImVec2 v) {
        add(v.x);
        add(v.y);
    }
};

// Whether the atlas has exactly the fonts and rectangles the prebuilt one was baked with.
bool prebuilt_fits(const ImFontAtlas& atlas) {
    return PREBUILT_ATLAS.width > 0 && PREBUILT_ATLAS.fingerprint == font_configuration_fingerprint(atlas) &&
           static_cast<std::size_t>(atlas.ConfigData.Size) == PREBUILT_ATLAS.fonts.size();
}

// Dear ImGui's font builder, fed from the prebuilt atlas: the steps of its own builder with the
// rasterizing and packing replaced by their results.
bool build_from_prebuilt(ImFontAtlas* atlas) {
    const PrebuiltAtlas& prebuilt = PREBUILT_ATLAS;
    ImFontAtlasBuildInit(atlas);  // asks for the atlas's own rectangles
    if (!prebuilt_fits(*atlas) || static_cast<std::size_t>(atlas->CustomRects.Size) != prebuilt.rects.size()) {
        return ImFontAtlasGetBuilderForStbTruetype()->FontBuilder_Build(atlas);
    }
    atlas->TexID = nullptr;
    atlas->ClearTexData();
    atlas->TexWidth = prebuilt.width;
    atlas->TexHeight = prebuilt.height;
    atlas->TexUvScale = ImVec2(1.0f / static_cast<float>(prebuilt.width), 1.0f / static_cast<float>(prebuilt.height));
    // In place: a copy would touch 650 kB of fresh pages before the first frame, only to be sent to
    // the GPU once.
    atlas->TexPixelsAlpha8 = prebuilt.pixels;
    for (std::size_t i = 0; i < prebuilt.rects.size(); ++i) {
        atlas->CustomRects[static_cast<int>(i)].X = prebuilt.rects[i].x;
        atlas->CustomRects[static_cast<int>(i)].Y = prebuilt.rects[i].y;
    }
    for (std::size_t i = 0; i < prebuilt.fonts.size(); ++i) {
        const PrebuiltFont& baked = prebuilt.fonts[i];
        ImFontConfig& config = atlas->ConfigData[static_cast<int>(i)];
        ImFont* font = config.DstFont;
        ImFontAtlasBuildSetupFont(atlas, font, &config, baked.ascent, baked.descent);
        for (const PrebuiltGlyph& g : prebuilt.glyphs.subspan(baked.first_glyph, baked.glyph_count)) {
            font->AddGlyph(&config, static_cast<ImWchar>(g.codepoint), g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1,
                           g.advance_x);
        }
    }
    // Draws the atlas's own rectangles again (into the same places), finds the white pixel and
    // the lines, and builds the fonts' lookup tables.
    ImFontAtlasBuildFinish(atlas);
    return true;
}

const ImFontBuilderIO PREBUILT_BUILDER{build_from_prebuilt};

}  // namespace

std::uint64_t font_configuration_fingerprint(const ImFontAtlas& atlas) {
    Fingerprint f;
    f.add(static_cast<std::uint64_t>(IMGUI_VERSION_NUM));
    f.add(static_cast<std::uint64_t>(atlas.Flags));
    f.add(static_cast<std::uint64_t>(atlas.TexDesiredWidth));
    f.add(static_cast<std::uint64_t>(atlas.TexGlyphPadding));
    f.add(static_cast<std::uint64_t>(atlas.ConfigData.Size));
    for (const ImFontConfig& c : atlas.ConfigData) {
        f.add(static_cast<std::uint64_t>(c.FontDataSize));
        f.add(static_cast<std::uint64_t>(c.FontNo));
        f.add(c.SizePixels);
        f.add(static_cast<std::uint64_t>(c.OversampleH));
        f.add(static_cast<std::uint64_t>(c.OversampleV));
        f.add(static_cast<std::uint64_t>(c.PixelSnapH));
        f.add(c.GlyphExtraSpacing);
        f.add(c.GlyphOffset);
        for (const ImWchar* r = c.GlyphRanges; r && *r; ++r) f.add(static_cast<std::uint64_t>(*r));
        f.add(std::uint64_t{0});
        f.add(c.GlyphMinAdvanceX);
        f.add(c.GlyphMaxAdvanceX);
        f.add(static_cast<std::uint64_t>(c.MergeMode));
        f.add(static_cast<std::uint64_t>(c.FontBuilderFlags));
        f.add(c.RasterizerMultiply);
        f.add(static_cast<std::uint64_t>(c.EllipsisChar));
    }
    return f.value;
}

void AtlasDeleter::operator()(ImFontAtlas* atlas) const {
    if (atlas && PREBUILT_ATLAS.pixels && atlas->TexPixelsAlpha8 == PREBUILT_ATLAS.pixels) {
        atlas->TexPixelsAlpha8 = nullptr;  // the program's, not the atlas's to free
    }
    delete atlas;
}

BakedFonts unbuilt_fonts(float scale) {
    BakedFonts fonts{AtlasPtr(new ImFontAtlas), {}, scale};
    // The texture only as tall as the glyphs need, as bake_fonts makes it.
    fonts.atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    fonts.fonts = add_fonts(*fonts.atlas, scale);
    return fonts;
}

bool prebuilt_fonts_fit(float scale) { return prebuilt_fits(*unbuilt_fonts(scale).atlas); }

BakedFonts window_fonts(float scale) {
    BakedFonts fonts = unbuilt_fonts(scale);
    if (prebuilt_fits(*fonts.atlas)) fonts.atlas->FontBuilderIO = &PREBUILT_BUILDER;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    fonts.atlas->GetTexDataAsAlpha8(&pixels, &width, &height);
    return fonts;
}

}  // namespace vantrell::ui
