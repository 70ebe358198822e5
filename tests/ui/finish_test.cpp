// The page's finish: the scroll bar and the keyboard focus stand out from the page, disabled
// buttons are dimmed, and the headings say what is true of the state shown.

#include "ui/ui_driver.h"

#include "ui/theme.h"
#include "ui/widgets.h"

#include <imgui_internal.h>

#include <cmath>

namespace vantrell::ui::testing {
namespace {

// Relative luminance of an sRGB colour, as WCAG 2 defines it.
double luminance(ImU32 c) {
    const auto channel = [](unsigned value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel((c >> 16) & 0xFF);
}

double contrast(ImU32 a, ImU32 b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour with alpha laid over an opaque one, as the renderer blends them.
ImU32 over(ImU32 top, ImU32 below) {
    const double a = (top >> 24) / 255.0;
    ImU32 out = IM_COL32_A_MASK;
    for (int shift : {0, 8, 16}) {
        const double v = a * ((top >> shift) & 0xFF) + (1.0 - a) * ((below >> shift) & 0xFF);
        out |= static_cast<ImU32>(std::lround(v)) << shift;
    }
    return out;
}

ImU32 u32(const ImVec4& c) { return ImGui::ColorConvertFloat4ToU32(c); }

TEST(Theme, TheScrollBarAndTheFocusOutlineStandOutFromThePage) {
    ImGuiStyle style;
    apply_theme(style, CORNER_RADIUS);
    const ImU32 page = u32(style.Colors[ImGuiCol_WindowBg]);
    // The page scrolls behind a transparent track: the grab is measured against the page itself.
    EXPECT_EQ(style.Colors[ImGuiCol_ScrollbarBg].w, 0.0f);
    for (const ImGuiCol grab : {ImGuiCol_ScrollbarGrab, ImGuiCol_ScrollbarGrabHovered, ImGuiCol_ScrollbarGrabActive}) {
        EXPECT_GE(contrast(u32(style.Colors[grab]), page), 3.0) << ImGui::GetStyleColorName(grab);
    }
    EXPECT_EQ(u32(style.Colors[ImGuiCol_NavHighlight]), COLOR_ACCENT);
    EXPECT_GE(contrast(COLOR_ACCENT, page), 3.0);
}

TEST(Theme, ContrastFollowsTheFormula) {
    // Known pairs: black on white is 21 : 1, a colour against itself 1 : 1, #767676 on white 4.54 : 1.
    EXPECT_NEAR(contrast(IM_COL32(0, 0, 0, 255), IM_COL32(255, 255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(contrast(COLOR_ACCENT, COLOR_ACCENT), 1.0, 1e-9);
    EXPECT_NEAR(contrast(IM_COL32(118, 118, 118, 255), IM_COL32(255, 255, 255, 255)), 4.54, 0.01);
}

// Fill and text of a button drawn alone in a plain window, enabled or not, as seen on the page.
struct ButtonColours {
    ImU32 fill;
    ImU32 text;
};

ButtonColours drawn_button(UiDriver& ui, ButtonKind kind, bool enabled) {
    ui.frame_with([&] { button("Press me", kind, ImVec2(0, 0), enabled); });
    const ShownItem* item = ui.item("Press me");
    EXPECT_NE(item, nullptr);
    if (!item) return {};
    const std::vector<ImU32> colours = ui.colours_drawn(*item);
    EXPECT_GE(colours.size(), 3u);  // fill, outline, text
    if (colours.size() < 3) return {};
    const ImU32 fill = over(colours[0], COLOR_WINDOW_FILL);
    return {fill, over(colours.back(), fill)};
}

TEST(Theme, DisabledButtonsAreDimmedInFillAndText) {
    for (const ButtonKind kind : {ButtonKind::Plain, ButtonKind::Strong, ButtonKind::Accent}) {
        SCOPED_TRACE(static_cast<int>(kind));
        UiDriver ui;
        const ButtonColours on = drawn_button(ui, kind, true);
        const ButtonColours off = drawn_button(ui, kind, false);
        // Less than half the contrast the enabled one has, counted from "no contrast" (1 : 1).
        const double page_on = contrast(on.text, COLOR_WINDOW_FILL) - 1.0;
        const double page_off = contrast(off.text, COLOR_WINDOW_FILL) - 1.0;
        EXPECT_LT(page_off, page_on / 2.0);
        EXPECT_LT(contrast(off.fill, COLOR_WINDOW_FILL) - 1.0, (contrast(on.fill, COLOR_WINDOW_FILL) - 1.0) / 2.0);
        EXPECT_LT(contrast(off.text, off.fill), contrast(on.text, on.fill));
    }
}

constexpr std::string_view PATHS_DETECTED = "Reloaded-II / game paths (auto-detected)";
constexpr std::string_view PATHS = "Reloaded-II / game paths";

TEST_F(UiTest, ThePathsHeadingDropsAutoDetectedOnceAPathIsTypedAndStaysOpen) {
    ui.state.paths.reloaded_path = "C:/R2/Reloaded-II.exe";
    ui.frame();
    ASSERT_NE(ui.item(PATHS_DETECTED), nullptr);
    ui.click(PATHS_DETECTED);
    ui.frame();
    ui.click("##path", 0);
    ui.type("x");
    ui.frame();
    EXPECT_EQ(ui.item(PATHS_DETECTED), nullptr);
    ASSERT_NE(ui.item(PATHS), nullptr);
    EXPECT_TRUE(ui.item(PATHS)->flags & ImGuiItemStatusFlags_Opened);
    EXPECT_NE(ui.item("Browse"), nullptr);
}

TEST_F(UiTest, ACutPathShowsWholeInATooltip) {
    const std::string long_path =
        "C:/Program Files (x86)/Steam/steamapps/common/Granblue Fantasy Relink/granblue_fantasy_relink.exe";
    ui.state.paths.game_path = "C:/g.exe";
    ui.frame();
    ui.click(PATHS_DETECTED);
    ui.frame();
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "whole");
        ui.state.paths.game_path = cut ? long_path : "C:/g.exe";
        ui.rest();
        ui.hover("##path", 1);
        ui.frame();
        const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
        EXPECT_EQ(tip != nullptr && tip->Active, cut);
    }
}

TEST_F(UiTest, TheSubtitleFitsTheMode) {
    ui.frame();
    EXPECT_NE(ui.text("Choose exactly which sigil(s) Transmarvel gives."), nullptr);
    EXPECT_EQ(ui.text("Choose the sigils Transmarvel may roll, and their 2nd traits."), nullptr);
    ui.state.selection.gacha_mode = true;
    ui.frame();
    EXPECT_EQ(ui.text("Choose exactly which sigil(s) Transmarvel gives."), nullptr);
    EXPECT_NE(ui.text("Choose the sigils Transmarvel may roll, and their 2nd traits."), nullptr);
}

}  // namespace
}  // namespace vantrell::ui::testing
