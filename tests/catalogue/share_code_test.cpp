// Share codes: round trips over a table of selections, literal codes made outside this program,
// every single-character change refused, and each way a text can fail to be a code.

#include "catalogue/share_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vantrell {
namespace {

// Positions in SIGIL_CATALOGUE, not sigil ids: a code stores ids, so inserting a catalogue row
// would shift these numbers but leave the literal codes below valid. The entries are chosen for
// how their second trait is treated, because that decides whether a pick may carry a pin.
constexpr std::size_t WAR_ELEMENTAL = 0;  // Random, all 72 traits
constexpr std::size_t NATURAL_DEFENSES = 6;
constexpr std::size_t STOUT_HEART = 7;
constexpr std::size_t ALPHA = 11;  // Fixed
constexpr std::size_t IMMORTAL_SHELL_PLUS = 15;
constexpr std::size_t IMMORTAL_SHELL_CRAB = 16;  // same sigil id as 15
constexpr std::size_t AEGIS_V = 22;              // Random, lists 3 and 4: Cascade first
constexpr std::size_t GUTS_V = 40;
constexpr std::size_t FEARLESS_DRIVE = 56;  // Random, lists 0 to 4: 63 traits
constexpr std::size_t FEARLESS_SOUL = 59;   // Fixed

// Positions in the trait table and in Selection::trait_allowed, here the first and the last of the
// 72 traits. Inside a code the same two traits appear as the ids 50079A1C and 57AB5B10.
constexpr std::size_t ATK = 0;
constexpr std::size_t SUPPLEMENTARY_DMG = 71;

// A character's position is its six-bit value, so '-' stands for 62 and '_' for 63, and
// code_of_body depends on this order. The prefix "VT1-" is made of these characters too, which
// lets the tests below treat every position of a code alike.
constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Replaces the default picks even when the list is empty, and leaves the mode, pool and filter at
// their defaults. Such a selection is written without a pool or exclusion section, hence flags 06
// rather than 1E in the pinned literal case.
Selection exact(std::vector<Pick> picks, bool sigil_only = true) {
    Selection s;
    s.picks = std::move(picks);
    s.sigil_only = sigil_only;
    return s;
}

// The picks stay at the default, so a test that compares the result with a code holding other
// picks must set or clear them itself. Both lists are used directly as subscripts and must lie
// inside their tables. A zero in trait_allowed marks an excluded trait.
Selection gacha(std::vector<std::size_t> pool, std::vector<std::size_t> excluded, bool sigil_only) {
    Selection s;
    s.gacha_mode = true;
    s.sigil_only = sigil_only;
    for (std::size_t i : pool) s.gacha_pool[i] = true;
    for (std::size_t t : excluded) s.trait_allowed[t] = 0;
    return s;
}

// Every entry picked, each Random one pinned to the last trait of its pool; every eligible entry in
// the pool; every trait excluded: the longest code there is.
Selection largest() {
    Selection s;
    s.picks.clear();
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        const SigilDef& entry = SIGIL_CATALOGUE[i];
        const SubChoice sub =
            entry.second_trait == SecondTraitKind::Random ? static_cast<SubChoice>(pool_traits(entry.pool).size()) : 0;
        // sub counts from 1, with 0 leaving the trait to chance, so the size of the pool is also
        // the number of its last trait: 72 for entry 0, 63 for entry 56.
        s.picks.push_back(Pick{i, sub, false});
        s.gacha_pool[i] = entry.gacha_eligible;
    }
    s.trait_allowed.fill(0);
    return s;
}

// Takes consecutive entries, whatever their kind, and pins none of them. With first 0 and count 12
// the run includes entries 6, 7 and 11, whose second trait is not rolled.
std::vector<Pick> random_picks(std::size_t first, std::size_t count) {
    std::vector<Pick> picks;
    for (std::size_t i = 0; i < count; ++i) picks.push_back(Pick{first + i, 0, false});
    return picks;
}

struct RoundTripCase {
    const char* what;
    Selection selection;
};

TEST(ShareCode, RoundTripGivesTheSelectionsContent) {
    // Each mode is given the other mode's settings as well, because a code has to carry both
    // halves of a selection and not just the half in use.
    Selection both_modes = exact({Pick{AEGIS_V, 3, false}, Pick{WAR_ELEMENTAL, 0, false}});
    for (std::size_t i : {0, 22, 100}) both_modes.gacha_pool[i] = true;
    both_modes.trait_allowed[ATK] = 0;
    Selection gacha_with_picks = gacha({1, 2, 3}, {}, true);
    gacha_with_picks.picks = {Pick{FEARLESS_DRIVE, 63, false}};

    const std::vector<RoundTripCase> cases = {
        {"the default selection", Selection{}},
        {"no picks at all", exact({})},
        {"exact, sigils only off", exact({Pick{WAR_ELEMENTAL, 0, false}}, false)},
        {"exact with pinned traits, first and last of their pools",
         exact({Pick{AEGIS_V, 1, false}, Pick{GUTS_V, 0, true}, Pick{FEARLESS_DRIVE, 63, false},
                Pick{WAR_ELEMENTAL, 72, false}})},
        {"more than eight picks, pins in the second byte of the bitmap",
         [] {
             // The picks are entries 22 to 33. Pick 9 belongs to bit 1 of the second bitmap byte
             // (9 / 8 = 1, 9 % 8 = 1) and pick 11 to bit 3, so the first byte is zero. A reader
             // that looked at one byte alone would lose both pins.
             std::vector<Pick> picks = random_picks(AEGIS_V, 12);
             picks[9].sub = 2;
             picks[11].sub = 5;
             return exact(picks);
         }()},
        {"entries whose second trait is not rolled",
         exact({Pick{ALPHA, 0, false}, Pick{NATURAL_DEFENSES, 0, false}, Pick{FEARLESS_SOUL, 0, false},
                Pick{STOUT_HEART, 0, false}})},
        {"Immortal Shell+ then its Crabvestment Returns variant",
         exact({Pick{IMMORTAL_SHELL_PLUS, 0, false}, Pick{IMMORTAL_SHELL_CRAB, 0, false}})},
        {"the variant first", exact({Pick{IMMORTAL_SHELL_CRAB, 0, false}, Pick{IMMORTAL_SHELL_PLUS, 0, false}})},
        {"the variant alone", exact({Pick{IMMORTAL_SHELL_CRAB, 0, false}})},
        {"gacha with pool and filter, sigils only",
         gacha({0, 5, 8, 22, 55, 56, 167}, {ATK, 30, SUPPLEMENTARY_DMG}, true)},
        {"gacha with pool and filter, wrightstones too", gacha({10, 40}, {1}, false)},
        {"gacha with an empty pool", gacha({}, {}, true)},
        {"gacha keeps the exact picks", gacha_with_picks},
        {"exact keeps the gacha pool and the filter", both_modes},
        {"every entry, pool and exclusion", largest()},
    };
    for (const RoundTripCase& c : cases) {
        // The result is compared with selection_content(c.selection) and not with the input
        // itself, since some inputs hold details a code does not keep, such as the open pick of
        // GUTS_V. ASSERT_TRUE leaves the test before an absent selection could be dereferenced.
        const std::string code = encode_share_code(c.selection);
        const ShareCodeDecode decoded = decode_share_code(code);
        ASSERT_TRUE(decoded.ok()) << c.what << ": " << code;
        EXPECT_EQ(*decoded.selection, selection_content(c.selection)) << c.what << ": " << code;
        for (char ch : code) EXPECT_NE(ALPHABET.find(ch), std::string_view::npos) << c.what << ": " << code;
        // largest() comes closest to the limit. Its body has 2 leading bytes, 672 for 168 picks,
        // 21 of bitmap, 512 for 128 pins (127 Random entries and entry 15), 621 of pool, 289 of
        // exclusions and 2 of CRC: 2119 bytes, which make 2826 characters, or 2830 with the
        // prefix. More catalogue rows or traits would raise this.
        EXPECT_LE(code.size(), SHARE_CODE_MAX_TEXT) << c.what;
    }
}

TEST(ShareCode, DecodedPicksAreClosedAndPinsPastThePoolAreRandom) {
    // The pool of AEGIS_V has fewer than 17 traits and ALPHA has no pool at all, so neither sub
    // names a trait. The encoder writes both picks without a pin instead of failing, and the open
    // flags are dropped.
    const Selection s = exact({Pick{AEGIS_V, 17, true}, Pick{ALPHA, 4, true}});
    const ShareCodeDecode decoded = decode_share_code(encode_share_code(s));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.selection->picks, (std::vector<Pick>{Pick{AEGIS_V, 0, false}, Pick{ALPHA, 0, false}}));
}

TEST(ShareCode, LeavesOutPoolFlagsTheGachaNeverRolls) {
    // Three of the four entries are not eligible for the gacha, so WAR_ELEMENTAL alone survives.
    // The expected value is built from a pool that never had the others.
    Selection s = gacha({WAR_ELEMENTAL, NATURAL_DEFENSES, IMMORTAL_SHELL_PLUS, IMMORTAL_SHELL_CRAB}, {}, true);
    const ShareCodeDecode decoded = decode_share_code(encode_share_code(s));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(*decoded.selection, selection_content(gacha({WAR_ELEMENTAL}, {}, true)));
}

// Made by a separate script from the layout in share_code.h: Python's base64 and binascii.crc_hqx
// (CRC-16 polynomial 0x1021, start 0xFFFF).
struct LiteralCase {
    const char* code;
    Selection selection;
};

std::vector<LiteralCase> literal_cases() {
    // Body: flags 06, 4 picks 9C2399DA 66CB28BA 66CB28BA 2D85102A, pin bits 03, pins 05F2ECDC
    // (Cascade) and 887AE0B0 (none), CRC.
    LiteralCase exact_pins{"VT1-BgTamSOcuijLZrooy2YqEIUtA9zs8gWw4HqIsgY",
                           exact({Pick{AEGIS_V, 1, false}, Pick{IMMORTAL_SHELL_PLUS, 0, false},
                                  Pick{IMMORTAL_SHELL_CRAB, 0, false}, Pick{WAR_ELEMENTAL, 0, false}})};
    // Body: flags 19, 1 pick BB49C8F6, pool 2D85102A 9C2399DA, exclusions 50079A1C 57AB5B10, CRC.
    LiteralCase gacha_pool{"VT1-GQH2yEm7AioQhS3amSOcAhyaB1AQW6tXAPg",
                           gacha({WAR_ELEMENTAL, AEGIS_V}, {ATK, SUPPLEMENTARY_DMG}, false)};
    // The flags 19 are gacha mode (1), pool (8) and exclusions (16); the bit for sigils only (2)
    // is clear. The picks must be replaced here because gacha() keeps the default ones and this
    // code holds GUTS_V.
    gacha_pool.selection.picks = {Pick{GUTS_V, 0, false}};
    return {exact_pins, gacha_pool};
}

TEST(ShareCode, LiteralCodesMadeElsewhereDecodeAndEncodeTheSame) {
    for (const LiteralCase& c : literal_cases()) {
        const ShareCodeDecode decoded = decode_share_code(c.code);
        ASSERT_TRUE(decoded.ok()) << c.code;
        // The cases are already in the form a decoder returns, with closed picks and pins inside
        // their pools, so they are compared without selection_content. Checking the encoder
        // against the same text keeps a matching mistake in both directions from passing as a good
        // round trip.
        EXPECT_EQ(*decoded.selection, c.selection) << c.code;
        EXPECT_EQ(encode_share_code(c.selection), c.code);
    }
}

TEST(ShareCode, TwelveRandomPicksFitInUnderEightyCharacters) {
    // Twelve picks without pins take 2 + 48 + 2 = 52 bytes, so 70 characters and 74 with the
    // prefix. One pin would add two bitmap bytes and an id, giving 82. The three runs avoid entry
    // 15, which is written with a pin even when its sub is 0.
    for (std::size_t first : {std::size_t{0}, AEGIS_V, FEARLESS_DRIVE}) {
        Selection s = exact(random_picks(first, 12));
        EXPECT_LT(encode_share_code(s).size(), 80u) << first;
    }
}

// A CRC of degree 16 finds every burst of up to 16 bits, and one base64url character holds six;
// the last character's unused bits must be zero. The codes end with 2 and with 4 unused bits.
TEST(ShareCode, EverySingleCharacterChangeIsRefused) {
    const std::vector<std::string> codes = {
        literal_cases()[0].code,
        encode_share_code(Selection{}),
        encode_share_code(exact({Pick{AEGIS_V, 0, false}, Pick{GUTS_V, 0, false}, Pick{WAR_ELEMENTAL, 0, false}})),
        encode_share_code(gacha({0, 22, 100}, {5}, true)),
    };
    // Indexed by half the number of unused bits. The first literal body has 29 bytes and 39
    // characters, leaving 2 bits; three picks without pins give 16 bytes and 22 characters,
    // leaving 4.
    std::vector<bool> unused_bits_seen(3, false);
    for (const std::string& code : codes) {
        ASSERT_TRUE(decode_share_code(code).ok()) << code;
        // Leaves out the four characters of "VT1-", which are not part of the base64url text.
        const std::size_t data_chars = code.size() - 4;
        if (data_chars % 4 == 2) unused_bits_seen[2] = true;  // 4 unused bits
        if (data_chars % 4 == 3) unused_bits_seen[1] = true;  // 2 unused bits
        for (std::size_t pos = 0; pos < code.size(); ++pos) {
            // The prefix is changed too. "VT2-" counts as refused although its failure is a newer
            // format and not damage, since ok() is all that is checked.
            for (char replacement : ALPHABET) {
                if (replacement == code[pos]) continue;
                std::string changed = code;
                changed[pos] = replacement;
                EXPECT_FALSE(decode_share_code(changed).ok()) << code << " -> " << changed;
            }
        }
    }
    // Without these two checks, an edit to the list of codes could drop one of the endings and the
    // test would still pass.
    EXPECT_TRUE(unused_bits_seen[1]);
    EXPECT_TRUE(unused_bits_seen[2]);
}

// The test's own writer of a code around a body: base64url in groups of three bytes.
std::string code_of_body(std::vector<std::uint8_t> body, const std::string& prefix = "VT1-") {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : body) {
        for (int bit = 7; bit >= 0; --bit) {
            // Takes the message bits highest first and compares each with the register's top bit
            // before the shift pushes that bit out.
            const bool top = ((crc >> 15) & 1) != ((byte >> bit) & 1);
            crc = static_cast<std::uint16_t>(crc << 1);
            if (top) crc ^= 0x1021;
        }
    }
    body.push_back(static_cast<std::uint8_t>(crc >> 8));
    body.push_back(static_cast<std::uint8_t>(crc));
    std::string out = prefix;
    for (std::size_t i = 0; i < body.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, body.size() - i);
        std::uint32_t group = 0;
        // Missing bytes count as zero, which makes the unused bits of the last character zero as
        // the decoder demands. A group of n bytes gives n + 1 characters and no '=' padding. For
        // example, 06 04 DA splits into 1, 32, 19 and 26, which is "BgTa", the start of the first
        // literal code.
        for (std::size_t k = 0; k < 3; ++k) group = (group << 8) | (k < n ? body[i + k] : 0);
        for (std::size_t k = 0; k <= n; ++k) out += ALPHABET[(group >> (18 - 6 * k)) & 0x3F];
    }
    return out;
}

// Writes the lowest byte first, so 9C2399DA becomes DA 99 23 9C.
void put(std::vector<std::uint8_t>& out, std::uint32_t id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id >> (8 * i)));
}

// Joins leading bytes, ids and trailing bytes in that order. A body with pins ends in further ids
// after the bitmap, which callers add with put.
std::vector<std::uint8_t> body(std::initializer_list<std::uint8_t> head, std::initializer_list<std::uint32_t> ids = {},
                               std::initializer_list<std::uint8_t> tail = {}) {
    std::vector<std::uint8_t> out(head);
    for (std::uint32_t id : ids) put(out, id);
    out.insert(out.end(), tail);
    return out;
}

// Ties this writer to a code made outside the program. The refusal and near-miss tests rest on it,
// as a wrong checksum here would have every body refused for that reason alone.
TEST(ShareCode, TheTestsOwnWriterMatchesTheLiteralCodes) {
    std::vector<std::uint8_t> b = body({0x06, 4}, {0x9C2399DA, 0x66CB28BA, 0x66CB28BA, 0x2D85102A}, {0x03});
    put(b, 0x05F2ECDC);
    put(b, NONE_ID);
    EXPECT_EQ(code_of_body(b), literal_cases()[0].code);
}

TEST(ShareCode, ReadsNoPoolFlagForAnEntryTheGachaNeverRolls) {
    // Pool: Natural Defenses, War Elemental+, the Immortal Shell+ id.
    const ShareCodeDecode decoded =
        decode_share_code(code_of_body(body({0x0A, 0, 3}, {0xF2C84D4F, 0x2D85102A, 0x66CB28BA})));
    ASSERT_TRUE(decoded.ok());
    Selection expected = gacha({WAR_ELEMENTAL}, {}, true);
    expected.gacha_mode = false;
    expected.picks.clear();
    EXPECT_EQ(*decoded.selection, expected);
}

// Bodies that are nearly right, each wrapped with a valid checksum: mostly catalogue ids, sometimes
// strange ones, random flags and pins, and now and then a byte too many or too few. Whatever the
// decoder accepts must come back unchanged from its own code.
TEST(ShareCode, AcceptsOnlyWhatItCanWriteBackAmongManyNearlyRightBodies) {
    // The standard fixes the output of mt19937 for a given seed, and the values are reduced with %
    // because the library's distributions may differ between implementations. A failing round can
    // therefore be repeated anywhere.
    std::mt19937 random(20240611);
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    const auto sigil_id = [&] {
        return chance(90) ? SIGIL_CATALOGUE[random() % SIGIL_COUNT].sigil_id : static_cast<std::uint32_t>(random());
    };
    const auto trait_id = [&] {
        if (chance(10)) return chance(50) ? NONE_ID : static_cast<std::uint32_t>(random());
        return ALL_TRAITS[random() % TRAIT_COUNT].trait_id;
    };
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        // The five known flags are the values 1 to 16, so random() % 32 stays within them. The
        // other draws may set a higher bit, which the decoder has to refuse.
        const std::uint8_t flags = static_cast<std::uint8_t>(chance(95) ? random() % 32 : random() % 256);
        const std::size_t count = random() % 12;
        std::vector<std::uint8_t> b{flags, static_cast<std::uint8_t>(count)};
        for (std::size_t i = 0; i < count; ++i) put(b, sigil_id());
        if ((flags & 4) != 0) {
            std::size_t pins = 0;
            for (std::size_t byte = 0; byte < (count + 7) / 8; ++byte) {
                std::uint8_t bits = static_cast<std::uint8_t>(random() % 256);
                // Clears the bits beyond the last pick in a partly used byte: with 11 picks the
                // second byte keeps its low three bits. With 8 picks there is one full byte and
                // nothing to clear. The remaining tenth may keep pins that belong to no pick.
                if (chance(90) && byte == count / 8) bits = static_cast<std::uint8_t>(bits & ((1u << (count % 8)) - 1));
                // Counts the bits as written, stray ones included, so that the number of trait ids
                // agrees with the bitmap and a stray bit is the single thing wrong.
                for (int bit = 0; bit < 8; ++bit) pins += (bits >> bit) & 1;
                b.push_back(bits);
            }
            for (std::size_t i = 0; i < pins; ++i) put(b, trait_id());
        }
        // The pool comes before the exclusions, as in the format. A count of 0 is possible and
        // makes the promised section empty, which is a reason to refuse.
        for (std::uint8_t section : {std::uint8_t{8}, std::uint8_t{16}}) {
            if ((flags & section) == 0) continue;
            const std::size_t n = random() % 6;
            b.push_back(static_cast<std::uint8_t>(n));
            for (std::size_t i = 0; i < n; ++i) put(b, section == 8 ? sigil_id() : trait_id());
        }
        if (chance(5)) b.push_back(static_cast<std::uint8_t>(random()));
        if (chance(5) && !b.empty()) b.pop_back();

        const ShareCodeDecode decoded = decode_share_code(code_of_body(b));
        if (!decoded.ok()) continue;
        ++accepted;
        // Compares selections and not texts: a body with a repeated pick or an ineligible pool
        // member is accepted, but its content is written back as a different code.
        const ShareCodeDecode again = decode_share_code(encode_share_code(*decoded.selection));
        ASSERT_TRUE(again.ok()) << code_of_body(b);
        EXPECT_EQ(*again.selection, *decoded.selection) << code_of_body(b);
    }
    EXPECT_GT(accepted, 1000);  // the bodies reach the end of the decoder, not only its first checks
}

struct FailureCase {
    const char* what;
    std::string text;
    ShareCodeFailure failure;
};

// The other fields keep their defaults, so comparing whole failures also shows that no version or
// id is reported where none applies.
ShareCodeFailure problem(ShareCodeProblem p) { return ShareCodeFailure{.problem = p}; }

TEST(ShareCode, RefusesTextsThatAreNotAValidCode) {
    const std::string good = literal_cases()[0].code;
    const std::string body_part = good.substr(4);
    constexpr std::uint32_t STRANGE = 0x12345678;
    constexpr std::uint32_t AEGIS_ID = 0x9C2399DA;
    // From "an unknown flag" on, the bodies have a valid checksum, so their refusal comes from
    // reading the content. Flags 22, for instance, are 02 plus the unknown bit 20. The version
    // that is too large for 32 bits is reported as the highest value, 4294967295. In the last case
    // the text without its spaces would be valid, so the limit applies before white space is
    // skipped.
    const std::vector<FailureCase> cases = {
        {"nothing", "", problem(ShareCodeProblem::NotACode)},
        {"a sentence", "Try my farming plan!", problem(ShareCodeProblem::NotACode)},
        {"lower-case prefix", "vt1-" + body_part, problem(ShareCodeProblem::NotACode)},
        {"no version", "VT-" + body_part, problem(ShareCodeProblem::NotACode)},
        {"a settings file", "{\"gacha_mode\": false}", problem(ShareCodeProblem::NotACode)},
        {"version 2", "VT2-" + body_part, ShareCodeFailure{.problem = ShareCodeProblem::NewerFormat, .version = 2}},
        {"version 10", "VT10-" + body_part, ShareCodeFailure{.problem = ShareCodeProblem::NewerFormat, .version = 10}},
        {"a version past any number", "VT99999999999999999999-" + body_part,
         ShareCodeFailure{.problem = ShareCodeProblem::NewerFormat, .version = 4294967295u}},
        {"version 0", "VT0-" + body_part, problem(ShareCodeProblem::Damaged)},
        {"a leading zero", "VT01-" + body_part, problem(ShareCodeProblem::Damaged)},
        {"no dash", "VT1" + body_part, problem(ShareCodeProblem::Damaged)},
        {"no body", "VT1-", problem(ShareCodeProblem::Damaged)},
        {"a character base64url has not", good.substr(0, 10) + "+" + good.substr(11),
         problem(ShareCodeProblem::Damaged)},
        {"a character missing", good.substr(0, good.size() - 1), problem(ShareCodeProblem::Damaged)},
        {"a character too many", good + "A", problem(ShareCodeProblem::Damaged)},
        {"two characters swapped", good.substr(0, 6) + good[7] + good[6] + good.substr(8),
         problem(ShareCodeProblem::Damaged)},
        {"cut in half", good.substr(0, good.size() / 2), problem(ShareCodeProblem::Damaged)},
        {"an unknown flag", code_of_body(body({0x22, 0})), problem(ShareCodeProblem::Damaged)},
        {"a byte after the body", code_of_body(body({0x02, 0, 0})), problem(ShareCodeProblem::Damaged)},
        {"picks cut short", code_of_body(body({0x02, 2}, {AEGIS_ID})), problem(ShareCodeProblem::Damaged)},
        {"pins promised, none set", code_of_body(body({0x06, 1}, {AEGIS_ID}, {0x00})),
         problem(ShareCodeProblem::Damaged)},
        {"a pin for no pick", code_of_body(body({0x06, 1}, {AEGIS_ID}, {0x02})), problem(ShareCodeProblem::Damaged)},
        {"a pin without its trait", code_of_body(body({0x06, 1}, {AEGIS_ID}, {0x01})),
         problem(ShareCodeProblem::Damaged)},
        {"an empty pool promised", code_of_body(body({0x0A, 0, 0})), problem(ShareCodeProblem::Damaged)},
        {"an unknown pick", "VT1-AgF4VjQS__s",
         ShareCodeFailure{.problem = ShareCodeProblem::UnknownSigil, .sigil_id = STRANGE}},
        {"an unknown pool member", "VT1-CgABeFY0Engr",
         ShareCodeFailure{.problem = ShareCodeProblem::UnknownSigil, .sigil_id = STRANGE}},
        {"an unknown pinned trait", "VT1-BgHamSOcAe--rd6ihg",
         ShareCodeFailure{.problem = ShareCodeProblem::UnknownTrait, .trait_id = 0xDEADBEEF}},
        {"the none id excluded", "VT1-EgABsOB6iKr1",
         ShareCodeFailure{.problem = ShareCodeProblem::UnknownTrait, .trait_id = NONE_ID}},
        {"ATK pinned on Aegis V+, which rolls lists 3 and 4", "VT1-BgHamSOcARyaB1B-4g",
         ShareCodeFailure{.problem = ShareCodeProblem::TraitNotInPool, .sigil_id = AEGIS_ID, .trait_id = 0x50079A1C}},
        {"the none id pinned on Natural Defenses", "VT1-BgFPTcjyAbDgeojeYA",
         ShareCodeFailure{.problem = ShareCodeProblem::TraitNotInPool, .sigil_id = 0xF2C84D4F, .trait_id = NONE_ID}},
        {"ATK pinned on Alpha+, whose trait is fixed",
         [] {
             // A decoder refuses a pin on a Fixed entry, whereas the encoder drops a sub given to
             // one. Such a body therefore has to be built by hand.
             std::vector<std::uint8_t> b = body({0x06, 1}, {0x921D90D8}, {0x01});
             put(b, 0x50079A1C);
             return code_of_body(b);
         }(),
         ShareCodeFailure{.problem = ShareCodeProblem::TraitNotInPool, .sigil_id = 0x921D90D8, .trait_id = 0x50079A1C}},
        {"longer than 4 KB", good + std::string(SHARE_CODE_MAX_TEXT, ' '), problem(ShareCodeProblem::TooLong)},
    };
    for (const FailureCase& c : cases) {
        const ShareCodeDecode decoded = decode_share_code(c.text);
        EXPECT_FALSE(decoded.ok()) << c.what;
        EXPECT_EQ(decoded.failure, c.failure) << c.what;
    }
}

TEST(ShareCode, SkipsWhiteSpaceAChatOrAnEditorAdds) {
    const LiteralCase c = literal_cases()[0];
    const std::string code = c.code;
    const std::string wrapped = "  " + code.substr(0, 20) + "\r\n" + code.substr(20) + "\n";
    // Exactly SHARE_CODE_MAX_TEXT characters long, so the limit itself is still accepted.
    const std::string padded = code + std::string(SHARE_CODE_MAX_TEXT - code.size(), ' ');
    for (const std::string& text : {wrapped, padded}) {
        const ShareCodeDecode decoded = decode_share_code(text);
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(*decoded.selection, c.selection);
    }
}

TEST(ShareCode, KeepsTheFirstPickOfAnEntryGivenTwice) {
    // The body holds three picks and the decoder returns two, in the order of first appearance.
    // Repetition is judged by entry and not by id, since entries 15 and 16 may stand side by side.
    const std::string code = code_of_body(body({0x02, 3}, {0x9C2399DA, 0x2D85102A, 0x9C2399DA}));
    const ShareCodeDecode decoded = decode_share_code(code);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.selection->picks, (std::vector<Pick>{Pick{AEGIS_V, 0, false}, Pick{WAR_ELEMENTAL, 0, false}}));
}

}  // namespace
}  // namespace vantrell
