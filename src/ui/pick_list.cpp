#include "ui/pick_list.h"

#include "app/apply.h"
#include "app/words.h"
#include "ui/combo.h"
#include "ui/keyboard_focus.h"
#include "ui/theme.h"
#include "ui/ui_resources.h"
#include "ui/widgets.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vantrell::ui {
namespace {

struct AddButton {
    std::string_view text;
    SigilGroup group;
};

constexpr std::array<AddButton, 3> ADD_BUTTONS{{
    {"  +  Add unique sigils  ", SigilGroup::Unique},
    {"  +  Add character sigils  ", SigilGroup::Character},
    {"  +  Add Transmarvel sigils  ", SigilGroup::Transmarvel},
}};

// Frames in which a new pick's editor is scrolled into view: the column may become a scrolling
// one on the frame after the pick was added.
constexpr int REVEAL_FRAMES = 4;
// Room kept below a new pick's sigil button for its list, which opens there.
constexpr float SIGIL_LIST_ROOM = 330.0f;

// Closes the editor: its changes are live already, so it saves nothing of its own.
constexpr std::string_view DONE_LABEL = "Done";

constexpr std::string_view NOT_VANILLA_NOTE =
    "Not a vanilla Transmarvel roll - this sigil is added to the Transmarvel pool.";
constexpr std::string_view ONE_OF_A_KIND_NOTE =
    "One of a kind: if you already own it, this roll gives nothing and the Transmarvel is wasted.";
constexpr std::string_view LEVEL_20_NOTE =
    "You can't upgrade using azurite while this is on, and Sigil Synthesis can't grand succeed (results stay at the "
    "default level).";

// "Remove", which the second click of a double click does not press: after the first removed a
// pick, the next card's button may have moved under the pointer.
bool remove_button(std::size_t position) {
    const bool pressed = button("Remove", ButtonKind::Plain);
    const ImGuiIO& io = ImGui::GetIO();
    const bool removes =
        pressed && !(ImGui::IsMouseReleased(ImGuiMouseButton_Left) && io.MouseClickedLastCount[0] >= 2);
    if (removes && keyboard_focus_shown()) keep_focus_at_pick(position);
    return removes;
}

// The focus asked for after a removal or an undo, on the card now at that position.
void focus_kept_remove(std::size_t count) {
    std::optional<UiResources::RemoveFocus>& kept = resources().remove_focus;
    if (!kept || kept->frame == ImGui::GetFrameCount()) return;
    if (count > 0) {
        ImGui::PushID(static_cast<int>(std::min(kept->position, count - 1)));
        request_focus(ImGui::GetID("Remove"));
        ImGui::PopID();
    } else {
        request_focus(ImGui::GetID(ADD_BUTTONS.front().text.data(),
                                   ADD_BUTTONS.front().text.data() + ADD_BUTTONS.front().text.size()));
    }
    kept.reset();
}

void draw_add_row(const AppState& state, const Selection& wanted, UiAction& action) {
    const std::vector<std::size_t> taken = pick_indices(wanted.picks);
    // Picks sharing a sigil count once, as they do in the written lot table.
    const bool lots_full = resolve_picks(wanted.picks).size() >= state.lot_capacity;

    bool any_enabled = false;
    float previous_right = 0.0f;
    for (std::size_t b = 0; b < ADD_BUTTONS.size(); ++b) {
        const AddButton& add = ADD_BUTTONS[b];
        const bool enabled = !lots_full && first_free_entry(add.group, taken).has_value();
        any_enabled = any_enabled || enabled;
        const ImVec2 size = button_size(add.text, ButtonKind::Accent, ImVec2(190, 32));
        if (b > 0 && previous_right + ImGui::GetStyle().ItemSpacing.x + size.x <= content_right()) ImGui::SameLine();
        if (button(add.text, ButtonKind::Accent, ImVec2(190, 32), enabled)) {
            action = UiAction{UiAction::Kind::AddPick, add.group, 0};
            // The pick goes at the end; its editor is brought into view once it is drawn.
            resources().pick_reveal = UiResources::PickReveal{wanted.picks.size(), REVEAL_FRAMES, false};
        }
        previous_right = ImGui::GetItemRectMax().x;
    }
    if (!any_enabled) {
        constexpr std::string_view all_taken = "every sigil is already picked";
        const ImVec2 size = text_size(all_taken, resources().fonts.body);
        if (previous_right + ImGui::GetStyle().ItemSpacing.x + size.x <= content_right()) {
            ImGui::SameLine();
            // The line's text offset would put the label at the buttons' text padding; centre it
            // on the buttons instead.
            ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = (ImGui::GetItemRectSize().y - size.y) * 0.5f;
        }
        muted_label(all_taken);
    }
}

// A name at the left and buttons at the right edge: the name wraps before the buttons.
void closed_header(const SigilDef& entry, std::size_t position, UiAction& action) {
    ImFont* title_font = resources().fonts.section;
    const ImVec2 remove_size = button_size("Remove", ButtonKind::Plain);
    const ImVec2 edit_size = button_size("Edit", ButtonKind::Plain);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float left = ImGui::GetCursorScreenPos().x;
    const float edit_x = content_right() - remove_size.x - spacing - edit_size.x;
    const float wrap = std::max(1.0f, edit_x - spacing - left);
    const ImVec2 title = title_font->CalcTextSizeA(title_font->FontSize, FLT_MAX, wrap, entry.name.data(),
                                                   entry.name.data() + entry.name.size());
    Row row(std::max(title.y, remove_size.y));
    row.next(title);
    push_text_wrap_at(edit_x - spacing);
    colored_label(entry.name, title_font, COLOR_ACCENT, false);
    ImGui::PopTextWrapPos();
    row.next_from_right(remove_size);
    const ImVec2 remove_pos = ImGui::GetCursorScreenPos();
    row.next_from_right(edit_size);
    if (button("Edit", ButtonKind::Plain)) action = UiAction{UiAction::Kind::EditPick, SigilGroup::Unique, position};
    ImGui::SetCursorScreenPos(remove_pos);
    if (remove_button(position)) action = UiAction{UiAction::Kind::RemovePick, SigilGroup::Unique, position};
    row.end();
}

void closed_card(const Pick& pick, std::size_t position, UiAction& action) {
    closed_header(SIGIL_CATALOGUE[pick.index], position, action);
    space(3);
    summary_label(pick_summary(pick));
}

// Two columns: muted labels at least 70 wide, then the editor of that row.
class EditorGrid {
public:
    EditorGrid() : left_(ImGui::GetCursorScreenPos().x), y_(ImGui::GetCursorScreenPos().y), top_(y_) {
        first_width_ = px(70.0f);
        for (std::string_view label : {"Sigil", "2nd trait"}) {
            first_width_ = std::max(first_width_, text_size(label, resources().fonts.body).x);
        }
    }

    // Places the label and leaves the cursor where the row's editor goes.
    void row(std::string_view label, float content_height) {
        if (rows_ > 0) y_ += px(10.0f);
        const ImVec2 size = text_size(label, resources().fonts.body);
        const float height = std::max(size.y, content_height);
        ImGui::SetCursorScreenPos(ImVec2(left_, y_ + (height - size.y) * 0.5f));
        muted_label(label);
        ImGui::SetCursorScreenPos(ImVec2(left_ + first_width_ + px(12.0f), y_ + (height - content_height) * 0.5f));
        y_ += height;
        ++rows_;
    }

    void end() {
        // A muted text in the last row may have wrapped below the row.
        const float bottom = std::max(y_, ImGui::GetItemRectMax().y);
        ImGui::SetCursorScreenPos(ImVec2(left_, top_));
        ImGui::Dummy(ImVec2(0.0f, bottom - top_));
    }

private:
    float left_;
    float y_;
    float top_;
    float first_width_ = 0.0f;
    int rows_ = 0;
};

// The sigils of a group that other picks hold, left out of a pick's list.
std::vector<ComboItem> held_entries(SigilGroup group, const std::vector<std::size_t>& offered) {
    std::vector<ComboItem> held;
    for (std::size_t i = 0; i < SIGIL_CATALOGUE.size(); ++i) {
        if (SIGIL_CATALOGUE[i].group == group && std::find(offered.begin(), offered.end(), i) == offered.end()) {
            held.push_back({i, SIGIL_CATALOGUE[i].name});
        }
    }
    return held;
}

// The editor of a pick. `open_list`: its sigil list opens (a pick just added). Returns where its
// sigil button is.
ImRect open_card(Selection& wanted, std::size_t position, bool open_list, UiAction& action) {
    std::vector<Pick>& picks = wanted.picks;
    // The closed card's "Edit" takes the focus when the editor is left by keyboard.
    const ImGuiID edit_id = ImGui::GetID("Edit");
    if (page_escape() && action.kind == UiAction::Kind::None) {
        action = UiAction{UiAction::Kind::CancelEdit, SigilGroup::Unique, position};
        request_focus(edit_id);
    }
    {
        const SigilDef& entry = SIGIL_CATALOGUE[picks[position].index];
        ImFont* title_font = resources().fonts.section;
        const ImVec2 title = text_size(entry.name, title_font);
        const ImVec2 editing = text_size("(editing)", resources().fonts.body);
        Row row(std::max(title.y, editing.y));
        row.next(title);
        section_title(entry.name);
        row.next(editing);
        muted_label("(editing)");
        row.end();
    }
    space(6);

    ImGui::PushID("edit");
    EditorGrid grid;
    const float combo_height = px(28.0f);
    grid.row("Sigil", combo_height);
    ImRect sigil_button;
    {
        Pick& pick = picks[position];
        const SigilDef& current = SIGIL_CATALOGUE[pick.index];
        const std::vector<std::size_t> offered = entries_offered(current.group, pick_indices(picks), position);
        std::vector<ComboItem> items;
        for (std::size_t index : offered) items.push_back({index, SIGIL_CATALOGUE[index].name});
        const std::vector<ComboItem> held = held_entries(current.group, offered);
        std::size_t chosen = pick.index;
        const ImGuiID sigil_id = combo_id("sigil", static_cast<int>(position));
        if (open_list) open_combo(sigil_id);
        single_choice_combo(sigil_id, 380.0f, items, chosen, current.name, held);
        sigil_button = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        if (chosen != pick.index) {
            pick.index = chosen;
            pick.sub = 0;  // a trait position means nothing in another sigil's pool
        }
    }

    Pick& pick = picks[position];
    const SigilDef& entry = SIGIL_CATALOGUE[pick.index];
    switch (entry.second_trait) {
    case SecondTraitKind::None:
        grid.row("2nd trait", text_size("none", resources().fonts.body).y);
        muted_label("none (single-trait sigil)");
        break;
    case SecondTraitKind::Fixed: {
        const std::string text = std::string(entry.fixed_trait_label) + " (fixed on this sigil)";
        grid.row("2nd trait", text_size(text, resources().fonts.body).y);
        muted_label(text);
        break;
    }
    case SecondTraitKind::Removed:
        grid.row("2nd trait", text_size("removed", resources().fonts.body).y);
        muted_label("removed by this mod (leftover data pairs it with Crabvestment Returns)");
        break;
    case SecondTraitKind::Random: {
        grid.row("2nd trait", combo_height);
        std::vector<ComboItem> items{{0, RANDOM_TRAIT_TEXT}};
        const std::vector<std::size_t> traits = pool_traits(entry.pool);
        for (std::size_t k = 0; k < traits.size(); ++k) items.push_back({k + 1, ALL_TRAITS[traits[k]].name});
        const std::optional<std::string_view> pinned = pinned_trait_name(pick);
        std::size_t sub = pick.sub;
        single_choice_combo(combo_id("sub", static_cast<int>(position)), 340.0f, items, sub,
                            pinned.value_or(RANDOM_TRAIT_TEXT));
        pick.sub = static_cast<SubChoice>(sub);
        break;
    }
    }
    grid.end();
    ImGui::PopID();
    if (const std::string pool = pick_pool_text(entry); !pool.empty()) {
        space(2);
        muted_label(pool);
    }

    space(8);
    const ImVec2 done_size = button_size(DONE_LABEL, ButtonKind::Strong, ImVec2(90, 30));
    const ImVec2 remove_size = button_size("Remove", ButtonKind::Plain);
    Row row(std::max(done_size.y, remove_size.y));
    row.next(done_size);
    if (button(DONE_LABEL, ButtonKind::Strong, ImVec2(90, 30))) {
        action = UiAction{UiAction::Kind::SavePick, SigilGroup::Unique, position};
        if (keyboard_focus_shown()) request_focus(edit_id);
    }
    row.next(remove_size);
    if (remove_button(position)) action = UiAction{UiAction::Kind::RemovePick, SigilGroup::Unique, position};
    row.end();
    return sigil_button;
}

// Scrolls the column so that the card of a pick just added is in view, with room for its sigil
// list below the button, for a few frames (the column may start scrolling on its own meanwhile).
void reveal_card(const ImRect& card, const ImRect& sigil_button) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect wanted(card.Min, ImVec2(card.Max.x, std::max(card.Max.y, sigil_button.Max.y + px(SIGIL_LIST_ROOM))));
    if (!window->InnerRect.Contains(wanted)) ImGui::ScrollToRectEx(window, wanted, ImGuiScrollFlags_KeepVisibleEdgeY);
}

void pick_notes(const Pick& pick) {
    const SigilDef& entry = SIGIL_CATALOGUE[pick.index];
    if (!entry.in_vanilla_pool) {
        space(2);
        note(NOT_VANILLA_NOTE, COLOR_NOTICE);
    }
    if (entry.one_of_a_kind) {
        space(2);
        note(ONE_OF_A_KIND_NOTE, COLOR_WARNING);
    }
    if (pick.index == 15 || pick.index == 16) {
        space(2);
        note(LEVEL_20_NOTE, COLOR_WARNING);
        space(2);
        note(entry.note, COLOR_WARNING);
    }
}

std::string short_name(std::string_view name) {
    std::string_view head = name;
    std::string_view tail;
    const std::size_t split = name.find(" (");
    const bool has_tail = split != std::string_view::npos;
    if (has_tail) {
        head = name.substr(0, split);
        tail = name.substr(split + 2);
    }
    if (!head.empty() && head.back() == '+') head.remove_suffix(1);
    if (head.size() >= 2 && head.substr(head.size() - 2) == " V") head.remove_suffix(2);
    std::string result(head);
    if (has_tail) {
        result += " (";
        result += tail;
    }
    return result;
}

}  // namespace

void keep_focus_at_pick(std::size_t position) {
    resources().remove_focus = UiResources::RemoveFocus{position, ImGui::GetFrameCount()};
}

std::string pick_summary(const Pick& pick) {
    const SigilDef& entry = SIGIL_CATALOGUE[pick.index];
    const std::string name = short_name(entry.name);
    const std::string level = entry.level >= 1 ? " Lv" + std::to_string(entry.level) : std::string();
    switch (entry.second_trait) {
    case SecondTraitKind::None: return name + level + "   (single trait)";
    case SecondTraitKind::Fixed:
        return name + level + "   +   " + std::string(entry.fixed_trait_label) + level + " (fixed)";
    case SecondTraitKind::Random:
        if (const std::optional<std::string_view> trait = pinned_trait_name(pick)) {
            return name + level + "   +   " + std::string(*trait) + level;
        }
        return name + level + "   +   random 2nd trait";
    case SecondTraitKind::Removed: return name + level + "   (leftover 2nd trait removed)";
    }
    return name;
}

void draw_pick_list(const AppState& state, Selection& wanted, SelectionChange& change, UiAction& action) {
    std::optional<UiResources::PickReveal>& reveal = resources().pick_reveal;
    if (reveal && (reveal->position >= wanted.picks.size() || !wanted.picks[reveal->position].editing ||
                   reveal->frames_left <= 0)) {
        reveal.reset();
    }
    focus_kept_remove(wanted.picks.size());
    draw_add_row(state, wanted, action);
    space(8);
    for (std::size_t i = 0; i < wanted.picks.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const bool revealed = reveal && reveal->position == i;
        ImRect sigil_button;
        {
            ItemCardFrame card;
            if (wanted.picks[i].editing) {
                // The list opens on the second frame, once the column has settled whether it
                // scrolls on its own: its place is found from where the button is then.
                const bool open_list = revealed && !reveal->list_opened && reveal->frames_left < REVEAL_FRAMES;
                const Pick before = wanted.picks[i];
                sigil_button = open_card(wanted, i, open_list, action);
                // Held by the editor until it closes (Done, Escape, another editor, Remove).
                if (wanted.picks[i] != before) change = SelectionChange::InEditor;
            } else {
                closed_card(wanted.picks[i], i, action);
            }
            pick_notes(wanted.picks[i]);
        }
        if (revealed) {
            reveal_card(ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), sigil_button);
            reveal->list_opened = reveal->list_opened || reveal->frames_left < REVEAL_FRAMES;
            --reveal->frames_left;
        }
        space(8);
        ImGui::PopID();
    }
}

}  // namespace vantrell::ui
