#pragma once
// What the drawing code needs besides the application state: the fonts of each text role, the
// display scale, the combos' per-identifier memory and the file dialog. One per
// ImGui context, reached through io.UserData.

#include "loader/mod_paths.h"
#include "platform/dialogs.h"

#include <imgui.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantrell::ui {

struct FontSet {
    ImFont* body = nullptr;     // 14.5, also buttons and text fields
    ImFont* strong = nullptr;   // 14.5 bold
    ImFont* heading = nullptr;  // 21
    ImFont* section = nullptr;  // 15.5 bold
    ImFont* summary = nullptr;  // 15 bold
    ImFont* note = nullptr;     // 12.5
    ImFont* mono = nullptr;     // 13, monospace
};

// Bakes the fonts into an atlas at the display scale (pixels per point) and returns them; body
// becomes the atlas' first font, hence ImGui's default.
FontSet add_fonts(ImFontAtlas& atlas, float scale);

// An atlas built from the prebuilt fonts uses their pixels, which it must not free
// (prebuilt_fonts.h): deleted through this.
struct AtlasDeleter {
    void operator()(ImFontAtlas* atlas) const;
};
using AtlasPtr = std::unique_ptr<ImFontAtlas, AtlasDeleter>;

// Fonts baked into an atlas of their own, pixels ready for the texture. Needs no ImGui context,
// and none may be current while it runs on another thread (ImGui counts its allocations in the
// current context): the window bakes them on a worker while it opens, then creates its context
// with this atlas, which must outlive the context.
struct BakedFonts {
    AtlasPtr atlas;
    FontSet fonts;
    float scale = 1.0f;
};

BakedFonts bake_fonts(float scale);

struct UiResources {
    float scale = 1.0f;
    FontSet fonts;
    // The file dialog of "Browse", owned by the window once it exists, opening in the folder given.
    std::function<platform::FileDialogResult(std::string_view folder)> open_file_dialog = [](std::string_view folder) {
        return platform::open_file_dialog(platform::OwnerWindow{}, folder);
    };
    // A "Browse" click: the path its dialog fills, once the frame has ended.
    std::string ModPaths::*browse_target = nullptr;
    // The path as it was when its field took the cursor.
    std::string path_on_entry;
    // Heights of the last frame's column and of the apply buttons and status line below it.
    float column_height = 0.0f;
    float footer_height = 0.0f;
    // The combos' filter texts, by query identifier, for as long as the window is open.
    std::unordered_map<ImGuiID, std::string> text_memory;
    // The combos' focus requests, by focus identifier.
    ImGuiStorage flag_memory;
    // Where each open combo popup stays, by combo identifier: chosen once the popup has been
    // measured after opening.
    struct PopupPlace {
        int opened_frame = 0;
        std::optional<ImVec2> position;
        ImVec2 anchor;  // where its button was when last drawn
    };
    std::unordered_map<ImGuiID, PopupPlace> popup_places;
    // The items Tab moves between, in drawing order, of the last frame and of this one.
    struct FocusStop {
        ImGuiID id = 0;
        bool in_popup = false;
        ImGuiID root = 0;  // the root window holding it
    };
    std::vector<FocusStop> focus_stops;
    std::vector<FocusStop> focus_stops_drawing;
    // The item that takes the keyboard focus when it is next drawn, and for how many more frames
    // it is waited for.
    ImGuiID focus_request = 0;
    int focus_request_frames = 0;
    // A popup or dialog was open when the last frame ended: an Escape is its own.
    bool popup_was_open = false;
    // This frame's Escape closes an editor of the page: no popup had it and no field is typed in.
    bool page_escape = false;
    // The pick added last, whose editor is brought into view and its sigil list opened.
    struct PickReveal {
        std::size_t position = 0;
        int frames_left = 0;
        bool list_opened = false;
    };
    std::optional<PickReveal> pick_reveal;
    // After "Remove" or "Undo" pressed from the keyboard, the focus goes to the Remove button of
    // the card now at this position (the last card when it is past the end), once the action has
    // been taken in: the player stays where they were.
    struct RemoveFocus {
        std::size_t position = 0;
        int frame = 0;  // the frame it was asked in: the picks change only after it
    };
    std::optional<RemoveFocus> remove_focus;
};

// Theme (scaled) and fonts for the current context; the resources must outlive the context.
// The fonts must already be in io.Fonts (add_fonts).
void install_ui(UiResources& resources, const FontSet& fonts, float scale);

// The window moved to a monitor of another scale: the current context takes the fonts baked for it
// (in `atlas`, which must outlive the context or the next change) and the theme scaled anew, and
// what the page remembered in pixels is measured again on the next frame. Between frames only;
// the renderer's font texture is the caller's to make again.
void change_scale(UiResources& resources, ImFontAtlas& atlas, const FontSet& fonts, float scale);

// The resources of the current context.
UiResources& resources();

// Points to pixels.
inline float px(float points) { return points * resources().scale; }

}  // namespace vantrell::ui
