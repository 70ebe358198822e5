// The logo picture and the fonts.

#include "ui/logo.h"
#include "ui/ui_resources.h"

#include <gtest/gtest.h>

#include <array>

namespace vantrell::ui {
namespace {

std::array<int, 4> pixel(int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * LOGO_SIZE + static_cast<std::size_t>(x)) * 4;
    return {LOGO_RGBA[at], LOGO_RGBA[at + 1], LOGO_RGBA[at + 2], LOGO_RGBA[at + 3]};
}

TEST(Logo, PaleBlueGemOnARoundedVioletSquare) {
    for (auto [x, y] : {std::pair{0, 0}, std::pair{255, 0}, std::pair{0, 255}, std::pair{255, 255}, std::pair{8, 8}}) {
        EXPECT_EQ(pixel(x, y)[3], 0) << x << "," << y;
    }
    const auto violet = pixel(20, 128);
    EXPECT_EQ(violet[3], 255);
    EXPECT_GT(violet[2], violet[0]);
    EXPECT_GT(violet[0], violet[1]);
    const auto gem = pixel(128, 130);
    EXPECT_EQ(gem[3], 255);
    EXPECT_GT(gem[2], 200);
    EXPECT_GT(gem[1], gem[0]);
}

TEST(Fonts, MonospaceIsDejaVuSansMonoBakedAtEachScale) {
    for (float scale : {1.0f, 2.0f}) {
        ImFontAtlas atlas;
        const ImFont* mono = add_fonts(atlas, scale).mono;
        atlas.Build();
        EXPECT_FLOAT_EQ(mono->FontSize, 13.0f * scale);
        // ImGui sizes a font from ascent to descent, 2384 font units in DejaVu Sans Mono, whose
        // every glyph advances 1233 units.
        for (ImWchar c : {'i', 'W', '.', 'M'}) {
            EXPECT_NEAR(mono->FindGlyph(c)->AdvanceX, 13.0f * scale * 1233.0f / 2384.0f, 0.01f) << scale << " " << c;
        }
    }
}

}  // namespace
}  // namespace vantrell::ui
