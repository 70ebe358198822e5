#pragma once
// Drives the real window code without a window or OpenGL: an ImGui context of its own, frames
// of the page over an AppState the test builds, and a record of what each frame showed.

#include "app/state.h"
#include "fixtures/temp_dir.h"
#include "ui/test_engine_hooks.h"
#include "ui/ui_resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell::ui::testing {

// The labels of the buttons that open the unique, character and Transmarvel sigils' lists.
inline constexpr const char* ADD_UNIQUE = "  +  Add unique sigils  ";
inline constexpr const char* ADD_CHARACTER = "  +  Add character sigils  ";
inline constexpr const char* ADD_TRANSMARVEL = "  +  Add Transmarvel sigils  ";

struct ShownItem {
    ImGuiID id = 0;
    std::string label;
    ImRect rect;
    ImGuiItemStatusFlags flags = 0;
    bool disabled = false;
    bool in_popup = false;
    const ImDrawList* draw_list = nullptr;  // of the window holding the item

    bool checked() const { return (flags & ImGuiItemStatusFlags_Checked) != 0; }
};

struct ShownText {
    std::string text;
    ImRect rect;
    ImU32 colour = 0;
    const ImFont* font = nullptr;
};

struct ShownCard {
    ImRect rect;
    ImU32 fill = 0;
};

struct ShownOutline {
    ImRect rect;
    ImGuiID id = 0;
};

// An AppState with default selection and no picks' side effects outside a temporary folder.
AppState test_state(const std::filesystem::path& mod_folder);

class UiDriver : public ItemObserver {
public:
    // A display in pixels, and its pixels per point.
    explicit UiDriver(ImVec2 display = ImVec2(660, 2400), float scale = 1.0f);
    ~UiDriver() override;
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    AppState state;
    // What the next Browse click returns.
    platform::FileDialogResult dialog_result;
    int dialog_calls = 0;
    std::string dialog_folder;  // the folder the last dialog opened in
    int textures_registered = 0;
    // The clipboard ImGui reads and writes in this driver, never the machine's: none holds no text.
    std::optional<std::string> clipboard;

    // One frame of the real frame cycle: finished jobs taken back, the logo, the page, then what
    // the frame asked for. Returns the action carried out (or the job started).
    UiAction frame();
    // Frames whose drawing changed the state's selection before their action ran: a widget that
    // wrote it instead of asking.
    int selection_written_by_drawing = 0;
    // Waits until no job waits or runs, then draws a frame.
    UiAction finish_jobs();
    // The window moved to a monitor of this scale (pixels per point); takes effect next frame.
    void rescale(float scale);
    // One frame drawing only `draw` inside a plain window, for widgets tested on their own.
    void frame_with(const std::function<void()>& draw);

    // Hover, press and release on an item of the last frame; the last action of those frames.
    UiAction click(std::string_view label, int nth = 0);
    // The same for the item of that label inside an open popup or dialog.
    UiAction click_in_popup(std::string_view label);
    UiAction click_at(ImVec2 point);
    // A click that opens something (a popup shows after a measuring frame), then one more frame.
    UiAction open(std::string_view label, int nth = 0);
    // Types text into the focused field, then draws a frame.
    UiAction type(std::string_view text);
    // The mouse over an item (two frames, so that what ImGui draws itself settles too), pressed
    // and held on it, or released away from everything.
    void hover(std::string_view label, int nth = 0);
    void press(std::string_view label, int nth = 0);
    void rest();
    // Mouse-wheel turns at a point, one frame each (negative scrolls down).
    void wheel(ImVec2 point, float turns, int frames);
    // One press and release of a key (io.KeyMap index), a frame each; with Shift held if asked.
    // The last action of those frames.
    UiAction key(int index, bool shift = false);

    // The colours the last frame drew on an item, in drawing order, each once: for a widget its
    // fill, outline, then the colours of its marks and text.
    std::vector<ImU32> colours_drawn(const ShownItem& item) const;

    const ShownItem* item(std::string_view label, int nth = 0) const;
    const ShownItem* popup_item(std::string_view label) const;
    std::vector<const ShownItem*> items(std::string_view label) const;
    const std::vector<ShownItem>& all_items() const { return items_; }
    const std::vector<ShownText>& texts() const { return texts_; }
    const ShownText* text(std::string_view exact) const;
    const ShownText* text_starting(std::string_view prefix) const;
    // Position of a text in drawing order, or -1.
    int text_order(std::string_view exact) const;
    const std::vector<ShownCard>& cards() const { return cards_; }
    // The keyboard focus outlines the last frame drew.
    const std::vector<ShownOutline>& outlines() const { return outlines_; }
    // The item that has the keyboard focus, shown with its outline, or none.
    const ShownItem* focused() const;
    // Whether ImGui outlines a whole child window as focused (as after Escape left one).
    bool child_window_outlined() const;
    // The part of the page in view where the column scrolls: the column's own region when it
    // scrolls apart from the apply buttons, else the display.
    ImRect column_in_view() const;
    bool popup_open() const;

    void item_added(ImGuiContext& ctx, const ImRect& bb, ImGuiID id) override;
    void item_info(ImGuiContext& ctx, ImGuiID id, const char* label, ImGuiItemStatusFlags flags) override;
    void text_shown(ImGuiContext& ctx, const ImRect& rect, std::string_view text, ImU32 colour,
                    const ImFont* font) override;
    void card_shown(ImGuiContext& ctx, const ImRect& rect, ImU32 fill) override;
    void outline_shown(ImGuiContext& ctx, const ImRect& rect, ImGuiID id) override;

private:
    UiAction run(const std::function<UiAction()>& body);
    UiAction next_frame();

    ImGuiContext* context_ = nullptr;
    UiResources resources_;
    ImVec2 display_;
    std::function<void()> draw_;
    std::vector<ShownItem> items_;
    std::vector<ShownText> texts_;
    std::vector<ShownCard> cards_;
    std::vector<ShownOutline> outlines_;
};

inline constexpr int KEY_BACKSPACE = 1;  // the driver's io.KeyMap index of Backspace
inline constexpr int KEY_ENTER = 2;      // the driver's io.KeyMap index of Enter
inline constexpr int KEY_ESCAPE = 3;     // the driver's io.KeyMap index of Escape
inline constexpr int KEY_TAB = 4;        // the driver's io.KeyMap index of Tab
inline constexpr int KEY_SPACE = 5;      // the driver's io.KeyMap index of Space
inline constexpr int KEY_DOWN = 6;       // the driver's io.KeyMap index of the down arrow

// Parameterised cases print as their name.
template <typename Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A driver over a state whose saves go to a temporary folder.
class UiTest : public ::testing::Test {
protected:
    UiTest() { ui.state = test_state(dir.path()); }
    // Widgets ask for a change of the selection; drawing never writes it.
    void TearDown() override { EXPECT_EQ(ui.selection_written_by_drawing, 0); }

    bool settings_saved() const { return std::filesystem::exists(dir.path() / "picker_settings.json"); }

    test::TempDir dir;
    UiDriver ui;
};

// Picks of these catalogue entries, closed.
std::vector<Pick> closed_picks(std::initializer_list<std::size_t> indices);

// Labels of the items shown inside a popup, without the filter field and the All/None buttons.
std::vector<std::string> popup_choices(const UiDriver& ui);

}  // namespace vantrell::ui::testing
