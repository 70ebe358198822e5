// The presets row and the share-code buttons, driven through the real page: what each asks before
// it replaces or deletes something, what reaches presets.json and the clipboard, and that a
// selection loaded from a preset or a pasted code applies to the same bytes as one built by hand.

#include "ui/ui_driver.h"

#include "app/app_fixture.h"
#include "app/apply.h"
#include "app/player_files.h"
#include "catalogue/share_code.h"
#include "fixtures/game_folder_fixture.h"
#include "platform/platform.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vantrell::ui::testing {
namespace {

using nlohmann::json;

// Drives the presets row the way a player would: a test sets a selection, presets.json or the
// clipboard, draws frames, clicks items by their visible label, then checks the state, the files
// on disk and the text drawn. Two sample selections, one exact and one gacha, exist both as code
// and as preset JSON, so a loaded selection can be compared with a built one. What a click changes
// on screen is read only after a further frame, and the fixture's helpers wrap those waits. The
// last suite goes past the row and compares the tables that applying writes.
std::size_t entry(std::string_view name) { return find_sigil(name).value(); }

// The trait is stored as its position in this sigil's own pool, not as a catalogue-wide index, so
// the two numbers of the Pick only make sense together. A name the catalogue does not know throws
// in entry() and does not turn into a wrong pick.
Pick pinned(std::string_view sigil, std::string_view trait) {
    const std::size_t index = entry(sigil);
    return Pick{index, pool_position(SIGIL_CATALOGUE[index], trait), false};
}

// Aegis V+ with Cascade, War Elemental+ random; wrightstones too.
Selection exact_selection() {
    Selection s;
    // Position 0 beside War Elemental+ is what the preset JSON and the paste summary spell as
    // "Random".
    s.picks = {pinned("Aegis V+", "Cascade"), Pick{entry("War Elemental+"), 0, false}};
    s.sigil_only = false;
    return s;
}
// Must describe the same selection as exact_selection(): the apply tests load this text and expect
// the tables that the built selection gives. Change the two together.
constexpr std::string_view EXACT_PRESET =
    R"({"name": "Aegis farm", "gacha_mode": false, "sigil_only": false,
        "picks": [{"sigil": "Aegis V+", "sub": "Cascade"}, {"sigil": "War Elemental+", "sub": "Random"}]})";

// Aegis V+ and Stronghold V+ in the pool, HP and Drain never rolled.
Selection gacha_selection() {
    Selection s;
    // A fresh Selection is not empty: saved as a preset it holds one random War Elemental+ pick.
    // Clearing it is what makes this equal to the preset's empty "picks" list.
    s.picks = {};
    s.gacha_mode = true;
    s.gacha_pool[entry("Aegis V+")] = true;
    s.gacha_pool[entry("Stronghold V+")] = true;
    // Traits start out allowed, so only the excluded ones are set to 0. These two lines correspond
    // to "gacha_traits_excluded" in the preset below.
    s.trait_allowed[find_trait("HP").value()] = 0;
    s.trait_allowed[find_trait("Drain").value()] = 0;
    return s;
}
// The counterpart of gacha_selection(). Both lists name their entries in the opposite order to the
// code above; the selection marks them by index, so the loaded result must be equal all the same.
constexpr std::string_view GACHA_PRESET =
    R"({"name": "Gacha plan", "gacha_mode": true, "sigil_only": true, "picks": [],
        "gacha_pool": ["Stronghold V+", "Aegis V+"], "gacha_traits_excluded": ["Drain", "HP"]})";

// Checks of what was saved go through the file and not through ui.state, so a change that only
// reached memory would not pass for a saved one.
class PresetsRowTest : public UiTest {
protected:
    // presets.json with these presets (JSON objects), read as start-up reads it.
    void have_presets(std::initializer_list<std::string_view> presets) {
        // The text is put together from raw JSON so that a test can give exactly what a file would
        // hold, including fields in an unusual order.
        std::string text = R"({"presets": [)";
        // Whether a comma is needed is read from the last character: after the opening "[" none
        // is, after a preset's closing "}" one is. Two presets A and B give [A, B], and an empty
        // list gives [].
        for (std::string_view preset : presets)
            text += std::string(text.back() == '[' ? "" : ", ") + std::string(preset);
        text += "]}";
        dir.write("presets.json", text);
        ui.state.presets = load_presets(dir.path()).store;
        // A preset that the loader refuses would otherwise show up later as a puzzling missing
        // choice. The count makes a mistake in the JSON fail here.
        ASSERT_EQ(ui.state.presets.presets.size(), presets.size());
    }

    // The presets file as written: each preset's name and the JSON of it.
    json presets_file() const {
        // A file that does not exist gives a null json instead of a failure, so that a test can
        // ask before anything has been saved.
        const std::optional<std::string> text = test::file_content(dir.path() / "presets.json");
        return text ? json::parse(*text) : json();
    }
    std::vector<std::string> saved_names() const {
        std::vector<std::string> names;
        const json file = presets_file();
        // Calling at() on the null json of a missing file would throw. With this check a missing
        // file counts as no saved names.
        if (file.is_object())
            for (const json& preset : file.at("presets")) names.push_back(preset.at("name").get<std::string>());
        return names;
    }

    // A click that opens a dialog, then the frames until it shows.
    void open_dialog(std::string_view button) {
        ui.click(button);
        ui.frame();
        ui.frame();
        ASSERT_TRUE(ui.popup_open()) << button;
    }

    // Leaves the dialog as the click on "Save" left it. If the name is already taken, the popup is
    // still open with the question and the caller has to answer it.
    void save_as(std::string_view typed) {
        open_dialog("Save as\u2026");
        ui.type(typed);
        ui.click_in_popup("Save");
        ui.frame();
    }
};

//-----------------------------------------------------------------------------------------------
// Layout

// From the smallest window to a wide one, at both scales: the five items stay inside the page's
// margins (24 left, 18 right) without touching; the code buttons get a row of their own only when
// the combo would be narrower than 140 points beside them.
TEST(PresetsRow, FitsTheColumnAtEverySizeAndScale) {
    // Widths are in points, before scaling. The test multiplies them, and every distance it
    // expects, by the scale.
    struct Size {
        float width;
        bool one_row;
    };
    // At scale 2 the 540 point window is 1080 pixels wide, so items must start at 48 or later and
    // end at 1044 or earlier. A margin that forgot the scale would fail only in this second round.
    for (const float scale : {1.0f, 2.0f}) {
        for (const Size size : {Size{540.0f, false}, Size{660.0f, true}, Size{1000.0f, true}}) {
            SCOPED_TRACE(::testing::Message() << size.width << " at scale " << scale);
            // Each size gets its own driver and folder, so no layout or state carries over from
            // the size before.
            UiDriver ui(ImVec2(size.width * scale, 440.0f * scale), scale);
            test::TempDir dir;
            ui.state = test_state(dir.path());
            ui.frame();
            ui.frame();
            std::vector<ImRect> rects;
            for (const char* label : {"No presets yet", "Save as\u2026", "Delete", "Copy code", "Paste code"}) {
                const ShownItem* item = ui.item(label);
                ASSERT_NE(item, nullptr) << label;
                EXPECT_GE(item->rect.Min.x, 24.0f * scale) << label;
                EXPECT_LE(item->rect.Max.x, (size.width - 18.0f) * scale) << label;
                // Comparing each item with the ones already collected covers every pair once, ten
                // pairs for the five items.
                for (const ImRect& other : rects) EXPECT_FALSE(item->rect.Overlaps(other)) << label;
                rects.push_back(item->rect);
            }
            // The indexes follow the order of the labels above: 0 is the combo, 1 "Save as…", 3
            // "Copy code" and 4 "Paste code". With the code buttons on their own row the combo may
            // be narrower, but not below 80 points.
            EXPECT_GE(rects[0].GetWidth(), (size.one_row ? 140.0f : 80.0f) * scale);
            // Equal top edges mean the same row, so this fails both when the buttons wrap too
            // early and when they do not wrap at all.
            EXPECT_EQ(rects[3].Min.y == rects[1].Min.y, size.one_row);
            // Under the title, above the requirements card.
            EXPECT_GT(rects[0].Min.y, ui.text("Choose exactly which sigil(s) Transmarvel gives.")->rect.Max.y);
            EXPECT_LT(std::max(rects[3].Max.y, rects[4].Max.y), ui.cards().front().rect.Min.y);
        }
    }
}

//-----------------------------------------------------------------------------------------------
// Save as

TEST_F(PresetsRowTest, SaveAsWritesTheSelectionUnderTheNameTypedAndShowsIt) {
    // The sample differs from a fresh selection in its picks and in taking wrightstones, so
    // writing defaults by mistake would be noticed.
    ui.state.selection = exact_selection();
    ui.frame();
    ASSERT_NE(ui.item("No presets yet"), nullptr);
    // The spaces around the name are typed on purpose: the file, the status line and the combo
    // must all show it trimmed, while the space inside stays.
    save_as("  Aegis farm ");

    EXPECT_FALSE(ui.popup_open());
    EXPECT_EQ(ui.state.status, "Saved the current selection as the preset \"Aegis farm\".");
    const json file = presets_file();
    ASSERT_EQ(file.at("presets").size(), 1u);
    const json& preset = file["presets"][0];
    EXPECT_EQ(preset.at("name"), "Aegis farm");
    EXPECT_EQ(preset.at("gacha_mode"), false);
    EXPECT_EQ(preset.at("sigil_only"), false);
    // Compared as parsed JSON, so the spacing and key order of the file do not matter, but the
    // order of the picks does.
    EXPECT_EQ(preset.at("picks"), json::parse(R"([{"sigil": "Aegis V+", "sub": "Cascade"},
                                                   {"sigil": "War Elemental+", "sub": "Random"}])"));
    // A preset carries the selection and not the player's paths, which loading one must leave
    // alone.
    EXPECT_FALSE(preset.contains("game_path"));
    EXPECT_NE(ui.item("Aegis farm"), nullptr);  // the combo shows it
}

TEST_F(PresetsRowTest, SavingOverAnExistingNameAsksFirstWithoutRegardToCase) {
    have_presets({GACHA_PRESET, EXACT_PRESET});
    // The file's exact text is kept, so that even rewriting it with the same presets in another
    // layout would count as a change.
    const std::optional<std::string> before = test::file_content(dir.path() / "presets.json");
    // A fresh selection differs from the stored "Aegis farm", which makes the overwrite visible in
    // the picks at the end.
    ui.state.selection = Selection{};
    ui.frame();
    // Cancelling comes first, on the same state. The second round compares the file with the same
    // text again, so a cancel that wrote something late would be caught there too.
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        save_as("AEGIS FARM");
        // The question replaces the field; nothing is written yet.
        EXPECT_TRUE(ui.popup_open());
        // The question names the preset as it is written, whatever the case typed.
        EXPECT_NE(ui.text("A preset named \"Aegis farm\" already exists. Save the current selection over it?"),
                  nullptr);
        // ImGui does not draw the part of a label after "##", so the name field is found by its id
        // and not by visible text.
        EXPECT_EQ(ui.popup_item("##name"), nullptr);
        EXPECT_EQ(test::file_content(dir.path() / "presets.json"), before);
        ui.click_in_popup(agree ? "Save over it" : "Cancel");
        ui.frame();
        EXPECT_FALSE(ui.popup_open());
    }
    // Replaced in its place, under the name as typed now; the other preset is untouched.
    EXPECT_EQ(saved_names(), (std::vector<std::string>{"Gacha plan", "AEGIS FARM"}));
    // Position 1 is where "Aegis farm" stood. Had the save removed it and added a new preset
    // elsewhere, or added a second one, the list of names above would differ.
    EXPECT_EQ(presets_file()["presets"][1].at("picks"),
              json::parse(R"([{"sigil": "War Elemental+", "sub": "Random"}])"));
    EXPECT_EQ(ui.state.status, "The preset \"AEGIS FARM\" now holds the current selection.");
}

TEST_F(PresetsRowTest, TheDialogStartsFromTheNameShownSoSavingItAgainAsks) {
    have_presets({EXACT_PRESET});
    // The name alone is enough for the dialog, so nothing is loaded and the current selection
    // stays the fresh one, which differs from the preset.
    ui.state.preset_name = "Aegis farm";
    ui.frame();
    open_dialog("Save as\u2026");
    ui.key(KEY_ENTER);  // Enter answers with "Save", and the field holds the name shown
    EXPECT_NE(ui.text_starting("A preset named \"Aegis farm\" already exists."), nullptr);
    ui.key(KEY_ESCAPE);  // and Escape with "Cancel"
    EXPECT_FALSE(ui.popup_open());
    // A fresh selection has sigil_only set to true, so a save that slipped through would have
    // turned this false into true.
    EXPECT_EQ(presets_file()["presets"][0].at("sigil_only"), false);  // as it was
}

// The name shown is selected when the dialog opens: what the player types replaces it.
TEST_F(PresetsRowTest, TypingInSaveAsReplacesTheNameShown) {
    have_presets({EXACT_PRESET});
    ui.state.preset_name = "Aegis farm";
    ui.frame();
    save_as("Exact farm");
    // The new preset goes after the existing one. If the typed text had been added to the name
    // shown, the second name would contain both.
    EXPECT_EQ(saved_names(), (std::vector<std::string>{"Aegis farm", "Exact farm"}));
}

// Another preset chosen while the one shown holds changes: the player says what becomes of them.
struct SwitchCase {
    const char* name;
    const char* answer;  // the dialog's button, or "" for Escape
    bool loaded;         // the chosen preset is loaded
    bool saved_into;     // the changes went into the preset shown
};

class SwitchPresetTest : public PresetsRowTest, public ::testing::WithParamInterface<SwitchCase> {};

// Loads one preset, changes it, then picks another. The question has to come before anything
// happens, and each answer is judged by two things: which selection is current afterwards, and
// whether the first preset's entry in the file has changed.
TEST_P(SwitchPresetTest, ChangesNotSavedIntoThePresetAreNotDroppedUnasked) {
    const SwitchCase& c = GetParam();
    have_presets({EXACT_PRESET, GACHA_PRESET});
    ui.frame();
    ui.open("Choose a preset");
    ui.click("Aegis farm");
    ui.frame();
    ui.click("Sigils only (skip wrightstones)");  // a change the preset does not hold
    ui.frame();
    ASSERT_NE(ui.item("Aegis farm (changed)"), nullptr);
    // Kept to compare with twice: while the question is open, and again after the answers that are
    // meant to load nothing.
    Selection changed = ui.state.selection;

    ui.open("Aegis farm (changed)");
    EXPECT_EQ(ui.click("Gacha plan").kind, UiAction::Kind::None);  // nothing happens before the answer
    ui.frame();
    ASSERT_TRUE(ui.popup_open());
    EXPECT_NE(ui.text_starting("The preset \"Aegis farm\" has changes you have not saved into it."), nullptr);
    EXPECT_EQ(ui.state.selection, changed);
    // The empty string is the case's sign for the Escape key, as no button has an empty label.
    if (*c.answer) {
        ui.click_in_popup(c.answer);
    } else {
        ui.key(KEY_ESCAPE);
    }
    ui.frame();
    EXPECT_FALSE(ui.popup_open());

    // A loaded selection is compared with selection_content() of the built one, as in the other
    // loading tests. One that should not have moved is compared as it was.
    EXPECT_EQ(ui.state.selection, c.loaded ? selection_content(gacha_selection()) : changed);
    // The preset starts with sigil_only false and the click above made the current selection true.
    // Only "Save into it" carries that into the file, so true here means saved. The is_object()
    // test comes first because reading an entry needs a file that was really there.
    EXPECT_EQ(presets_file().is_object() && presets_file()["presets"][0].at("sigil_only") == true, c.saved_into);
}

// Saving also goes on to load the chosen preset. Escape is expected to end exactly like "Cancel".
INSTANTIATE_TEST_SUITE_P(Answers, SwitchPresetTest,
                         ::testing::Values(SwitchCase{"save", "Save into it", true, true},
                                           SwitchCase{"discard", "Discard", true, false},
                                           SwitchCase{"cancel", "Cancel", false, false},
                                           SwitchCase{"escape", "", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    std::string typed;
    bool allowed;
    std::string sentence;  // under the field; empty for none
};

class PresetNameTest : public PresetsRowTest, public ::testing::WithParamInterface<NameCase> {};

// Checks the button's look and its effect separately: it must be disabled for a refused name, and
// clicking it then must write nothing.
TEST_P(PresetNameTest, TheSaveButtonFollowsTheNameRules) {
    const NameCase& c = GetParam();
    ui.frame();
    open_dialog("Save as\u2026");
    // The empty case types nothing at all. No preset is shown here, so the field is still empty
    // from opening.
    if (!c.typed.empty()) ui.type(c.typed);
    ui.frame();
    const ShownItem* save = ui.popup_item("Save");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->disabled, !c.allowed);
    // An empty or blank name only disables the button. No sentence about preset names may appear
    // for it, as the player has not yet done anything wrong.
    if (c.sentence.empty()) {
        EXPECT_EQ(ui.text_starting("A preset name"), nullptr);
    } else {
        EXPECT_NE(ui.text(c.sentence), nullptr) << c.sentence;
    }
    // Clicked in the refused cases too: no file is written then, which saved_names() reports as
    // zero names.
    ui.click_in_popup("Save");
    ui.frame();
    EXPECT_EQ(saved_names().size(), c.allowed ? 1u : 0u);
}

std::string repeated(std::string_view piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

// Both sides of the limit are tried with one-byte and two-byte letters. Forty Cyrillic letters are
// 80 bytes and must pass, so a limit counted in bytes would fail that case.
INSTANTIATE_TEST_SUITE_P(Names, PresetNameTest,
                         ::testing::Values(NameCase{"empty", "", false, ""}, NameCase{"only_spaces", "   ", false, ""},
                                           NameCase{"forty_letters", repeated("x", 40), true, ""},
                                           NameCase{"forty_one_letters", repeated("x", 41), false,
                                                    "A preset name can have at most 40 characters."},
                                           // 40 characters of two bytes each: characters count, not bytes.
                                           NameCase{"forty_cyrillic_letters", repeated("\xD0\x96", 40), true, ""},
                                           NameCase{"forty_one_cyrillic_letters", repeated("\xD0\x96", 41), false,
                                                    "A preset name can have at most 40 characters."}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fills the store with P0 to P199. At the limit a new name is refused, but one that is already
// there can still be saved over, since the count stays at 200.
TEST_F(PresetsRowTest, WithTwoHundredPresetsOnlyAnExistingNameCanBeSaved) {
    std::string text = R"({"presets": [)";
    for (int i = 0; i < 200; ++i) {
        if (i > 0) text += ", ";
        std::string name = "P";
        name += std::to_string(i);
        // Only the name is given, as nothing here looks at what the presets hold.
        text += json{{"name", name}}.dump();
    }
    dir.write("presets.json", text + "]}");
    ui.state.presets = load_presets(dir.path()).store;
    ui.frame();
    open_dialog("Save as\u2026");
    ui.type("New one");
    EXPECT_TRUE(ui.popup_item("Save")->disabled);
    EXPECT_NE(ui.text_starting("You already have 200 presets"), nullptr);
    // Seven backspaces for the seven characters of "New one". The dialog stays open, so the button
    // has to follow the field as it changes.
    for (int i = 0; i < 7; ++i) ui.key(KEY_BACKSPACE);
    // The lower case letter shows that an existing name is recognised here in the same way as when
    // saving over it.
    ui.type("p17");  // P17 is there
    EXPECT_FALSE(ui.popup_item("Save")->disabled);
}

//-----------------------------------------------------------------------------------------------
// Load and delete

TEST_F(PresetsRowTest, ChoosingAPresetReplacesTheSelectionButNotThePathsAndAppliesNothing) {
    have_presets({EXACT_PRESET, GACHA_PRESET});
    ui.state.paths.reloaded_path = "C:\\Reloaded-II\\Reloaded-II.exe";
    // Starts from picks that the gacha preset does not have. Loading must clear them and not
    // merely add the gacha settings.
    ui.state.selection.picks = closed_picks({30, 31, 32});
    const ModPaths paths = ui.state.paths;
    ui.frame();
    ui.open("Choose a preset");
    EXPECT_EQ(popup_choices(ui), (std::vector<std::string>{"Aegis farm", "Gacha plan"}));
    EXPECT_EQ(ui.click("Gacha plan").kind, UiAction::Kind::LoadPreset);

    EXPECT_EQ(ui.state.selection, selection_content(gacha_selection()));
    EXPECT_EQ(ui.state.paths.reloaded_path, paths.reloaded_path);
    EXPECT_EQ(ui.state.paths.game_path, paths.game_path);
    EXPECT_EQ(ui.state.status, "Loaded the preset \"Gacha plan\"; apply to give it to the Transmarvel.");
    // Loading writes the settings file at once, without an apply. If it had not been written,
    // value() would throw and fail the test.
    const json settings = json::parse(test::file_content(dir.path() / "picker_settings.json").value());
    EXPECT_EQ(settings.at("gacha_mode"), true);
    EXPECT_EQ(settings.at("reloaded_path"), "C:\\Reloaded-II\\Reloaded-II.exe");
    // The folder for the tables must not even exist: choosing a preset only changes the selection,
    // and giving it to the game takes a separate apply.
    EXPECT_FALSE(std::filesystem::exists(table_dir(dir.path())));

    // The combo shows the preset, and says so once the selection is no longer what it holds.
    ui.frame();
    EXPECT_NE(ui.item("Gacha plan"), nullptr);
    // One changed checkbox is enough for the combo to mark the preset as changed, while its name
    // stays shown.
    ui.click("Sigils only (skip wrightstones)");
    ui.frame();
    EXPECT_NE(ui.item("Gacha plan (changed)"), nullptr);
}

TEST_F(PresetsRowTest, DeleteAsksFirstAndIsOnlyOfferedForThePresetShown) {
    have_presets({EXACT_PRESET, GACHA_PRESET});
    ui.frame();
    // There are two presets, but none is shown yet, so there is nothing that "Delete" could refer
    // to.
    EXPECT_TRUE(ui.item("Delete")->disabled);
    ui.state.preset_name = "Aegis farm";
    ui.frame();
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        open_dialog("Delete");
        EXPECT_NE(ui.text("Delete the preset \"Aegis farm\"? This cannot be undone."), nullptr);
        // Both rounds see two names here, as the question alone removes nothing.
        EXPECT_EQ(saved_names().size(), 2u);
        ui.click_in_popup(agree ? "Delete" : "Cancel");
        ui.frame();
        EXPECT_FALSE(ui.popup_open());
        EXPECT_EQ(ui.state.presets.presets.size(), agree ? 1u : 2u);
    }
    EXPECT_EQ(saved_names(), std::vector<std::string>{"Gacha plan"});
    EXPECT_EQ(ui.state.status, "Deleted the preset \"Aegis farm\".");
    // After deleting, the row goes back to showing no preset instead of moving on to "Gacha plan".
    // A second click therefore cannot delete another one by accident.
    EXPECT_NE(ui.item("Choose a preset"), nullptr);
    EXPECT_TRUE(ui.item("Delete")->disabled);
}

//-----------------------------------------------------------------------------------------------
// Share codes

TEST_F(PresetsRowTest, CopyCodePutsTheSelectionOnTheClipboardAsOneLine) {
    ui.state.selection = exact_selection();
    ui.frame();
    ui.click("Copy code");
    ASSERT_TRUE(ui.clipboard.has_value());
    EXPECT_TRUE(ui.clipboard->starts_with("VT1-"));
    // A break or space inside the code could split it when it is sent on, so the whole text is
    // searched and not only its end.
    EXPECT_EQ(ui.clipboard->find_first_of(" \n\r\t"), std::string::npos);
    // Decoding the clipboard again shows that the code holds the full selection, without tying the
    // test to the exact letters.
    EXPECT_EQ(decode_share_code(*ui.clipboard).selection, selection_content(exact_selection()));
    EXPECT_EQ(ui.state.selection, exact_selection());
    // Copying only reads: the selection stays as built and no settings are written.
    EXPECT_FALSE(settings_saved());
}

TEST_F(PresetsRowTest, APastedCodeIsSummedUpAndLoadedOnlyWhenThePlayerAgrees) {
    ui.frame();
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        // As a chat might give it: wrapped, with a line break at the end.
        std::string code = encode_share_code(exact_selection());
        // Position 10 is past the four characters of "VT1-", so the break falls inside the data
        // and the reader has to skip it there, not just trim the ends.
        code.insert(code.begin() + 10, '\n');
        ui.clipboard = code + "\r\n";
        open_dialog("Paste code");
        EXPECT_NE(ui.text("Load this code?"), nullptr);
        EXPECT_NE(ui.text("2 exact picks: Aegis V+ (Cascade), War Elemental+ (Random); wrightstones too."), nullptr);
        // Checked while the question is open. In the second round it also shows that the earlier
        // "Cancel" loaded nothing.
        EXPECT_EQ(ui.state.selection, Selection{});
        ui.click_in_popup(agree ? "Load" : "Cancel");
        ui.frame();
        EXPECT_FALSE(ui.popup_open());
        // The waiting code is dropped whichever way the player answers, so it cannot be loaded by
        // a later dialog.
        EXPECT_FALSE(ui.state.pasted);
    }
    EXPECT_EQ(ui.state.selection, selection_content(exact_selection()));
    EXPECT_EQ(ui.state.status, "Loaded the pasted code; apply to give it to the Transmarvel.");
    EXPECT_TRUE(settings_saved());
}

struct PasteCase {
    const char* name;
    std::optional<std::string> clipboard;
    std::string sentence_start;
};

class PasteProblemTest : public PresetsRowTest, public ::testing::WithParamInterface<PasteCase> {};

// Starts from a gacha selection and not a fresh one, so that a reset to the defaults would also
// count as a change.
TEST_P(PasteProblemTest, TextThatIsNoValidCodeGetsOneSentenceAndChangesNothing) {
    const PasteCase& c = GetParam();
    ui.state.selection = gacha_selection();
    ui.frame();
    ui.clipboard = c.clipboard;
    ui.click("Paste code");
    // The same two frames that open_dialog() waits: a popup that was going to open would show by
    // now, which gives the check for none its meaning.
    ui.frame();
    ui.frame();
    EXPECT_FALSE(ui.popup_open());
    EXPECT_TRUE(ui.state.status.starts_with(c.sentence_start)) << ui.state.status;
    EXPECT_EQ(ui.state.status.find('\n'), std::string::npos);
    EXPECT_EQ(ui.state.selection, gacha_selection());
    EXPECT_FALSE(settings_saved());
}

// Changes one letter behind the "VT1-" prefix, so the text still looks like a code of this version
// and only its content is wrong. Taking B where an A stood makes sure the letter really differs.
std::string damaged_code() {
    std::string code = encode_share_code(exact_selection());
    code[8] = code[8] == 'A' ? 'B' : 'A';
    return code;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PasteProblemTest,
    ::testing::Values(PasteCase{"nothing", std::nullopt, "The clipboard holds no text."},
                      PasteCase{"empty", std::string(), "The clipboard holds no text."},
                      PasteCase{"chat_text", std::string("gg, see you tomorrow"), "This is not a Vantrell code"},
                      PasteCase{"damaged", damaged_code(), "This code is damaged"},
                      PasteCase{"newer", std::string("VT2-AAAA"), "This code was made by a newer Vantrell"},
                      // Only the first 4 KB are looked at: a code followed by that much space is refused.
                      PasteCase{"too_long", encode_share_code(exact_selection()) + std::string(4096, ' '),
                                "The pasted text is longer than 4 KB"}),
    [](const auto& info) { return std::string(info.param.name); });

//-----------------------------------------------------------------------------------------------
// Loaded, then applied: the same bytes as the selection built by hand

struct ApplyCase {
    const char* name;
    // A function and not a value: the test calls it once for the apply by hand and again for the
    // code, and each call gives a new selection.
    Selection (*built)();
    std::string_view preset;  // the same selection in presets.json
    bool by_code;             // pasted as a code instead of chosen as a preset
};

class LoadedThenAppliedTest : public PresetsRowTest, public ::testing::WithParamInterface<ApplyCase> {};

// Applies the same selection twice over one game folder, once directly and once through the page,
// into separate mod folders. Any difference between the two table sets then comes from the way the
// selection was loaded.
TEST_P(LoadedThenAppliedTest, WritesTheTablesOfTheSelectionBuiltByHand) {
    const ApplyCase& c = GetParam();
    const std::filesystem::path game = test::write_game_folder(dir.path() / "game", test::standard_game_archive());
    const ModPaths by_hand{"", platform::path_to_utf8(game), dir.make_dir("by-hand")};
    ASSERT_TRUE(apply(c.built(), by_hand).ok());

    const std::filesystem::path mod = dir.make_dir("window");
    ui.state.paths = ModPaths{"", platform::path_to_utf8(game), mod};
    // Other picks to begin with, so a load that silently did nothing would lead to other tables.
    ui.state.selection.picks = closed_picks({40, 41});
    if (c.by_code) {
        ui.clipboard = encode_share_code(c.built());
        ui.frame();
        open_dialog("Paste code");
        ui.click_in_popup("Load");
    } else {
        have_presets({c.preset});
        ui.frame();
        ui.open("Choose a preset");
        ui.click(popup_choices(ui).at(0));
    }
    // Background work left from loading is finished before the click, and the apply's own work
    // after it. Reading the result earlier could find last_apply still empty.
    ui.finish_jobs();
    EXPECT_EQ(ui.click("Apply Picks").kind, UiAction::Kind::Apply);
    ui.finish_jobs();
    ASSERT_TRUE(ui.state.last_apply && ui.state.last_apply->applied) << ui.state.status;

    const test::TableSet written = test::read_table_set(table_dir(mod));
    EXPECT_EQ(written, test::read_table_set(table_dir(by_hand.mod_folder)));
    // Two sets that both lack a table would be equal as well, so each table is also required to
    // exist.
    for (const auto& [name, content] : written) EXPECT_TRUE(content.has_value()) << name;
}

INSTANTIATE_TEST_SUITE_P(Selections, LoadedThenAppliedTest,
                         ::testing::Values(ApplyCase{"exact_preset", exact_selection, EXACT_PRESET, false},
                                           ApplyCase{"gacha_preset", gacha_selection, GACHA_PRESET, false},
                                           ApplyCase{"exact_code", exact_selection, EXACT_PRESET, true},
                                           ApplyCase{"gacha_code", gacha_selection, GACHA_PRESET, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrell::ui::testing
