// What the player reads about a pasted code and about presets.

#include "app/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrell {
namespace {

struct SummaryCase {
    // Printed when the row fails, to tell apart rows whose sentences are nearly the same.
    const char* what;
    Selection selection;
    std::string expected;
};

// Builds a selection that stays in exact mode by leaving gacha_mode at its default. The pool and
// trait mask keep their defaults too, so a test can add to them afterwards.
Selection exact(std::vector<Pick> picks, bool sigil_only = true) {
    Selection s;
    s.picks = std::move(picks);
    s.sigil_only = sigil_only;
    return s;
}

// Takes sigil indexes to put in the pool and trait indexes to rule out. The mask records what is
// allowed, so an exclusion writes 0 into it and an empty list leaves each trait allowed.
// sigil_only keeps its default, which the summaries below show as "sigils only".
Selection gacha(std::vector<std::size_t> pool, std::vector<std::size_t> excluded) {
    Selection s;
    s.gacha_mode = true;
    for (std::size_t i : pool) s.gacha_pool[i] = true;
    for (std::size_t t : excluded) s.trait_allowed[t] = 0;
    return s;
}

// A selection stores picks and pool side by side, whichever mode is on. The summary must speak of
// the active mode alone, or the player would read about settings that have no effect.
TEST(SelectionSummary, NamesWhatTheActiveModeGives) {
    std::vector<Pick> fourteen;
    // Indexes 22 to 35 give 14 picks. The expected text names the first 12 and ends in "and 2
    // more".
    for (std::size_t i = 22; i < 36; ++i) fourteen.push_back(Pick{i, 0, false});
    // Gacha mode with a leftover pick: the pick must not show, but turning sigil_only off must
    // still change the ending to "wrightstones too".
    Selection gacha_with_picks = gacha({0}, {});
    gacha_with_picks.picks = {Pick{22, 1, false}};
    gacha_with_picks.sigil_only = false;
    // The reverse case: exact mode with an entry left in the pool, which the summary must not
    // mention.
    Selection exact_with_pool = exact({Pick{22, 0, false}});
    exact_with_pool.gacha_pool[0] = true;

    // A pick's second number 0 reads as "Random" where the sigil can roll a second trait, and adds
    // nothing for Alpha+ or Natural Defenses. The number 72 reads as Supplementary DMG, the trait
    // that the exclusion row reaches at mask index 71. Entries 6, 15 and 16 are named as exact
    // picks but are not counted in a gacha pool, so that pool reads as empty. Ten pool entries
    // show eight names and "2 more", a shorter list than the one for picks.
    const std::vector<SummaryCase> cases = {
        {"picks with and without pins, a fixed trait",
         exact({Pick{22, 0, false}, Pick{40, 49, true}, Pick{11, 0, false}}),
         "3 exact picks: Aegis V+ (Random), Guts V+ (Drain), Alpha+; sigils only"},
        {"one pick, wrightstones too", exact({Pick{0, 72, false}}, false),
         "1 exact pick: War Elemental+ (Supplementary DMG); wrightstones too"},
        {"no second trait, and the two Immortal Shell+ entries",
         exact({Pick{6, 0, false}, Pick{15, 0, false}, Pick{16, 0, false}}),
         "3 exact picks: Natural Defenses, Immortal Shell+, Immortal Shell+ (with Crabvestment Returns); sigils only"},
        {"no picks", exact({}), "No exact picks; sigils only"},
        {"more picks than are named", exact(fourteen),
         "14 exact picks: Aegis V+ (Random), Attack Power V+ (Random), Autorevive V+ (Random), Cascade V+ (Random), "
         "Celestial Aqua V+ (Random), Celestial Incendo V+ (Random), Celestial Lumen V+ (Random), Celestial Nyx V+ "
         "(Random), Celestial Terra V+ (Random), Celestial Ventus V+ (Random), Critical Hit Rate V+ (Random), Damage "
         "Cap V+ (Random) and 2 more; sigils only"},
        {"exact mode does not speak of the stored pool", exact_with_pool,
         "1 exact pick: Aegis V+ (Random); sigils only"},
        {"gacha with pool and exclusions", gacha({0, 22}, {0, 2}),
         "Gacha mode: 2 sigils in the pool (War Elemental+, Aegis V+), 2 second traits excluded (ATK, HP); sigils "
         "only"},
        {"gacha, one of each", gacha({22}, {71}),
         "Gacha mode: 1 sigil in the pool (Aegis V+), 1 second trait excluded (Supplementary DMG); sigils only"},
        {"gacha names the allowed traits when they are fewer",
         [] {
             Selection s = gacha({22}, {});
             // Leaves just indexes 0 and 1 allowed. Naming the two allowed traits is shorter than
             // naming the excluded ones, so the sentence switches from "excluded" to "allowed".
             for (std::size_t t = 2; t < TRAIT_COUNT; ++t) s.trait_allowed[t] = 0;
             return s;
         }(),
         "Gacha mode: 1 sigil in the pool (Aegis V+), 2 second traits allowed (ATK, Critical Hit Rate); sigils only"},
        {"gacha with none checked leaves the rolls alone",
         [] {
             Selection s = gacha({22}, {});
             // Clears the whole mask. With nothing checked the filter does not apply, so the text
             // says that no trait is excluded, not that all of them are.
             s.trait_allowed = TraitMask{};
             return s;
         }(),
         "Gacha mode: 1 sigil in the pool (Aegis V+), no second trait excluded; sigils only"},
        {"gacha counts only entries it rolls", gacha({6, 15, 16}, {}),
         "Gacha mode: an empty pool, no second trait excluded; sigils only"},
        {"gacha does not speak of the picks", gacha_with_picks,
         "Gacha mode: 1 sigil in the pool (War Elemental+), no second trait excluded; wrightstones too"},
        {"a long pool", gacha({56, 57, 58, 59, 60, 61, 62, 63, 64, 65}, {}),
         "Gacha mode: 10 sigils in the pool (Fearless Drive+ (Protagonist), Fearless Spirit+ (Protagonist), Fearless "
         "Heart+ (Protagonist), Fearless Soul+ (Protagonist), Guardian's Conviction+ (Katalina), Guardian's Honor+ "
         "(Katalina), Guardian's Warpath+ (Katalina), Guardian's Awakening+ (Katalina) and 2 more), no second trait "
         "excluded; sigils only"},
    };
    for (const SummaryCase& c : cases) EXPECT_EQ(selection_summary(c.selection), c.expected) << c.what;
}

struct ProblemCase {
    // Carries the details that some problems need, such as a version or an id; rows set just the
    // fields their sentence uses and leave the others at their defaults.
    ShareCodeFailure failure;
    std::string expected;
};

TEST(ShareCodeProblemSentence, SaysWhatIsWrongInOneSentence) {
    using P = ShareCodeProblem;
    // Unknown ids are printed as eight uppercase hex digits, so 0x0012ABCD keeps its leading
    // zeros, while known ids are turned into names. TraitNotInPool has two wordings: a real trait
    // id is a pin the sigil cannot roll, and NONE_ID is a request for no second trait on a sigil
    // that cannot come without one.
    const std::vector<ProblemCase> cases = {
        {{.problem = P::NotACode},
         "This is not a Vantrell code: a code starts with VT1- and holds only letters, digits, - and _."},
        {{.problem = P::NewerFormat, .version = 3},
         "This code was made by a newer Vantrell (code format 3); update Vantrell to load it."},
        {{.problem = P::Damaged},
         "This code is damaged (a character is wrong, missing or extra); copy the whole code again from where it was "
         "shared."},
        {{.problem = P::UnknownSigil, .sigil_id = 0x0012ABCD},
         "This code names a sigil this release of Vantrell does not know (id 0012ABCD); it was probably made by a "
         "newer Vantrell, so update Vantrell to load it."},
        {{.problem = P::UnknownTrait, .trait_id = 0xDEADBEEF},
         "This code names a second trait this release of Vantrell does not know (id DEADBEEF); it was probably made "
         "by a newer Vantrell, so update Vantrell to load it."},
        {{.problem = P::TraitNotInPool, .sigil_id = 0x9C2399DA, .trait_id = 0x50079A1C},
         "This code pins ATK on Aegis V+, which that sigil cannot roll in this release of Vantrell; it was probably "
         "made by a newer Vantrell, so update Vantrell to load it."},
        {{.problem = P::TraitNotInPool, .sigil_id = 0xF2C84D4F, .trait_id = NONE_ID},
         "This code asks for Natural Defenses without a second trait, which this release of Vantrell cannot give; it "
         "was probably made by a newer Vantrell, so update Vantrell to load it."},
        {{.problem = P::TooLong},
         "The pasted text is longer than 4 KB, far longer than any Vantrell code; copy just the code."},
    };
    for (const ProblemCase& c : cases) EXPECT_EQ(share_code_problem_sentence(c.failure), c.expected);
}

// Limits are written out in the expected texts, 40 characters for a name and 200 presets, so a
// change to either limit has to be made here as well.
TEST(PresetSentences, NameTheNameAndWhatHappened) {
    EXPECT_EQ(save_as_sentence({.outcome = SaveAsOutcome::Added, .name = "Farm"}),
              "Saved the current selection as the preset \"Farm\".");
    EXPECT_EQ(save_as_sentence({.outcome = SaveAsOutcome::NameTaken, .name = "Farm"}),
              "A preset named \"Farm\" already exists.");
    // No name is set here: a bad name is answered with the rule it broke, without quoting it.
    EXPECT_EQ(save_as_sentence({.outcome = SaveAsOutcome::BadName, .name_problem = PresetNameProblem::TooLong}),
              "A preset name can have at most 40 characters.");
    EXPECT_EQ(save_as_sentence({.outcome = SaveAsOutcome::Full}),
              "You already have 200 presets, the most Vantrell keeps; delete one you no longer need first.");

    // An empty store gets its own ending, since a list of the existing presets would have nothing
    // in it.
    PresetStore store;
    EXPECT_EQ(unknown_preset_sentence("Farm", store),
              "There is no preset named \"Farm\": presets.json holds no presets.");
    // Once presets exist, the sentence lists their names in quotes so that the player can spot a
    // typing mistake.
    store.presets = {Preset{"Aegis", Selection{}}, Preset{"Guts", Selection{}}};
    EXPECT_EQ(unknown_preset_sentence("Farm", store),
              "There is no preset named \"Farm\"; the presets are \"Aegis\", \"Guts\".");
}

TEST(PresetSentences, ALoadWithManyNotesNamesTheFirstThree) {
    PresetsLoad load;
    load.outcome = PresetsLoad::Outcome::Read;
    // The name of the copy that keeps the file as it was; the status ends with it so the player
    // knows where to find what was left out.
    load.kept_as = "presets.unreadable.json";
    // Four notes of different kinds, one more than the status spells out. Their order matters,
    // because the first three are named and the rest are counted. A position is printed as stored:
    // 4 becomes "entry 4".
    load.notes = {
        PresetNote{.kind = PresetNote::Kind::DuplicateName, .name = "farm"},
        PresetNote{.kind = PresetNote::Kind::NotAPreset, .position = 4},
        PresetNote{.kind = PresetNote::Kind::LeftOut,
                   .name = "Farm",
                   .left_out = LeftOut{LeftOut::Kind::PinNotInPool, "ATK", "Aegis V+"}},
        PresetNote{.kind = PresetNote::Kind::TooMany, .count = 2},
    };
    // The three phrases are joined by commas inside one pair of brackets, and the fourth note
    // becomes "and 1 more".
    EXPECT_EQ(presets_load_status(load),
              "Parts of presets.json were left out (a second preset is named \"farm\", entry 4 of the list is not a "
              "preset with a name, preset \"Farm\" pins ATK on Aegis V+, which cannot roll it (it is random now) and 1 "
              "more); the file as it was is kept as presets.unreadable.json in the mod folder.");
    // The fourth note's wording is hidden behind "1 more" above, so it is checked here directly.
    EXPECT_EQ(preset_note_phrase(load.notes[3]), "2 presets come after the first 200");
}

}  // namespace
}  // namespace vantrell
