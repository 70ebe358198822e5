/*
 * Runs the page in an ImGui context of its own, turns simulated input into frames and keeps a
 * record of what the last frame showed. The input helpers set fields of ImGui's IO and draw
 * through next_frame(), which picks the full page or the test's own draw function. Both ways pass
 * through run(), which empties the records before the frame; the observer callbacks then refill
 * them while it draws. Lookups point into those records, so a returned pointer is good only until
 * the next frame.
 */
#include "ui/ui_driver.h"

#include "ui/frame_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include <imgui_internal.h>

namespace vantrell::ui::testing {
namespace {

// Fonts take a while to bake: one atlas for every context of the test program.
struct SharedFonts {
    // The fonts in the set point into this atlas, so the two live and die together.
    ImFontAtlas atlas;
    FontSet fonts;
    explicit SharedFonts(float scale) {
        fonts = add_fonts(atlas, scale);
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // The pixels are not used: the call bakes the atlas, which ImGui needs before NewFrame
        // when no renderer does it.
        atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    }
};

// One entry per scale, baked at the first request and kept to the end of the program, because
// contexts only borrow the atlas.
SharedFonts& shared_fonts(float scale) {
    static std::map<float, std::unique_ptr<SharedFonts>> by_scale;
    std::unique_ptr<SharedFonts>& fonts = by_scale[scale];
    if (!fonts) fonts = std::make_unique<SharedFonts>(scale);
    return *fonts;
}

constexpr std::uintptr_t FAKE_TEXTURE = 0x4242;

}  // namespace

// Keeps the order and any duplicates: {22, 30} gives Pick{22, 0, false}, then Pick{30, 0, false}.
std::vector<Pick> closed_picks(std::initializer_list<std::size_t> indices) {
    std::vector<Pick> picks;
    for (std::size_t index : indices) picks.push_back(Pick{index, 0, false});
    return picks;
}

std::vector<std::string> popup_choices(const UiDriver& ui) {
    std::vector<std::string> labels;
    for (const ShownItem& item : ui.all_items()) {
        // Matching is by label alone, so a real choice called "All" or "None" would be left out
        // too.
        if (item.in_popup && item.label != "##filter" && item.label != "All" && item.label != "None" &&
            item.label != "##list") {
            labels.push_back(item.label);
        }
    }
    return labels;
}

AppState test_state(const std::filesystem::path& mod_folder) {
    AppState state;
    state.paths.mod_folder = mod_folder;
    state.requirements.required_mods = {{std::string(LOADER_MOD_ID), false}};
    return state;
}

UiDriver::UiDriver(ImVec2 display, float scale) : display_(display) {
    SharedFonts& shared = shared_fonts(scale);
    // With an atlas passed in, the context does not own it. CreateContext leaves an earlier
    // context current, so a second driver needs the explicit switch before install_ui and GetIO.
    context_ = ImGui::CreateContext(&shared.atlas);
    ImGui::SetCurrentContext(context_);
    install_ui(resources_, shared.fonts, scale);
    // This lambda, the clipboard's user data and the observer all hold the driver's address, so it
    // must stay where it was built.
    resources_.open_file_dialog = [this](std::string_view folder) {
        ++dialog_calls;
        dialog_folder = std::string(folder);
        return dialog_result;
    };
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = display_;
    // Time moves only with frames. Two click_at calls in a row press three frames apart, 50 ms,
    // which ImGui takes for a double click when the point is the same.
    io.DeltaTime = 1.0f / 60.0f;
    // These are the driver's own indices into io.KeysDown and must match the KEY_ constants in the
    // header: key(KEY_ESCAPE) sets KeysDown[3].
    io.KeyMap[ImGuiKey_Backspace] = 1;
    io.KeyMap[ImGuiKey_Enter] = 2;
    io.KeyMap[ImGuiKey_Escape] = 3;
    io.KeyMap[ImGuiKey_Tab] = 4;
    io.KeyMap[ImGuiKey_Space] = 5;
    io.KeyMap[ImGuiKey_DownArrow] = 6;
    io.ClipboardUserData = this;
    io.SetClipboardTextFn = [](void* driver, const char* text) { static_cast<UiDriver*>(driver)->clipboard = text; };
    io.GetClipboardTextFn = [](void* driver) -> const char* {
        const std::optional<std::string>& held = static_cast<UiDriver*>(driver)->clipboard;
        // Null tells ImGui there is no text to paste; otherwise the pointer lasts until the
        // clipboard is next changed.
        return held ? held->c_str() : nullptr;
    };
    set_item_observer(context_, this);
}

UiDriver::~UiDriver() {
    // The observer is registered by context, so it has to go while the context still exists.
    set_item_observer(context_, nullptr);
    ImGui::DestroyContext(context_);
}

UiAction UiDriver::run(const std::function<UiAction()>& body) {
    // Another driver may have made its own context current since the last call.
    ImGui::SetCurrentContext(context_);
    items_.clear();
    texts_.clear();
    cards_.clear();
    outlines_.clear();
    ImGui::NewFrame();
    const UiAction action = body();
    // Render completes the draw lists that colours_drawn() reads after the frame.
    ImGui::Render();
    return action;
}

UiAction UiDriver::frame() {
    // Results are collected before drawing, so this frame already shows them.
    collect_finished_work(state);
    const UiAction recorded = run([this] {
        return update(state, [this](const std::uint8_t*, int, int) {
            ++textures_registered;
            return FAKE_TEXTURE;
        });
    });
    // Runs after Render, outside the ImGui frame; callers get its result, not the action the
    // drawing recorded.
    return after_frame(state, resources_, recorded);
}

// Call it between frames: ImGui locks the atlas while one is being drawn.
void UiDriver::rescale(float scale) {
    ImGui::SetCurrentContext(context_);
    SharedFonts& shared = shared_fonts(scale);
    change_scale(resources_, shared.atlas, shared.fonts, scale);
}

UiAction UiDriver::finish_jobs() {
    state.jobs->settle(state);
    // Draws the page even after frame_with(), unlike next_frame().
    return frame();
}

void UiDriver::frame_with(const std::function<void()>& draw) {
    // Kept so that later input redraws the same widget; whatever it captures by reference must
    // live that long. next_frame() passes draw_ itself, a self-assignment std::function allows.
    draw_ = draw;
    run([this] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(display_);
        ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoDecoration);
        draw_();
        ImGui::End();
        return UiAction{};
    });
}

namespace {
// A later frame without an action does not hide an earlier one: ChangeSelection, then None, gives
// ChangeSelection.
UiAction later(UiAction a, UiAction b) { return b.kind != UiAction::Kind::None ? b : a; }
}  // namespace

UiAction UiDriver::next_frame() {
    if (!draw_) return frame();
    frame_with(draw_);
    return UiAction{};
}

// ImGui compares the button between frames, so hover, press and release need one each; a press and
// release set before the same frame would go unseen. A button normally acts on the release, the
// third frame.
UiAction UiDriver::click_at(ImVec2 point) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    auto step = [this] { return next_frame(); };
    io.MousePos = point;
    io.MouseDown[0] = false;
    UiAction action = step();
    io.MouseDown[0] = true;
    action = later(action, step());
    io.MouseDown[0] = false;
    action = later(action, step());
    return action;
}

UiAction UiDriver::click(std::string_view label, int nth) {
    const ShownItem* target = item(label, nth);
    if (!target) {
        ADD_FAILURE_AT(__FILE__, __LINE__);
        return {};
    }
    // The centre is passed by value, since the first frame of the click clears the record that
    // target points into.
    return click_at(target->rect.GetCenter());
}

UiAction UiDriver::click_in_popup(std::string_view label) {
    const ShownItem* target = popup_item(label);
    if (!target) {
        ADD_FAILURE() << "no item " << label << " in a popup";
        return {};
    }
    return click_at(target->rect.GetCenter());
}

UiAction UiDriver::open(std::string_view label, int nth) {
    UiAction action = click(label, nth);
    if (draw_) {
        frame_with(draw_);
    } else {
        action = later(action, frame());
    }
    return action;
}

UiAction UiDriver::type(std::string_view text) {
    // The copy adds the terminating null that a string_view need not have.
    const std::string chars(text);
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().AddInputCharactersUTF8(chars.c_str());
    return next_frame();
}

void UiDriver::hover(std::string_view label, int nth) {
    const ShownItem* target = item(label, nth);
    if (!target) {
        ADD_FAILURE() << "no item " << label;
        return;
    }
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().MousePos = target->rect.GetCenter();
    ImGui::GetIO().MouseDown[0] = false;
    next_frame();
    next_frame();
}

// Leaves the button down; rest(), or the first step of the next hover or click, releases it.
void UiDriver::press(std::string_view label, int nth) {
    hover(label, nth);
    ImGui::GetIO().MouseDown[0] = true;
    next_frame();
    next_frame();
}

void UiDriver::rest() {
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().MouseDown[0] = false;
    ImGui::GetIO().MousePos = ImVec2(1, 1);  // the page's top-left corner holds nothing
    next_frame();
    next_frame();
}

void UiDriver::wheel(ImVec2 point, float turns, int frames) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = point;
    for (int i = 0; i < frames; ++i) {
        // ImGui zeroes the wheel at the end of a frame, so it is set again for each one.
        io.MouseWheel = turns;
        next_frame();
    }
    io.MouseWheel = 0.0f;
    next_frame();
}

UiAction UiDriver::key(int index, bool shift) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = shift;
    io.KeysDown[index] = true;
    UiAction action = next_frame();
    io.KeysDown[index] = false;
    // The release needs its own frame, or a second press of the same key would look like one long
    // hold. Shift stays down through both.
    action = later(action, next_frame());
    io.KeyShift = false;
    return action;
}

// Takes an item of the last frame only, because ImGui refills the draw lists each frame.
std::vector<ImU32> UiDriver::colours_drawn(const ShownItem& shown) const {
    std::vector<ImU32> colours;
    if (!shown.draw_list) return colours;
    const ImDrawList& list = *shown.draw_list;
    // Corners on the item, of triangles whose middle lies on it, in drawing order: its own shapes
    // and glyphs, neither a card's fill below it nor the edge of a neighbour that touches it.
    // Transparent anti-aliasing fringes do not count.
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        for (unsigned e = 0; e + 2 < cmd.ElemCount; e += 3) {
            const ImDrawVert* corner[3];
            ImVec2 middle(0.0f, 0.0f);
            for (unsigned k = 0; k < 3; ++k) {
                // An index is relative to its command's VtxOffset: with IdxOffset 12, e 3 and k 1,
                // entry 16 of the index buffer is read and VtxOffset added to it.
                corner[k] = &list.VtxBuffer[static_cast<int>(cmd.VtxOffset +
                                                             list.IdxBuffer[static_cast<int>(cmd.IdxOffset + e + k)])];
                middle.x += corner[k]->pos.x / 3.0f;
                middle.y += corner[k]->pos.y / 3.0f;
            }
            if (!shown.rect.Contains(middle)) continue;
            for (const ImDrawVert* v : corner) {
                if ((v->col & IM_COL32_A_MASK) == 0 || !shown.rect.Contains(v->pos)) continue;
                // The linear search keeps the order of first drawing, which a sorted set would
                // lose.
                if (std::find(colours.begin(), colours.end(), v->col) == colours.end()) colours.push_back(v->col);
            }
        }
    }
    return colours;
}

const ShownItem* UiDriver::item(std::string_view label, int nth) const {
    for (const ShownItem& i : items_) {
        // nth drops only on a matching label: with nth 1 the first match lowers it to 0 and the
        // second is returned.
        if (i.label == label && nth-- == 0) return &i;
    }
    return nullptr;
}

const ShownItem* UiDriver::popup_item(std::string_view label) const {
    for (const ShownItem& i : items_) {
        if (i.in_popup && i.label == label) return &i;
    }
    return nullptr;
}

std::vector<const ShownItem*> UiDriver::items(std::string_view label) const {
    std::vector<const ShownItem*> found;
    for (const ShownItem& i : items_) {
        if (i.label == label) found.push_back(&i);
    }
    return found;
}

const ShownText* UiDriver::text(std::string_view exact) const {
    for (const ShownText& t : texts_) {
        if (t.text == exact) return &t;
    }
    return nullptr;
}

const ShownText* UiDriver::text_starting(std::string_view prefix) const {
    for (const ShownText& t : texts_) {
        if (t.text.starts_with(prefix)) return &t;
    }
    return nullptr;
}

int UiDriver::text_order(std::string_view exact) const {
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        if (texts_[i].text == exact) return static_cast<int>(i);
    }
    return -1;
}

// The stack gains a popup at OpenPopup, so this can be true before any of its items are recorded.
bool UiDriver::popup_open() const { return !context_->OpenPopupStack.empty(); }

const ShownItem* UiDriver::focused() const {
    // ImGui hides the focus outline while the mouse is in use, though NavId may still be set; that
    // counts as no focus.
    if (context_->NavDisableHighlight || context_->NavId == 0) return nullptr;
    for (const ShownItem& i : items_) {
        if (i.id == context_->NavId) return &i;
    }
    return nullptr;
}

ImRect UiDriver::column_in_view() const {
    for (const ImGuiWindow* window : context_->Windows) {
        // ImGui keeps windows that are no longer drawn, hence Active. A child window's name also
        // carries its parent's name and an id, hence the search for a part.
        if (window->Active && std::string_view(window->Name).find("##column") != std::string_view::npos) {
            return window->InnerRect;
        }
    }
    return ImRect(ImVec2(0, 0), display_);
}

bool UiDriver::child_window_outlined() const {
    if (context_->NavDisableHighlight) return false;
    for (const ImGuiWindow* window : context_->Windows) {
        // EndChild outlines a child window that has the navigation, unless it is flattened.
        if ((window->Flags & ImGuiWindowFlags_ChildWindow) && !(window->Flags & ImGuiWindowFlags_NavFlattened) &&
            window->ChildId == context_->NavId && window->Active) {
            return true;
        }
    }
    return false;
}

// Items are recorded in item_info, which also brings the label and flags.
void UiDriver::item_added(ImGuiContext&, const ImRect&, ImGuiID) {}

void UiDriver::item_info(ImGuiContext& ctx, ImGuiID id, const char* label, ImGuiItemStatusFlags flags) {
    ShownItem shown;
    shown.id = id;
    shown.label = label ? label : "";
    shown.rect = ctx.LastItemData.Rect;
    shown.flags = flags;
    shown.disabled = (ctx.LastItemData.InFlags & ImGuiItemFlags_Disabled) != 0;
    // The root window is checked so that items in a scrolling child of a popup count as inside it.
    shown.in_popup = ctx.CurrentWindow && (ctx.CurrentWindow->RootWindow->Flags & ImGuiWindowFlags_Popup) != 0;
    shown.draw_list = ctx.CurrentWindow ? ctx.CurrentWindow->DrawList : nullptr;
    items_.push_back(std::move(shown));
}

void UiDriver::text_shown(ImGuiContext&, const ImRect& rect, std::string_view text, ImU32 colour, const ImFont* font) {
    // The text is copied, as the view need not outlive the call.
    texts_.push_back({std::string(text), rect, colour, font});
}

void UiDriver::card_shown(ImGuiContext&, const ImRect& rect, ImU32 fill) { cards_.push_back({rect, fill}); }

void UiDriver::outline_shown(ImGuiContext&, const ImRect& rect, ImGuiID id) { outlines_.push_back({rect, id}); }

}  // namespace vantrell::ui::testing
