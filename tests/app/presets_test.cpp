// presets.json and its presets: names, the changes in memory, the file's text, and what loading
// does with damaged, oversized and partly unusable files.

#include "app/player_files.h"
#include "app/words.h"
#include "fixtures/file_faults.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrell {
namespace {

// Positions in the sigil list, used as the first value of a Pick and as an index into gacha_pool.
// The text tests below tie them to the names in the file: 0 is "War Elemental+", 11 "Alpha+", 22
// "Aegis V+" and 40 "Guts V+". A change in the list's order has to be followed here.
constexpr std::size_t WAR_ELEMENTAL = 0;
constexpr std::size_t ALPHA = 11;
constexpr std::size_t AEGIS_V = 22;  // lists 3 and 4: Cascade is its first trait
constexpr std::size_t GUTS_V = 40;

// Assigns the picks instead of adding to them, so nothing a default Selection may hold in that
// member survives, and exact({}) really has no picks. The other members keep their defaults, which
// the expected text further down shows as gacha_mode false and sigil_only true.
Selection exact(std::vector<Pick> picks) {
    Selection s;
    s.picks = std::move(picks);
    return s;
}

// Moves every kind of member the file stores away from its default: mode, sigil_only, pool,
// excluded trait and picks. A save or load that dropped one of them would therefore make the
// comparison fail, which a default selection could not show.
Selection gacha_selection() {
    Selection s;
    s.picks = {Pick{GUTS_V, 0, false}};
    s.gacha_mode = true;
    s.sigil_only = false;
    s.gacha_pool[WAR_ELEMENTAL] = true;
    s.gacha_pool[AEGIS_V] = true;
    s.trait_allowed[0] = 0;  // ATK
    return s;
}

// Here n counts units, not bytes: 40 times the two-byte "\xC3\xA9" is 80 bytes but 40 characters,
// and the name limit is tested on that difference.
std::string repeat(std::string_view unit, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += unit;
    return out;
}

// ---- names

struct NameCase {
    const char* what;
    // As the player types it; the member below is the trimmed name expected back, given for
    // refused names too.
    std::string typed;
    std::string name;
    PresetNameProblem problem;
};

// The limit is 40 characters after trimming. Forty four-byte characters pass at 160 bytes while 41
// plain letters fail at 41 bytes, so bytes are not what is counted; three blanks on both sides of
// 40 letters make 46 typed characters and still pass. A tab or line break is trimmed at the ends
// but makes the name NotText when it stands inside.
TEST(PresetName, IsTrimmedCountedInCharactersAndRefusesControlCharacters) {
    const std::vector<NameCase> cases = {
        {"plain", "Aegis farm", "Aegis farm", PresetNameProblem::None},
        {"blanks and tabs around", "  Aegis farm \t\n", "Aegis farm", PresetNameProblem::None},
        {"no-break and ideographic spaces around",
         "\xC2\xA0\xE3\x80\x80"
         "Farm\xE2\x80\xAF",
         "Farm", PresetNameProblem::None},
        {"Japanese", "\xE5\x91\xA8\xE5\x9B\x9E", "\xE5\x91\xA8\xE5\x9B\x9E", PresetNameProblem::None},
        {"empty", "", "", PresetNameProblem::Empty},
        {"white space only", " \t\xE3\x80\x80 ", "", PresetNameProblem::Empty},
        {"40 letters", std::string(40, 'a'), std::string(40, 'a'), PresetNameProblem::None},
        {"41 letters", std::string(41, 'a'), std::string(41, 'a'), PresetNameProblem::TooLong},
        {"40 two-byte letters", repeat("\xC3\xA9", 40), repeat("\xC3\xA9", 40), PresetNameProblem::None},
        {"41 two-byte letters", repeat("\xC3\xA9", 41), repeat("\xC3\xA9", 41), PresetNameProblem::TooLong},
        {"40 four-byte characters", repeat("\xF0\x9F\xA6\x80", 40), repeat("\xF0\x9F\xA6\x80", 40),
         PresetNameProblem::None},
        {"40 letters once trimmed", "   " + std::string(40, 'b') + "   ", std::string(40, 'b'),
         PresetNameProblem::None},
        {"a line break inside", "Aegis\nfarm", "Aegis\nfarm", PresetNameProblem::NotText},
        {"a tab inside", "Aegis\tfarm", "Aegis\tfarm", PresetNameProblem::NotText},
        {"a C1 control inside",
         "Aegis\xC2\x85"
         "farm",
         "Aegis\xC2\x85"
         "farm",
         PresetNameProblem::NotText},
        {"bytes that are not UTF-8", "Farm\xFF", "Farm\xFF", PresetNameProblem::NotText},
    };
    for (const NameCase& c : cases) {
        const PresetNameCheck check = check_preset_name(c.typed);
        EXPECT_EQ(check.problem, c.problem) << c.what;
        // The trimmed name comes back whatever the verdict: 41 letters are returned whole, not cut
        // to 40, and white space alone returns an empty name.
        EXPECT_EQ(check.name, c.name) << c.what;
    }
}

// ---- changes in memory

TEST(PresetStoreChanges, SaveAsFindAndDeleteMatchNamesWithoutCase) {
    PresetStore store;
    const Selection first = exact({Pick{AEGIS_V, 1, true}});
    // The last argument says whether a taken name may be replaced: with false a match ends as
    // NameTaken, with true the stored preset is overwritten. The literals are split after the hex
    // escapes because the letter "e" that follows is a hex digit and would otherwise be read as
    // part of the escape.
    SaveAsResult r = save_preset_as(store,
                                    "  \xC3\x89p\xC3\xA9"
                                    "e farm ",
                                    first, false);
    EXPECT_EQ(r.outcome, SaveAsOutcome::Added);
    EXPECT_EQ(r.name,
              "\xC3\x89p\xC3\xA9"
              "e farm");
    // Asserted, not expected, because the next check indexes the first preset and must not run on
    // an empty list.
    ASSERT_EQ(store.presets.size(), 1u);
    // Stored as content: the pick open in the editor is closed.
    EXPECT_EQ(store.presets[0].selection.picks, (std::vector<Pick>{Pick{AEGIS_V, 1, false}}));

    EXPECT_EQ(save_preset_as(store, "Guts", exact({Pick{GUTS_V, 0, false}}), false).outcome, SaveAsOutcome::Added);
    // Case is ignored beyond ASCII as well: the stored name has a capital and then a small
    // accented letter, the one searched for has them the other way round, and both meet at
    // position 0.
    EXPECT_EQ(find_preset(store,
                          "\xC3\xA9P\xC3\x89"
                          "E FARM"),
              0u);
    // The name searched for is trimmed like a typed one, so the blanks do not matter, but it has
    // to match whole: "Gut" does not find "Guts".
    EXPECT_EQ(find_preset(store, " guts "), 1u);
    EXPECT_EQ(find_preset(store, "Gut"), std::nullopt);

    // A copy of the whole store, so that the comparison after the refused save covers every preset
    // and not just the one whose name was taken.
    const PresetStore before = store;
    r = save_preset_as(store, "GUTS", gacha_selection(), false);
    EXPECT_EQ(r.outcome, SaveAsOutcome::NameTaken);
    EXPECT_EQ(r.position, 1u);
    EXPECT_EQ(store, before);

    // Replacing keeps the preset's place in the list but takes over the new spelling: "Guts" at
    // position 1 becomes "GUTS" at position 1, with the gacha selection as its content.
    r = save_preset_as(store, "GUTS", gacha_selection(), true);
    EXPECT_EQ(r.outcome, SaveAsOutcome::Replaced);
    EXPECT_EQ(r.position, 1u);
    ASSERT_EQ(store.presets.size(), 2u);
    EXPECT_EQ(store.presets[1], (Preset{"GUTS", gacha_selection()}));

    // Permission to replace does not help a bad name: the name is judged on its own, the outcome
    // carries the reason, and the store keeps its two presets.
    r = save_preset_as(store, "Bad\nname", first, true);
    EXPECT_EQ(r.outcome, SaveAsOutcome::BadName);
    EXPECT_EQ(r.name_problem, PresetNameProblem::NotText);
    EXPECT_EQ(store.presets.size(), 2u);

    EXPECT_FALSE(delete_preset(store, "nothing of that name"));
    // Deleting matches names the way finding does. The presets behind the deleted one move up, so
    // "GUTS" goes from position 1 to 0, and positions taken before a delete no longer hold after
    // it.
    EXPECT_TRUE(delete_preset(store,
                              "\xC3\xA9p\xC3\xA9"
                              "e FARM"));
    ASSERT_EQ(store.presets.size(), 1u);
    EXPECT_EQ(store.presets[0].name, "GUTS");
}

TEST(PresetStoreChanges, AFullStoreTakesNoNewNameButStillReplaces) {
    PresetStore store;
    // Fills the store to its limit with "p0", "p1" and so on. The names have to differ, since a
    // repeated one would end as NameTaken and leave the store short of full.
    for (std::size_t i = 0; i < PRESETS_MAX_COUNT; ++i) {
        std::string name(1, 'p');
        name += std::to_string(i);
        ASSERT_EQ(save_preset_as(store, name, Selection{}, false).outcome, SaveAsOutcome::Added);
    }
    // The limit applies to new names only. "P7" matches the stored "p7" without regard to case, so
    // replacing it succeeds and the count stays at the maximum.
    EXPECT_EQ(save_preset_as(store, "one more", Selection{}, false).outcome, SaveAsOutcome::Full);
    EXPECT_EQ(save_preset_as(store, "P7", gacha_selection(), true).outcome, SaveAsOutcome::Replaced);
    EXPECT_EQ(store.presets.size(), PRESETS_MAX_COUNT);
}

// ---- the text

TEST(PresetsText, IsTheSettingsFilesSelectionKeysWithANameInByteOrder) {
    // In a pick, the second value 0 is written as "Random" and 1 as the first trait the sigil can
    // be pinned to, "Cascade" for this one. The picks are expected in the order given here, not
    // sorted by sigil.
    Selection s = exact({Pick{AEGIS_V, 1, false}, Pick{ALPHA, 0, false}});
    s.gacha_pool[WAR_ELEMENTAL] = true;
    // Written the other way round from how it is held: the file lists the traits that are
    // excluded, so a single 0 among the allowed traits gives a list with one name.
    s.trait_allowed[71] = 0;
    // Compared byte for byte, so indentation and key order are part of the format. The keys are
    // sorted, which puts "name" between "gacha_traits_excluded" and "picks" instead of first.
    // Quotes in a name are escaped, other UTF-8 text is written as it is, and no line break
    // follows the last brace.
    const std::string expected =
        "{\n"
        "  \"presets\": [\n"
        "    {\n"
        "      \"gacha_mode\": false,\n"
        "      \"gacha_pool\": [\n"
        "        \"War Elemental+\"\n"
        "      ],\n"
        "      \"gacha_traits_excluded\": [\n"
        "        \"Supplementary DMG\"\n"
        "      ],\n"
        "      \"name\": \"Aegis \\\"farm\\\" \xE5\x91\xA8\",\n"
        "      \"picks\": [\n"
        "        {\n"
        "          \"sigil\": \"Aegis V+\",\n"
        "          \"sub\": \"Cascade\"\n"
        "        },\n"
        "        {\n"
        "          \"sigil\": \"Alpha+\",\n"
        "          \"sub\": \"Random\"\n"
        "        }\n"
        "      ],\n"
        "      \"sigil_only\": true\n"
        "    }\n"
        "  ]\n"
        "}";
    EXPECT_EQ(presets_text({Preset{"Aegis \"farm\" \xE5\x91\xA8", s}}), expected);
    // An empty store still writes the "presets" key with an empty list. Without the key, the text
    // would be read back as NoPresetList.
    EXPECT_EQ(presets_text({}), "{\n  \"presets\": []\n}");
}

// Goes through text and back with pinned and unpinned picks, a gacha selection and a preset with
// no picks. Empty notes matter as much as equal presets: a note would mean that the reader rejects
// something the writer produces.
TEST(PresetsText, ReadsBackWhatItWrites) {
    const std::vector<Preset> presets = {
        Preset{"exact", exact({Pick{AEGIS_V, 16, false}, Pick{15, 0, false}, Pick{16, 0, false}})},
        Preset{"gacha", gacha_selection()},
        Preset{"no picks", exact({})},
    };
    const PresetsParse parse = parse_presets_text(presets_text(presets));
    EXPECT_EQ(parse.damage, PresetsDamage::None);
    EXPECT_EQ(parse.presets, presets);
    EXPECT_TRUE(parse.notes.empty());
}

struct DamageCase {
    const char* what;
    // The whole content of a file, handed to the parser directly without touching the disk.
    std::string text;
    PresetsDamage damage;
};

// Two different verdicts: NotJson when the text does not parse, which includes an empty text and
// anything after the closing brace, and NoPresetList when it parses but its top is not an object
// with a list under "presets". Byte-order marks in front are skipped, even two of them.
TEST(PresetsText, TellsATextThatIsNoPresetsFile) {
    const std::vector<DamageCase> cases = {
        {"not JSON", "{\"presets\": [", PresetsDamage::NotJson},
        {"empty", "", PresetsDamage::NotJson},
        {"text after the value", "{\"presets\": []} x", PresetsDamage::NotJson},
        {"a list at the top", "[]", PresetsDamage::NoPresetList},
        {"no presets key", "{\"picks\": []}", PresetsDamage::NoPresetList},
        {"presets not a list", "{\"presets\": {\"name\": \"a\"}}", PresetsDamage::NoPresetList},
        {"fine, after byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{\"presets\": []}", PresetsDamage::None},
    };
    for (const DamageCase& c : cases) {
        const PresetsParse parse = parse_presets_text(c.text);
        EXPECT_EQ(parse.damage, c.damage) << c.what;
        // The parser's own message is there for NotJson and for no other verdict. For NoPresetList
        // it stays empty, because the verdict already says everything.
        EXPECT_EQ(parse.problem.empty(), c.damage != PresetsDamage::NotJson) << c.what;
        EXPECT_TRUE(parse.presets.empty()) << c.what;
    }
}

// Builds the expected note for one part left out of a preset. The last argument names the sigil of
// the pick concerned and stays empty when the part was not tied to a known sigil, as with an
// unknown pool entry or a key of the wrong type.
PresetNote left_out(std::string preset, LeftOut::Kind kind, std::string name, std::string sigil = {}) {
    return PresetNote{.kind = PresetNote::Kind::LeftOut,
                      .name = std::move(preset),
                      .left_out = LeftOut{kind, std::move(name), std::move(sigil)}};
}

TEST(PresetsText, LeavesOutWhatItCannotUseAndSaysSo) {
    // The first preset mixes usable and unusable parts, and the entries after it fail as a whole,
    // each for a different reason. The last one is good again, to show that reading carries on
    // past the bad ones.
    const std::string text = R"({"presets": [
        {"name": "Farm", "picks": [{"sigil": "Aegis V+", "sub": "Cascade"},
                                   {"sigil": "No Such Sigil+", "sub": "Random"},
                                   {"sigil": "Guts V+", "sub": "No Such Trait"},
                                   {"sigil": "War Elemental+", "sub": "Random"},
                                   {"sigil": "Aegis V+", "sub": "Random"},
                                   {"sigil": "Stronghold V+", "sub": "ATK"}],
         "gacha_pool": ["Aegis V+", "Gone+", 7], "gacha_traits_excluded": ["HP", "Gone"],
         "gacha_mode": "yes"},
        {"name": "FARM", "picks": []},
        "just text",
        {"picks": []},
        {"name": "   ", "picks": []},
        {"name": "Second", "sigil_only": false}
    ]})";
    const PresetsParse parse = parse_presets_text(text);
    ASSERT_EQ(parse.damage, PresetsDamage::None);

    // Six picks in the text become four. The unknown sigil and the second "Aegis V+" are dropped,
    // the latter although its sub differs from the first one's. "Guts V+" and "Stronghold V+"
    // stay, but an unknown trait or one the sigil cannot be pinned to falls back to 0, which is
    // random.
    Selection farm =
        exact({Pick{AEGIS_V, 1, false}, Pick{GUTS_V, 0, false}, Pick{WAR_ELEMENTAL, 0, false}, Pick{51, 0, false}});
    farm.gacha_pool[AEGIS_V] = true;
    farm.trait_allowed[2] = 0;  // HP
    // A missing "picks" key gives a preset with no picks and causes no note. The other missing
    // keys keep their defaults.
    Selection second = exact({});
    second.sigil_only = false;
    EXPECT_EQ(parse.presets, (std::vector<Preset>{Preset{"Farm", farm}, Preset{"Second", second}}));

    using K = LeftOut::Kind;
    // The notes of one preset follow the keys in sorted order, not the order in the text: "picks"
    // is written before the gacha keys above, yet its notes come after theirs. Positions count
    // from 1 and include the entries left out, so "just text" is number 3. A bad name is reported
    // as written, blanks included, not trimmed to nothing.
    const std::vector<PresetNote> expected = {
        left_out("Farm", K::NotUnderstood, "gacha_mode"),
        left_out("Farm", K::UnknownSigil, "Gone+"),
        left_out("Farm", K::NotUnderstood, "gacha_pool"),
        left_out("Farm", K::UnknownTrait, "Gone"),
        left_out("Farm", K::UnknownSigil, "No Such Sigil+"),
        left_out("Farm", K::UnknownTrait, "No Such Trait", "Guts V+"),
        left_out("Farm", K::RepeatedPick, "", "Aegis V+"),
        left_out("Farm", K::PinNotInPool, "ATK", "Stronghold V+"),
        PresetNote{.kind = PresetNote::Kind::DuplicateName, .name = "FARM"},
        PresetNote{.kind = PresetNote::Kind::NotAPreset, .position = 3},
        PresetNote{.kind = PresetNote::Kind::NotAPreset, .position = 4},
        PresetNote{.kind = PresetNote::Kind::BadName, .name = "   ", .name_problem = PresetNameProblem::Empty},
    };
    EXPECT_EQ(parse.notes, expected);
}

// Distinct names keep the duplicate check out of the way, and the remainder keeps the sigil index
// within the list when there are more presets than sigils.
std::vector<Preset> numbered_presets(std::size_t count) {
    std::vector<Preset> presets;
    for (std::size_t i = 0; i < count; ++i)
        presets.push_back(Preset{"preset " + std::to_string(i), exact({Pick{i % SIGIL_COUNT, 0, false}})});
    return presets;
}

TEST(PresetsText, KeepsTheFirst200PresetsAndCountsTheRest) {
    // Writes three presets past the limit; presets_text does not cut the list itself, so the
    // reader has to. With a limit of 200, "preset 0" to "preset 199" are kept and the other three
    // share one note with count 3 instead of getting a note each.
    const std::vector<Preset> presets = numbered_presets(PRESETS_MAX_COUNT + 3);
    const PresetsParse parse = parse_presets_text(presets_text(presets));
    EXPECT_EQ(parse.presets, std::vector<Preset>(presets.begin(), presets.begin() + PRESETS_MAX_COUNT));
    EXPECT_EQ(parse.notes, (std::vector<PresetNote>{PresetNote{.kind = PresetNote::Kind::TooMany, .count = 3}}));
}

// ---- the file

struct ModFolder {
    // A temporary folder in the place of the mod folder, a new one for every ModFolder a test
    // makes, so files kept by one case cannot change the names chosen in the next.
    test::TempDir dir;
    std::filesystem::path presets() const { return dir / "presets.json"; }
    std::filesystem::path kept(std::string_view name) const { return dir / name; }
    // Lists everything in the folder, so a leftover temporary file or an unexpected copy fails the
    // comparison. Sorted because a directory iterator gives its entries in no particular order.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(platform::path_to_utf8(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Exactly the text a save would write, used as the file that a failed save has to leave alone byte
// for byte.
const std::string GOOD_FILE = presets_text({Preset{"Farm", exact({Pick{AEGIS_V, 0, false}})}});

// A missing file is the normal first start: it is no damage, the status stays empty, and loading
// does not create the file.
TEST(PresetsFile, MissingGivesNoPresetsAndNoFile) {
    ModFolder m;
    const PresetsLoad load = load_presets(m.dir.path());
    EXPECT_EQ(load.outcome, PresetsLoad::Outcome::Missing);
    EXPECT_TRUE(load.store.presets.empty());
    EXPECT_EQ(presets_load_status(load), "");
    EXPECT_TRUE(m.entries().empty());
}

TEST(PresetsFile, SavesWholeAndLoadsBack) {
    ModFolder m;
    // The old file is longer than the new text. If a save wrote over its beginning without
    // replacing the whole, blanks and the old list would be left at the end and the content check
    // below would fail.
    m.dir.write("presets.json", std::string(5000, ' ') + "{\"presets\": []}");
    PresetStore store;
    store.presets = {Preset{"Farm", exact({Pick{AEGIS_V, 3, false}})}, Preset{"gacha", gacha_selection()}};
    const PresetsSave save = save_presets(m.dir.path(), store);
    EXPECT_TRUE(save.ok());
    EXPECT_EQ(presets_save_sentence(save), "");
    EXPECT_EQ(test::file_content(m.presets()), presets_text(store.presets));
    // Only the file itself is left: no temporary file from the save, and no kept copy, since
    // nothing in the old file was lost on reading.
    EXPECT_EQ(m.entries(), std::vector<std::string>{"presets.json"});

    const PresetsLoad load = load_presets(m.dir.path());
    EXPECT_EQ(load.outcome, PresetsLoad::Outcome::Read);
    EXPECT_EQ(load.store, store);
    EXPECT_EQ(presets_load_status(load), "");
}

struct UnreadableCase {
    const char* what;
    std::string bytes;
    PresetsLoad::Outcome outcome;
    // Searched for inside the status line, whose beginning and end are checked separately because
    // they are the same for all cases but for the kept name.
    const char* reason;  // part of the status
};

TEST(PresetsFile, AnUnreadableOrOversizedFileIsMovedAsideWithoutOverwritingEarlierCopies) {
    // The first text is 13 characters long, so the error is reported at column 14, just past its
    // end. The oversized one is a valid 15-byte text followed by as many blanks as the limit
    // allows bytes: it would parse without trouble, so its size alone is what turns it away.
    const std::vector<UnreadableCase> cases = {
        {"not JSON", "{\"presets\": [", PresetsLoad::Outcome::Unreadable, "(line 1, column 14: syntax error"},
        {"no preset list", "{\"name\": \"Farm\"}", PresetsLoad::Outcome::Unreadable,
         "(it does not hold a \"presets\" list)"},
        {"over 1 MB", "{\"presets\": []}" + std::string(PRESETS_MAX_BYTES, ' '), PresetsLoad::Outcome::TooLarge,
         "(it is larger than 1 MB, far more than 200 presets need)"},
    };
    for (const UnreadableCase& c : cases) {
        // Runs every case with no, one and two copies already kept, which should give
        // presets.unreadable.json, presets.unreadable-2.json and presets.unreadable-3.json.
        for (int earlier = 0; earlier <= 2; ++earlier) {
            ModFolder m;
            if (earlier >= 1) m.dir.write("presets.unreadable.json", "first kept");
            if (earlier >= 2) m.dir.write("presets.unreadable-2.json", "second kept");
            m.dir.write("presets.json", c.bytes);
            // The first copy has no number and the second is number 2, so there is no "-1"; with
            // two earlier copies the number is 2 + 1 = 3.
            const std::string kept_as = earlier == 0 ? "presets.unreadable.json"
                                                     : "presets.unreadable-" + std::to_string(earlier + 1) + ".json";

            const PresetsLoad load = load_presets(m.dir.path());
            EXPECT_EQ(load.outcome, c.outcome) << c.what;
            EXPECT_TRUE(load.store.presets.empty()) << c.what;
            EXPECT_EQ(load.kept_as, kept_as) << c.what;
            EXPECT_EQ(test::file_content(m.kept(kept_as)), c.bytes) << c.what;
            // The file was moved, not copied. With presets.json gone, the next start finds it
            // missing and begins empty without reporting the same damage again.
            EXPECT_FALSE(std::filesystem::exists(m.presets())) << c.what;
            if (earlier >= 1) {
                EXPECT_EQ(test::file_content(m.kept("presets.unreadable.json")), "first kept");
            }
            if (earlier >= 2) {
                EXPECT_EQ(test::file_content(m.kept("presets.unreadable-2.json")), "second kept");
            }
            const std::string status = presets_load_status(load);
            EXPECT_TRUE(status.starts_with("Your presets.json could not be read ")) << status;
            EXPECT_NE(status.find(c.reason), std::string::npos) << c.what << ": " << status;
            EXPECT_TRUE(status.ends_with(", so Vantrell started with no presets; your file is kept as " + kept_as +
                                         " in the mod folder."))
                << status;
        }
    }
}

TEST(PresetsFile, AFileWithPartsLeftOutStaysAndACopyIsKeptOnce) {
    // Both texts come down to the same usable store, a single "Farm" with an unpinned "Aegis V+",
    // so one expectation serves the two. A pick without a "sub" counts as random and is not
    // reported.
    const std::string duplicates =
        R"({"presets": [{"name": "Farm", "picks": [{"sigil": "Aegis V+"}]}, {"name": "farm", "picks": []}]})";
    const std::string unknown_sigil =
        R"({"presets": [{"name": "Farm", "picks": [{"sigil": "Aegis V+"}, {"sigil": "Brand New+"}]}]})";
    for (const std::string& bytes : {duplicates, unknown_sigil}) {
        ModFolder m;
        m.dir.write("presets.json", bytes);
        const PresetsLoad load = load_presets(m.dir.path());
        EXPECT_EQ(load.outcome, PresetsLoad::Outcome::Read);
        EXPECT_EQ(load.store.presets, (std::vector<Preset>{Preset{"Farm", exact({Pick{AEGIS_V, 0, false}})}}));
        // Unlike an unreadable file, this one stays where it is and gets a copy beside it. The
        // copy is needed because the next save writes only what was understood, which would lose
        // the rest for good.
        EXPECT_EQ(load.kept_as, "presets.unreadable.json");
        // The copy already exists, so the next save has nothing left to move aside first.
        EXPECT_FALSE(load.store.keep_file_before_save);
        EXPECT_EQ(test::file_content(m.presets()), bytes);
        EXPECT_EQ(test::file_content(m.kept("presets.unreadable.json")), bytes);

        // The next start finds the same file and its copy already kept.
        const PresetsLoad again = load_presets(m.dir.path());
        // The existing copy is recognised by its content and reported again. Otherwise every start
        // would add another numbered file until the player saves.
        EXPECT_EQ(again.kept_as, "presets.unreadable.json");
        EXPECT_EQ(m.entries(), (std::vector<std::string>{"presets.json", "presets.unreadable.json"}));
    }
    // The same name with other content does not count as a copy of this file: the older one is
    // left alone and the next free name is used.
    ModFolder m;
    m.dir.write("presets.json", unknown_sigil);
    m.dir.write("presets.unreadable.json", "an older copy");
    const PresetsLoad load = load_presets(m.dir.path());
    EXPECT_EQ(load.kept_as, "presets.unreadable-2.json");
    EXPECT_EQ(test::file_content(m.kept("presets.unreadable.json")), "an older copy");
    EXPECT_EQ(presets_load_status(load),
              "Parts of presets.json were left out (preset \"Farm\" names the sigil \"Brand New+\", unknown to this "
              "release); the file as it was is kept as presets.unreadable-2.json in the mod folder.");
}

TEST(PresetsFile, ACopyThatCannotBeKeptAtLoadIsMovedAsideAtTheNextSave) {
    ModFolder m;
    const std::string bytes = R"({"presets": [{"name": "Farm"}, {"name": "FARM"}]})";
    m.dir.write("presets.json", bytes);
    PresetsLoad load;
    {
        // Makes the first write fail, which here is the write of the copy. The block ends the
        // fault before the save below, which has to succeed.
        test::InjectedFault fault(platform::FileStep::Write, 0);
        test::FaultScope scope(fault);
        load = load_presets(m.dir.path());
    }
    EXPECT_EQ(load.kept_as, "");
    EXPECT_FALSE(load.keep_error.empty());
    // The unfinished duty travels in the store: since no copy could be made, the flag tells the
    // next save to put the file on disk aside before replacing it. The presets that could be read
    // are usable all the same.
    EXPECT_TRUE(load.store.keep_file_before_save);
    // The failed copy leaves no half-written file under the kept name.
    EXPECT_EQ(m.entries(), std::vector<std::string>{"presets.json"});
    const std::string status = presets_load_status(load);
    EXPECT_NE(status.find("could not be kept as presets.unreadable.json ("), std::string::npos) << status;

    // The store has to be taken over whole. Copying only its presets would lose the flag, and the
    // save would then overwrite the file without keeping it.
    PresetStore store = load.store;
    ASSERT_EQ(save_preset_as(store, "Guts", exact({Pick{GUTS_V, 0, false}}), false).outcome, SaveAsOutcome::Added);
    const PresetsSave save = save_presets(m.dir.path(), store);
    EXPECT_TRUE(save.ok());
    EXPECT_EQ(save.kept_as, "presets.unreadable.json");
    // The save clears the flag in the store it was given, once the old file is kept. If it stayed
    // set, a later save would move aside a file that Vantrell wrote itself.
    EXPECT_FALSE(store.keep_file_before_save);
    EXPECT_EQ(test::file_content(m.kept("presets.unreadable.json")), bytes);
    EXPECT_EQ(test::file_content(m.presets()), presets_text(store.presets));
}

TEST(PresetsFile, ASaveThatWouldPass1MBOrFailsLeavesTheFileAsItWas) {
    ModFolder m;
    m.dir.write("presets.json", GOOD_FILE);

    // Every entry picked and pinned where it can be: about 20 KB a preset.
    Selection big;
    big.picks.clear();
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) big.picks.push_back(Pick{i, 1, false});
    PresetStore store;
    // At about 20 KB each, 200 of these come to roughly 4 MB, well past the limit although the
    // number of presets is allowed.
    for (std::size_t i = 0; i < PRESETS_MAX_COUNT; ++i) store.presets.push_back(Preset{std::to_string(i), big});
    PresetsSave save = save_presets(m.dir.path(), store);
    EXPECT_EQ(save.outcome, PresetsSave::Outcome::TooLarge);
    EXPECT_EQ(presets_save_sentence(save),
              "The presets were not saved: presets.json would grow past 1 MB; delete presets you no longer need.");
    // The size is judged before the file is replaced, so refusing costs the player nothing.
    EXPECT_EQ(test::file_content(m.presets()), GOOD_FILE);

    // One preset is far below the limit, so this save gets as far as writing and meets the
    // injected fault instead of the size check.
    store.presets.resize(1);
    test::InjectedFault fault(platform::FileStep::Write, 0);
    test::FaultScope scope(fault);
    save = save_presets(m.dir.path(), store);
    EXPECT_EQ(save.outcome, PresetsSave::Outcome::WriteFailed);
    // The system's error reaches the caller unchanged, and the sentence for the player is built
    // around it.
    EXPECT_EQ(save.error, std::make_error_code(std::errc::no_space_on_device));
    EXPECT_TRUE(presets_save_sentence(save).starts_with("The presets could not be saved ("));
    EXPECT_EQ(test::file_content(m.presets()), GOOD_FILE);
}

}  // namespace
}  // namespace vantrell
