// Start-up (create), the action step of the frame cycle, and the run-mode choice.

#include "app/apply.h"
#include "app/player_files.h"
#include "app/start_up.h"
#include "app/state.h"
#include "app/words.h"
#include "app_fixture.h"
#include "fixtures/file_faults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vantrell {
namespace {

using test::AppFolders;
using test::read_table_set;
using Kind = UiAction::Kind;

using test::utf8;

// A Reloaded-II configuration under a fake APPDATA: the loader at `launcher`, one registered
// application (the game) and a Mods folder with the loader mod and its one dependency.
DiscoverySources write_reloaded_config(const test::TempDir& root, const std::filesystem::path& game_exe) {
    std::filesystem::path appdata = root.make_dir("appdata");
    std::filesystem::path apps = root.make_dir("reloaded/Apps");
    std::filesystem::path mods = root.make_dir("reloaded/Mods");
    nlohmann::json config{{"LauncherPath", utf8(root / "reloaded/Reloaded-II.exe")},
                          {"ApplicationConfigDirectory", utf8(apps)},
                          {"ModConfigDirectory", utf8(mods)}};
    root.write("appdata/Reloaded-Mod-Loader-II/ReloadedII.json", config.dump());
    nlohmann::json app{{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", utf8(game_exe)}};
    root.write("reloaded/Apps/granblue_fantasy_relink.exe/AppConfig.json", app.dump());
    root.write("reloaded/Mods/gbfrelink.utility.manager/ModConfig.json",
               R"({"ModId": "gbfrelink.utility.manager", "ModDependencies": ["reloaded.sharedlib.hooks"]})");
    root.write("reloaded/Mods/reloaded.sharedlib.hooks/ModConfig.json", R"({"ModId": "reloaded.sharedlib.hooks"})");
    return DiscoverySources{utf8(appdata), {}};
}

TEST(Create, FirstStartDetectsPathsWritesManifestAndTablesAndChecksRequirements) {
    AppFolders f;
    DiscoverySources discovery = write_reloaded_config(f.root, f.game_exe);

    AppState state = create(f.mod, discovery);
    state.jobs->settle(state);  // the window takes it in at a later frame

    EXPECT_EQ(state.paths.mod_folder, f.mod);
    EXPECT_EQ(state.paths.reloaded_path, utf8(f.root / "reloaded/Reloaded-II.exe"));
    EXPECT_EQ(state.paths.game_path, utf8(f.game_exe));
    EXPECT_EQ(state.selection.picks, (std::vector<Pick>{{0, 0, true}}));
    // The tables it wrote are said, once, with the ways on.
    EXPECT_TRUE(state.status.starts_with("Vantrell wrote its default pick into the mod's tables")) << state.status;
    EXPECT_FALSE(state.logo);
    EXPECT_EQ(state.lot_capacity, test::SYNTHETIC_LOT_CAPACITY);
    EXPECT_TRUE(state.requirements.mods_folder_found);
    EXPECT_TRUE(state.requirements.all_installed);
    EXPECT_EQ(state.requirements.required_mods.size(), 2u);

    EXPECT_EQ(test::file_content(f.manifest()), std::string(manifest_text()));
    EXPECT_EQ(read_table_set(f.tables()), test::expected_tables({.placed = {{test::WAR_ELEMENTAL_PLUS, 15}}}));
    // Start-up reads the settings but never writes them.
    EXPECT_FALSE(std::filesystem::exists(f.settings()));
}

TEST(Create, SavedPathsWinOverDetectedOnes) {
    AppFolders f;
    DiscoverySources discovery = write_reloaded_config(f.root, f.game_exe);
    nlohmann::json saved{{"reloaded_path", ""},
                         {"game_path", utf8(f.root / "elsewhere/granblue_fantasy_relink.exe")},
                         {"gacha_mode", true}};
    f.root.write("mod/picker_settings.json", saved.dump());
    f.root.write("elsewhere/granblue_fantasy_relink.exe", "MZ");

    AppState state = create(f.mod, discovery);

    EXPECT_EQ(state.paths.reloaded_path, utf8(f.root / "reloaded/Reloaded-II.exe"));
    EXPECT_EQ(state.paths.game_path, utf8(f.root / "elsewhere/granblue_fantasy_relink.exe"));
    EXPECT_TRUE(state.selection.gacha_mode);
    EXPECT_EQ(state.paths.game_source, PathSource::Saved);
    // That game folder holds no game data: the capacity falls back and only the manifest is written.
    EXPECT_EQ(state.lot_capacity, DEFAULT_LOT_CAPACITY);
    EXPECT_TRUE(std::filesystem::exists(f.manifest()));
    EXPECT_FALSE(std::filesystem::exists(f.mod / "GBFR"));
}

TEST(Create, NothingFoundStillStarts) {
    test::TempDir root;
    AppState state = create(root.path(), test::no_discovery());
    EXPECT_EQ(state.paths.reloaded_path, "");
    EXPECT_EQ(state.paths.game_path, "");
    EXPECT_EQ(state.lot_capacity, DEFAULT_LOT_CAPACITY);
    EXPECT_FALSE(state.requirements.mods_folder_found);
    EXPECT_EQ(state.status, START_STATUS);
}

// --- run_action ---

struct ActionFixture {
    AppFolders f;
    AppState state;

    ActionFixture() {
        state.paths = f.paths();
        state.game_tables = load_game_tables(state.paths.game_path);
        state.discovery = test::no_discovery();
        state.status = "before";
        state.lot_capacity = 7;
    }
};

// Built member by member: GCC 12 takes a braced one in a table for one that leaves its text unset.
UiAction action_of(UiAction::Kind kind, SigilGroup group = SigilGroup::Unique, std::size_t position = 0) {
    UiAction action;
    action.kind = kind;
    action.group = group;
    action.position = position;
    return action;
}

// A widget's edit: the selection it wants, saved unless only an open editor holds it.
UiAction change_to(std::vector<Pick> picks, SelectionChange change) {
    UiAction action = action_of(Kind::ChangeSelection);
    action.selection = Selection{};
    action.selection->picks = std::move(picks);
    action.change = change;
    return action;
}

// Actions that neither apply nor check: what they do to the picks and whether they save. The
// second pick's editor is open: opening another editor closes it, keeping its values, and saves.
TEST(RunAction, PickAndSaveActions) {
    const std::vector<Pick> start{{0, 3, false}, {22, 0, true}};
    struct Case {
        const char* name;
        UiAction action;
        std::vector<Pick> expected_picks;
        bool saves;
        std::string status = "before";
    };
    const Case cases[] = {
        {"None", action_of(Kind::None), start, false},
        {"SaveSettings", action_of(Kind::SaveSettings), start, true},
        {"AddUniqueTakesFirstFreeEntry",
         action_of(Kind::AddPick, SigilGroup::Unique),
         {{0, 3, false}, {22, 0, false}, {1, 0, true}},
         true},
        {"AddTransmarvel",
         action_of(Kind::AddPick, SigilGroup::Transmarvel),
         {{0, 3, false}, {22, 0, false}, {23, 0, true}},
         true},
        {"RemovePick",
         action_of(Kind::RemovePick, SigilGroup::Unique, 0),
         {{22, 0, true}},
         true,
         "Removed War Elemental+"},
        {"RemovePickOutOfRangeStillSaves", action_of(Kind::RemovePick, SigilGroup::Unique, 2), start, true},
        {"EditPick", action_of(Kind::EditPick, SigilGroup::Unique, 0), {{0, 3, true}, {22, 0, false}}, true},
        {"EditPickAlreadyOpen", action_of(Kind::EditPick, SigilGroup::Unique, 1), start, false},
        {"EditPickOutOfRange", action_of(Kind::EditPick, SigilGroup::Unique, 5), start, false},
        {"SavePick", action_of(Kind::SavePick, SigilGroup::Unique, 1), {{0, 3, false}, {22, 0, false}}, true},
        {"SavePickOutOfRangeStillSaves", action_of(Kind::SavePick, SigilGroup::Unique, 9), start, true},
        // Opened before anything remembered it (the first start's pick): closed as it is.
        {"CancelEditUnremembered",
         action_of(Kind::CancelEdit, SigilGroup::Unique, 1),
         {{0, 3, false}, {22, 0, false}},
         true},
        {"UndoWithoutRemoval", action_of(Kind::UndoRemove), start, false},
        {"ChangeSelection",
         change_to({{0, 3, false}, {5, 0, false}}, SelectionChange::Edit),
         {{0, 3, false}, {5, 0, false}},
         true},
        {"ChangeSelectionInTheOpenEditor",
         change_to({{0, 3, false}, {23, 0, true}}, SelectionChange::InEditor),
         {{0, 3, false}, {23, 0, true}},
         false},
        // An edit made in the frame of a button's action travels with it and is not lost.
        {"AnEditInTheFrameOfAnotherAction",
         [] {
             UiAction action = change_to({{0, 3, false}, {5, 0, false}}, SelectionChange::Edit);
             action.kind = Kind::UndoRemove;
             return action;
         }(),
         {{0, 3, false}, {5, 0, false}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionFixture x;
        x.state.selection.picks = start;

        run_action(x.state, c.action);

        EXPECT_EQ(x.state.selection.picks, c.expected_picks);
        EXPECT_EQ(x.state.status, c.status);
        EXPECT_EQ(x.state.lot_capacity, 7u);
        if (c.saves) {
            EXPECT_EQ(x.f.settings_file(), settings_text(x.state.selection, x.state.paths));
        } else {
            EXPECT_FALSE(x.f.settings_file());
        }
        EXPECT_FALSE(std::filesystem::exists(x.f.mod / "GBFR"));
    }
}

TEST(RunAction, RecheckReplacesRequirementsAndStatusWithoutSaving) {
    ActionFixture x;
    x.state.requirements = RequirementStatus{};
    x.state.discovery = write_reloaded_config(x.f.root, x.f.game_exe);
    x.state.jobs = std::make_unique<JobRunner>(JobRunner::Mode::Workers);  // as in the window

    run_action(x.state, {Kind::RecheckRequirements});
    EXPECT_EQ(x.state.status, RECHECKING_STATUS);
    x.state.jobs->settle(x.state);

    EXPECT_EQ(x.state.status, RECHECKED_STATUS);
    EXPECT_TRUE(x.state.requirements.all_installed);
    EXPECT_EQ(x.state.requirements.required_mods.size(), 2u);
    EXPECT_FALSE(x.f.settings_file());
}

TEST(RunAction, ApplySuccessSetsStatusCapacityAndSaves) {
    ActionFixture x;
    x.state.selection.picks = {{22, 9, false}};

    run_action(x.state, {Kind::Apply});

    EXPECT_EQ(x.state.status, APPLIED_STATUS);
    EXPECT_EQ(x.state.lot_capacity, test::SYNTHETIC_LOT_CAPACITY);
    EXPECT_EQ(x.f.settings_file(), settings_text(x.state.selection, x.state.paths));
    // Aegis V+ rolls from lists 3 and 4: its ninth choice is the first trait of list 4, after the
    // eight of list 3.
    EXPECT_EQ(read_table_set(x.f.tables()),
              test::expected_tables(
                  {.placed = {{test::AEGIS_V_PLUS, 15}}, .pinned = {{test::AEGIS_V_PLUS, test::AUTOREVIVE_TRAIT}}}));
}

TEST(RunAction, FailedApplyThenSuccessfulOne) {
    for (Kind kind : {Kind::Apply, Kind::ApplyAndRun}) {
        SCOPED_TRACE(kind == Kind::Apply ? "Apply" : "ApplyAndRun");
        ActionFixture x;
        x.f.block_table_folder();

        run_action(x.state, {kind});

        const std::string prefix = "Could not write tables: ";
        ASSERT_EQ(x.state.status.rfind(prefix, 0), 0u) << x.state.status;
        const std::string suffix = ". Is the game running / folder read-only?";
        bool has_suffix = x.state.status.size() > prefix.size() + suffix.size() &&
                          x.state.status.compare(x.state.status.size() - suffix.size(), suffix.size(), suffix) == 0;
        EXPECT_EQ(has_suffix, kind == Kind::Apply) << x.state.status;
        EXPECT_GT(x.state.status.size(), prefix.size() + (has_suffix ? suffix.size() : 0));
        EXPECT_EQ(x.state.lot_capacity, test::SYNTHETIC_LOT_CAPACITY);
        EXPECT_FALSE(x.f.settings_file());

        x.f.unblock_table_folder();
        run_action(x.state, {kind});

        // No Reloaded-II path is set, so the run step only reports that.
        EXPECT_EQ(x.state.status,
                  kind == Kind::Apply
                      ? std::string(APPLIED_STATUS)
                      : std::string("Picks applied & saved. Reloaded-II.exe not found - set its path "
                                    "below (Browse), or launch the game through Reloaded-II yourself."));
        EXPECT_EQ(x.f.settings_file(), settings_text(x.state.selection, x.state.paths));
    }
}

TEST(RunAction, UnreadableGameTablesSayWhyForBothApplyButtons) {
    for (Kind kind : {Kind::Apply, Kind::ApplyAndRun}) {
        ActionFixture x;
        x.state.paths = x.f.paths_without_game();
        const std::string reason = game_data_sentence(*read_base_images(x.state.paths.game_path).error);

        run_action(x.state, {kind});

        EXPECT_EQ(x.state.status, "Could not read the game's tables: " + reason);
        EXPECT_EQ(x.state.lot_capacity, 7u);
        EXPECT_FALSE(x.f.settings_file());
        EXPECT_FALSE(std::filesystem::exists(x.f.mod / "GBFR"));
    }
}

// The player's actions against the disk lane in the window: whatever the order of saves, applies
// and edits, the settings file ends with the selection last shown, and the tables with the one
// last applied. A save behind a refused apply writes nothing, unless the player's own save waited.
TEST(RunAction, TheSettingsFileEndsWithTheLastEditWhateverTheOrderOfSavesAndApplies) {
    const Selection b = test::one_pick(22);
    const Selection c = test::one_pick(23);
    Selection refused;
    refused.gacha_mode = true;  // an empty pool
    struct Case {
        const char* name;
        std::vector<std::pair<Selection, bool>> steps;  // the selection shown, then saved (false) or applied
        std::optional<Selection> settings;              // none: no file
        std::optional<Selection> tables;                // none: no tables of ours
    };
    const Case cases[] = {
        {"save, apply, edit within the delay", {{b, false}, {b, true}, {c, false}}, c, b},
        {"apply, edit within the delay", {{b, true}, {c, false}}, c, b},
        {"a refused apply alone", {{refused, true}}, std::nullopt, std::nullopt},
        {"save, then a refused apply", {{refused, false}, {refused, true}}, refused, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolders f;
        AppState state = create(f.mod, test::no_discovery(), RunMode::Window);
        state.jobs->settle(state);
        state.paths = f.paths();
        ASSERT_FALSE(f.settings_file());
        for (const auto& [selection, apply] : c.steps) {
            state.selection = selection;
            // Each step well within the save's delay.
            if (apply) {
                start_apply(state, ApplyCaller::ApplyButton);
            } else {
                save_selection(state);
            }
        }
        state.jobs->settle(state);
        EXPECT_EQ(f.settings_file(),
                  c.settings ? std::optional(settings_text(*c.settings, state.paths)) : std::nullopt);
        if (c.tables) {
            AppFolders alone;  // the same selection applied in a folder of its own
            ASSERT_TRUE(apply(*c.tables, alone.paths()).ok());
            EXPECT_TRUE(read_table_set(f.tables()) == read_table_set(alone.tables()));
        } else {
            EXPECT_FALSE(std::filesystem::exists(f.tables() / "gacha_lot.tbl"));
        }
    }
}

// --- run mode ---

TEST(RunMode, OnlyAnExactApplyOrRemoveArgumentMeansHeadless) {
    struct Case {
        std::vector<std::string> arguments;
        bool headless;
    };
    const Case cases[] = {
        {{"Vantrell.exe"}, false},
        {{"Vantrell.exe", "--apply"}, true},
        {{"Vantrell.exe", "x", "--apply", "--verbose"}, true},
        {{"--apply"}, true},  // the program path counts too
        {{"Vantrell.exe", "--Apply"}, false},
        {{"Vantrell.exe", "--apply "}, false},
        {{"Vantrell.exe", " --apply"}, false},
        {{"Vantrell.exe", "--apply=1"}, false},
        {{"Vantrell.exe", "-apply"}, false},
        {{"Vantrell.exe", "/apply"}, false},
        {{"Vantrell.exe", "--remove"}, true},
        {{"Vantrell.exe", "x", "--remove"}, true},
        {{"Vantrell.exe", "--Remove"}, false},
        {{"Vantrell.exe", "--remove=1"}, false},
        {{"Vantrell.exe", "remove"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headless_requested(c.arguments), c.headless) << testing::PrintToString(c.arguments);
    }
}

// --code and --preset take the argument after them, whatever it is; one of them, once, and only
// for an apply. --remove removes, and goes with neither --apply nor a selection.
TEST(RunMode, TheOptionsOfAHeadlessRun) {
    const std::string one = std::string(ONE_SELECTION_OPTION_SENTENCE);
    const std::string both = std::string(APPLY_OR_REMOVE_SENTENCE);
    const std::string no_selection = std::string(REMOVE_TAKES_NO_SELECTION_SENTENCE);
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> code;
        std::optional<std::string> preset;
        std::string problem;
        HeadlessCommand command = HeadlessCommand::Apply;
    };
    const Case cases[] = {
        {{"Vantrell.exe", "--remove"}, {}, {}, "", HeadlessCommand::Remove},
        {{"Vantrell.exe", "x", "--remove", "y"}, {}, {}, "", HeadlessCommand::Remove},
        {{"Vantrell.exe", "--remove", "--apply"}, {}, {}, both, HeadlessCommand::Remove},
        {{"Vantrell.exe", "--apply", "--remove"}, {}, {}, both, HeadlessCommand::Remove},
        {{"Vantrell.exe", "--remove", "--code", "VT1-abc"}, {}, {}, no_selection, HeadlessCommand::Remove},
        {{"Vantrell.exe", "--preset", "--remove"}, {}, {}, no_selection, HeadlessCommand::Remove},
        {{"--code", "--remove"}, {}, {}, "", HeadlessCommand::Remove},  // the program path is no option
        {{"Vantrell.exe", "--apply"}, {}, {}, ""},
        {{"Vantrell.exe", "--apply", "--code", "VT1-abc"}, "VT1-abc", {}, ""},
        {{"Vantrell.exe", "--preset", "Aegis farm", "--apply"}, {}, "Aegis farm", ""},
        {{"Vantrell.exe", "--apply", "--preset", "--code"}, {}, "--code", ""},
        {{"Vantrell.exe", "--apply", "--Code", "VT1-abc"}, {}, {}, ""},
        {{"--code", "--apply"}, {}, {}, ""},  // the program path is no option
        {{"Vantrell.exe", "--apply", "--code"},
         {},
         {},
         "--code needs the code after it (Vantrell.exe --apply --code <code>); nothing was applied."},
        {{"Vantrell.exe", "--apply", "--preset"},
         {},
         {},
         "--preset needs the preset's name after it (Vantrell.exe --apply --preset \"<name>\"); nothing was applied."},
        {{"Vantrell.exe", "--apply", "--code", "a", "--preset", "b"}, "a", "b", one},
        {{"Vantrell.exe", "--code", "a", "--apply", "--code", "b"}, "b", {}, one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const HeadlessRequest request = headless_request(c.arguments);
        EXPECT_EQ(request.command, c.command);
        EXPECT_EQ(request.problem, c.problem);
        if (!c.problem.empty()) continue;
        EXPECT_EQ(request.code, c.code);
        EXPECT_EQ(request.preset, c.preset);
    }
}

// presets.json that cannot be read for now (another program holds it) is neither moved nor saved
// over; a Re-check that reads it brings its presets back.
TEST(AppState, PresetsThatCannotBeReadForNowStayInPlaceUntilARecheckReadsThem) {
    AppFolders f;
    const std::string presets = R"({"presets": [{"name": "Farm", "picks": [{"sigil": "Aegis V+"}]}]})";
    f.root.write("mod/presets.json", presets);
    const auto held_file = [](platform::FileStep step, const std::filesystem::path& target) {
        return step == platform::FileStep::Read && target.filename() == "presets.json"
                   ? std::make_error_code(std::errc::permission_denied)
                   : std::error_code();
    };
    std::optional<AppState> state;
    {
        test::StepHookScope held(held_file);
        state.emplace(create(f.mod, test::no_discovery()));
        state->jobs->settle(*state);
        EXPECT_TRUE(state->presets.held);
        EXPECT_TRUE(state->presets.presets.empty());
        EXPECT_NE(state->status.find(PRESETS_HELD_STATUS), std::string::npos) << state->status;

        ASSERT_EQ(save_preset_as(state->presets, "Mine", test::one_pick(22), false).outcome, SaveAsOutcome::Added);
        save_presets_file(*state);
        state->jobs->settle(*state);
        EXPECT_EQ(state->status, presets_not_saved_status(PRESETS_HELD_CLAUSE));
    }
    EXPECT_EQ(test::file_content(f.mod / "presets.json"), presets);
    EXPECT_FALSE(std::filesystem::exists(f.mod / "presets.unreadable.json"));

    run_action(*state, {UiAction::Kind::RecheckRequirements});
    state->jobs->settle(*state);
    EXPECT_FALSE(state->presets.held);
    ASSERT_EQ(state->presets.presets.size(), 1u);
    EXPECT_EQ(state->presets.presets[0].name, "Farm");
}

}  // namespace
}  // namespace vantrell
