#include "ui/ui_resources.h"

#include "ui/embedded_fonts.h"
#include "ui/theme.h"

namespace vantrell::ui {
namespace {

// Latin with its extensions, Greek, Cyrillic and general punctuation (the filter hint ends
// in U+2026): enough for every text of the window and for most folder names.
const ImWchar WIDE_RANGES[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F, 0x20A0, 0x20BF, 0};
// Notes and the monospace lines show the program's sentences, which may carry a path or a mod's id:
// Latin-1 and punctuation.
const ImWchar NARROW_RANGES[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0};
// The heading, the section titles and the pick summaries show only the program's own texts and
// the sigil and trait names of the catalogue: ASCII, the dash and the ellipsis. Every glyph less
// is less atlas to make and send before the first frame.
const ImWchar PROGRAM_TEXT_RANGES[] = {0x0020, 0x007E, 0x2014, 0x2014, 0x2026, 0x2026, 0};

ImFont* add_font(ImFontAtlas& atlas, const unsigned char* data, std::size_t size, float pixels, const ImWchar* ranges) {
    ImFontConfig config;
    // The bytes are static. An atlas copies data it does not own, a few megabytes for all the
    // fonts: it is handed them as its own, then told they are not its to free.
    config.FontDataOwnedByAtlas = true;
    config.OversampleH = 2;
    config.OversampleV = 1;
    // ImGui only reads the data, but its interface takes a mutable pointer.
    ImFont* font =
        atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(data), static_cast<int>(size), pixels, &config, ranges);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    return font;
}

}  // namespace

FontSet add_fonts(ImFontAtlas& atlas, float scale) {
    using namespace embedded;
    FontSet f;
    f.body = add_font(atlas, DEJAVU_SANS, DEJAVU_SANS_SIZE, BODY_SIZE * scale, WIDE_RANGES);
    f.strong = add_font(atlas, DEJAVU_SANS_BOLD, DEJAVU_SANS_BOLD_SIZE, BODY_SIZE * scale, WIDE_RANGES);
    f.heading = add_font(atlas, DEJAVU_SANS, DEJAVU_SANS_SIZE, HEADING_SIZE * scale, PROGRAM_TEXT_RANGES);
    f.section =
        add_font(atlas, DEJAVU_SANS_BOLD, DEJAVU_SANS_BOLD_SIZE, SECTION_TITLE_SIZE * scale, PROGRAM_TEXT_RANGES);
    f.summary = add_font(atlas, DEJAVU_SANS_BOLD, DEJAVU_SANS_BOLD_SIZE, SUMMARY_SIZE * scale, PROGRAM_TEXT_RANGES);
    f.note = add_font(atlas, DEJAVU_SANS, DEJAVU_SANS_SIZE, NOTE_SIZE * scale, NARROW_RANGES);
    f.mono = add_font(atlas, DEJAVU_SANS_MONO, DEJAVU_SANS_MONO_SIZE, MONO_SIZE * scale, NARROW_RANGES);
    return f;
}

BakedFonts bake_fonts(float scale) {
    BakedFonts baked{AtlasPtr(new ImFontAtlas), {}, scale};
    // The texture only as tall as the glyphs need: about a third less to convert and send.
    baked.atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    baked.fonts = add_fonts(*baked.atlas, scale);
    // The pixels in the form the OpenGL backend uploads, so that it finds them made.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    baked.atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
    return baked;
}

void install_ui(UiResources& res, const FontSet& fonts, float scale) {
    res.scale = scale;
    res.fonts = fonts;
    ImGuiIO& io = ImGui::GetIO();
    io.UserData = &res;
    io.FontDefault = fonts.body;
    io.IniFilename = nullptr;  // nothing of the window is kept between runs
    io.LogFilename = nullptr;
    // Space, Enter, the arrows and Escape work on the focused item (Tab is keyboard_focus.h's).
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    // apply_theme starts from the toolkit's own sizes, so a second install does not scale the first's.
    ImGuiStyle& style = ImGui::GetStyle();
    apply_theme(style, CORNER_RADIUS);
    style.ScaleAllSizes(scale);
}

void change_scale(UiResources& res, ImFontAtlas& atlas, const FontSet& fonts, float scale) {
    ImGui::GetIO().Fonts = &atlas;
    install_ui(res, fonts, scale);
    res.column_height = 0.0f;
    res.footer_height = 0.0f;
    res.popup_places.clear();
}

UiResources& resources() {
    auto* res = static_cast<UiResources*>(ImGui::GetIO().UserData);
    IM_ASSERT(res && "install_ui was not called for this context");
    return *res;
}

}  // namespace vantrell::ui
