// The built-in sigil catalogue. The character sigils follow one pattern per character, so they
// are generated at compile time from a table with one row per character.

#include "catalogue/sigil_catalogue.h"

#include <initializer_list>

namespace vantrell {

namespace {

// Builds the sigil table at compile time and answers lookups over it. Three source tables are laid
// one after another into SIGIL_CATALOGUE, at positions 0 to 21, 22 to 55 and 56 to 167. The names
// of the character entries are slices of one shared text buffer, so the code that fills the buffer
// and the code that slices it must walk the characters in the same order. The lookup functions
// scan the finished table from the front and return positions, so the lowest match comes first.
// Whether an entry is still free is decided by its sigil id, not by its position.
constexpr TraitPool make_pool(std::initializer_list<std::uint8_t> lists) {
    // Unused slots stay 0, which is also a real list number, so only `count` tells how many slots
    // hold a list.
    TraitPool pool;
    // The order given is kept and a repeated number would be stored twice. A seventh number would
    // index past the six slots, which stops the build because the pools are constexpr.
    for (std::uint8_t list : lists) pool.lists[pool.count++] = list;
    return pool;
}

// The pools Random sigils roll from, named after the roll type that draws from the same lists.
constexpr TraitPool SPECIAL_POOL = make_pool({0, 1, 2, 3, 4, 5});
// The order inside a pool matters: resolve_sub_choice counts through the lists in this order. Here
// choices 1 to 8 are the traits of list 3 and choices 9 to 16 those of list 4, so swapping the two
// numbers would change what a stored choice means.
constexpr TraitPool UNTOUCHABLE_POOL = make_pool({3, 4});
constexpr TraitPool ROLL_TYPE_5_POOL = make_pool({1, 2, 3, 4});
constexpr TraitPool FATEBREAKER_POOL = make_pool({0, 1, 2, 3});
constexpr TraitPool DIVERGENCE_POOL = make_pool({0, 1, 2, 4});
constexpr TraitPool ECHO_POOL = make_pool({2, 3, 4});
// List 5 is the only one left out, so a character sigil can roll 4 + 21 + 22 + 8 + 8 = 63 of the
// 72 traits.
constexpr TraitPool CHARACTER_POOL = make_pool({0, 1, 2, 3, 4});

// Every Transmarvel sigil rolls its second trait, comes at level 15 and may be in the gacha pool.
constexpr SigilDef transmarvel(std::string_view name, TraitPool pool, std::uint32_t id) {
    // The initializers have to follow the member order of SigilDef. The label and the note are not
    // named and stay empty; the group must be named, because its default is Unique.
    return {.second_trait = SecondTraitKind::Random,
            .pool = pool,
            .name = name,
            .sigil_id = id,
            .level = 15,
            .in_vanilla_pool = true,
            .one_of_a_kind = false,
            .gacha_eligible = true,
            .group = SigilGroup::Transmarvel};
}

// The table sizes are written out by hand. A table with more rows than its count does not compile,
// but one with fewer is filled up with default entries (empty name, id 0), so change the count
// together with the rows.
constexpr std::size_t UNIQUE_COUNT = 22;
constexpr std::size_t TRANSMARVEL_COUNT = 34;
constexpr std::size_t CHARACTER_COUNT = 28;
// The last of the four is treated differently from the others: build_catalogue gives it a fixed
// second trait instead of a rolled one.
constexpr std::size_t SIGILS_PER_CHARACTER = 4;

// The number after each entry is its catalogue position, which holds because this table is copied
// first. No entry sets a group, so each takes the default, Unique. Entries 15 and 16 carry the
// same sigil id and differ in their second trait, and build_catalogue attaches their notes by
// number, so inserting or removing an entry before them means changing those numbers too.
constexpr std::array<SigilDef, UNIQUE_COUNT> UNIQUE_SIGILS{{
    {.second_trait = SecondTraitKind::Random,
     .pool = SPECIAL_POOL,
     .name = "War Elemental+",
     .sigil_id = 0x2D85102A,
     .level = 15,
     .in_vanilla_pool = true,
     .one_of_a_kind = false,
     .gacha_eligible = true},  // 0
    {.second_trait = SecondTraitKind::Random,
     .pool = SPECIAL_POOL,
     .name = "Untouchable+",
     .sigil_id = 0x49EBEBEB,
     .level = 15,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = true},  // 1
    {.second_trait = SecondTraitKind::Random,
     .pool = SPECIAL_POOL,
     .name = "Flight over Fight+",
     .sigil_id = 0x8E20B20C,
     .level = 15,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = true},  // 2
    {.second_trait = SecondTraitKind::Random,
     .pool = SPECIAL_POOL,
     .name = "Potent Greens+",
     .sigil_id = 0x9A60FBF0,
     .level = 15,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = true},  // 3
    {.second_trait = SecondTraitKind::Random,
     .pool = SPECIAL_POOL,
     .name = "Auto Potion+",
     .sigil_id = 0x3C0F5461,
     .level = 15,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = true},  // 4
    {.second_trait = SecondTraitKind::Random,
     .pool = SPECIAL_POOL,
     .name = "Roll of the Die+",
     .sigil_id = 0x6DB307D5,
     .level = 15,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = true},  // 5
    {.second_trait = SecondTraitKind::None,
     .name = "Natural Defenses",
     .sigil_id = 0xF2C84D4F,
     .level = 15,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = false},  // 6
    {.second_trait = SecondTraitKind::None,
     .name = "Stout Heart",
     .sigil_id = 0xCB5F29C1,
     .level = 15,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = false},  // 7
    {.second_trait = SecondTraitKind::Random,
     .pool = SPECIAL_POOL,
     .name = "Berserker Echo+",
     .sigil_id = 0x99E8B892,
     .level = 15,
     .in_vanilla_pool = true,
     .one_of_a_kind = false,
     .gacha_eligible = true},  // 8
    {.second_trait = SecondTraitKind::Random,
     .pool = SPECIAL_POOL,
     .name = "Spartan Echo+",
     .sigil_id = 0x4AE72C9E,
     .level = 15,
     .in_vanilla_pool = true,
     .one_of_a_kind = false,
     .gacha_eligible = true},  // 9
    {.second_trait = SecondTraitKind::Random,
     .pool = SPECIAL_POOL,
     .name = "Super Ultimate Perfect Dodge+",
     .sigil_id = 0x113035D8,
     .level = 15,
     .in_vanilla_pool = true,
     .one_of_a_kind = false,
     .gacha_eligible = true},  // 10
    {.second_trait = SecondTraitKind::Fixed,
     .fixed_trait_label = "DMG Cap",
     .name = "Alpha+",
     .sigil_id = 0x921D90D8,
     .level = 15,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = false},  // 11
    {.second_trait = SecondTraitKind::Fixed,
     .fixed_trait_label = "DMG Cap",
     .name = "Beta+",
     .sigil_id = 0xEE337FE3,
     .level = 15,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = false},  // 12
    {.second_trait = SecondTraitKind::Fixed,
     .fixed_trait_label = "DMG Cap",
     .name = "Gamma+",
     .sigil_id = 0x4438676E,
     .level = 15,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = false},  // 13
    {.second_trait = SecondTraitKind::None,
     .name = "Immortal Shell",
     .sigil_id = 0x49434696,
     .level = 0,
     .in_vanilla_pool = false,
     .one_of_a_kind = true,
     .gacha_eligible = false},  // 14
    {.second_trait = SecondTraitKind::Removed,
     .name = "Immortal Shell+",
     .sigil_id = 0x66CB28BA,
     .level = 20,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = false},  // 15
    {.second_trait = SecondTraitKind::Fixed,
     .fixed_trait_label = "Crabvestment Returns",
     .name = "Immortal Shell+ (with Crabvestment Returns)",
     .sigil_id = 0x66CB28BA,
     .level = 20,
     .in_vanilla_pool = false,
     .one_of_a_kind = false,
     .gacha_eligible = false},  // 16
    {.second_trait = SecondTraitKind::None,
     .name = "In a Pinch",
     .sigil_id = 0x65F0420A,
     .level = 0,
     .in_vanilla_pool = false,
     .one_of_a_kind = true,
     .gacha_eligible = false},  // 17
    {.second_trait = SecondTraitKind::None,
     .name = "Sumo Force",
     .sigil_id = 0xB289A9AD,
     .level = 0,
     .in_vanilla_pool = false,
     .one_of_a_kind = true,
     .gacha_eligible = false},  // 18
    {.second_trait = SecondTraitKind::None,
     .name = "Crabby Resonance",
     .sigil_id = 0x1C4D37E4,
     .level = 0,
     .in_vanilla_pool = false,
     .one_of_a_kind = true,
     .gacha_eligible = false},  // 19
    {.second_trait = SecondTraitKind::Fixed,
     .fixed_trait_label = "Crabby Resonance + Crabmiration",
     .name = "Crabs Are Forever+",
     .sigil_id = 0x426AD20E,
     .level = 0,
     .in_vanilla_pool = false,
     .one_of_a_kind = true,
     .gacha_eligible = false},  // 20
    {.second_trait = SecondTraitKind::None,
     .name = "Crabvestment Returns",
     .sigil_id = 0xF8FEF304,
     .level = 0,
     .in_vanilla_pool = false,
     .one_of_a_kind = true,
     .gacha_eligible = false},  // 21
}};

// Copied directly behind the unique sigils, so row r lands at position 22 + r: "Drain V+" is row
// 13 and entry 35. The row order is also the order in which gacha_candidates and entries_offered
// list the group, and it decides which entry first_free_entry tries first.
constexpr std::array<SigilDef, TRANSMARVEL_COUNT> TRANSMARVEL_SIGILS{{
    transmarvel("Aegis V+", UNTOUCHABLE_POOL, 0x9C2399DA),              // 22
    transmarvel("Attack Power V+", ROLL_TYPE_5_POOL, 0x2D7F2E70),       // 23
    transmarvel("Autorevive V+", FATEBREAKER_POOL, 0xD340651C),         // 24
    transmarvel("Cascade V+", DIVERGENCE_POOL, 0x6CBA6B0D),             // 25
    transmarvel("Celestial Aqua V+", ECHO_POOL, 0xE14E1598),            // 26
    transmarvel("Celestial Incendo V+", ECHO_POOL, 0x74061B0C),         // 27
    transmarvel("Celestial Lumen V+", ECHO_POOL, 0x20492635),           // 28
    transmarvel("Celestial Nyx V+", ECHO_POOL, 0x8B8085C0),             // 29
    transmarvel("Celestial Terra V+", ECHO_POOL, 0xD29CD8E0),           // 30
    transmarvel("Celestial Ventus V+", ECHO_POOL, 0x9300FADB),          // 31
    transmarvel("Critical Hit Rate V+", ROLL_TYPE_5_POOL, 0x0BB9C188),  // 32
    transmarvel("Damage Cap V+", ECHO_POOL, 0x54D8EA04),                // 33
    transmarvel("Divergence V+", DIVERGENCE_POOL, 0x7B4AAB30),          // 34
    transmarvel("Drain V+", DIVERGENCE_POOL, 0x3BA37635),               // 35
    transmarvel("Enmity V+", ECHO_POOL, 0xA3021B5E),                    // 36
    transmarvel("Fatebreaker V+", FATEBREAKER_POOL, 0x5BF84FD1),        // 37
    transmarvel("Garrison V+", UNTOUCHABLE_POOL, 0x381BBE64),           // 38
    transmarvel("Greater Aegis V+", UNTOUCHABLE_POOL, 0x6F1D0870),      // 39
    transmarvel("Guts V+", FATEBREAKER_POOL, 0xBB49C8F6),               // 40
    transmarvel("Health V+", ROLL_TYPE_5_POOL, 0xE92EE838),             // 41
    transmarvel("Improved Dodge+", UNTOUCHABLE_POOL, 0xE89224A1),       // 42
    transmarvel("Improved Guard V+", UNTOUCHABLE_POOL, 0xB832E7A7),     // 43
    transmarvel("Nimble Defense V+", UNTOUCHABLE_POOL, 0xA4B849A0),     // 44
    transmarvel("Nimble Onslaught V+", DIVERGENCE_POOL, 0x2679A4F0),    // 45
    transmarvel("Potion Hoarder V+", FATEBREAKER_POOL, 0x3ED16FB2),     // 46
    transmarvel("Quick Cooldown V+", DIVERGENCE_POOL, 0xAB70208C),      // 47
    transmarvel("Regen V+", DIVERGENCE_POOL, 0x837B3D64),               // 48
    transmarvel("Stamina V+", ECHO_POOL, 0xE8454459),                   // 49
    transmarvel("Steel Nerves V+", UNTOUCHABLE_POOL, 0xEDA2116A),       // 50
    transmarvel("Stronghold V+", UNTOUCHABLE_POOL, 0xD4EBB836),         // 51
    transmarvel("Stun Power V+", ROLL_TYPE_5_POOL, 0x791DA8ED),         // 52
    transmarvel("Supplementary Damage V+", ECHO_POOL, 0x035A4DDD),      // 53
    transmarvel("Tyranny V+", ECHO_POOL, 0xA492FFAC),                   // 54
    transmarvel("Uplift V+", DIVERGENCE_POOL, 0x04AC2281),              // 55
}};

// A sigil as the source table holds it. The name lacks the character suffix, so it is not yet the
// name that find_sigil matches.
struct CharacterSigil {
    std::string_view name;
    std::uint32_t id;
};

// Three sigils with a rolled second trait, then the one-of-a-kind sigil whose second trait
// combines the first two.
struct CharacterRow {
    // Appended in parentheses to the names of all four sigils of the row.
    std::string_view character;
    // The place in the array decides the kind of second trait: places 0 to 2 roll theirs from
    // CHARACTER_POOL, place 3 has the fixed one. Reordering a row therefore changes how its sigils
    // behave.
    std::array<CharacterSigil, SIGILS_PER_CHARACTER> sigils;
    // Becomes the fixed trait label of the fourth sigil. It is plain text that nothing compares
    // with the names of the first two, so keep it in step with them by hand.
    std::string_view combined_label;
};

// Each row yields four neighbouring entries behind the 56 unique and Transmarvel ones, so sigil i
// of row r is entry 56 + 4 * r + i. Katalina's fourth sigil (r = 1, i = 3) is entry 63, and the
// fourth of the last row is 56 + 108 + 3 = 167.
constexpr std::array<CharacterRow, CHARACTER_COUNT> CHARACTERS{{
    {"Protagonist",
     {{{"Fearless Drive+", 0x33F01810},
       {"Fearless Spirit+", 0x380A3CA8},
       {"Fearless Heart+", 0x0713D928},
       {"Fearless Soul+", 0x52A6E299}}},
     "Drive + Spirit"},
    {"Katalina",
     {{{"Guardian's Conviction+", 0x522004AB},
       {"Guardian's Honor+", 0x30A3F2EA},
       {"Guardian's Warpath+", 0xAC175924},
       {"Guardian's Awakening+", 0x9ADA3E00}}},
     "Conviction + Honor"},
    {"Rackam",
     {{{"Helmsman's Navigation+", 0x9F08F697},
       {"Helmsman's Tenacity+", 0xD48ABDDA},
       {"Helmsman's Warpath+", 0xBC53CE24},
       {"Helmsman's Awakening+", 0x98A6D249}}},
     "Navigation + Tenacity"},
    {"Io",
     {{{"Mage's Aspiration+", 0x9D88DEA1},
       {"Mage's Savvy+", 0xF6C0FCA5},
       {"Mage's Warpath+", 0x43F26A91},
       {"Mage's Awakening+", 0xE2B380E5}}},
     "Aspiration + Savvy"},
    {"Eugen",
     {{{"Veteran's Insight+", 0x64D63823},
       {"Veteran's Vision+", 0x05ACA892},
       {"Veteran's Warpath+", 0xCAAE3F9C},
       {"Veteran's Awakening+", 0x1BBE919C}}},
     "Insight + Vision"},
    {"Rosetta",
     {{{"Rose's Blooming+", 0x01D1A6CE},
       {"Rose's Profusion+", 0x21E10EB7},
       {"Rose's Warpath+", 0x515E693C},
       {"Rose's Awakening+", 0x9BD1CC24}}},
     "Blooming + Profusion"},
    {"Ferry",
     {{{"Phantasm's Concord+", 0xE073EA65},
       {"Phantasm's Harmony+", 0xBF714A8A},
       {"Phantasm's Warpath+", 0xE496D882},
       {"Phantasm's Awakening+", 0xB441275D}}},
     "Concord + Harmony"},
    {"Lancelot",
     {{{"White Dragon's Oath+", 0x85D7B335},
       {"White Dragon's Glory+", 0xB5DA3E80},
       {"White Dragon's Warpath+", 0x8A3819C0},
       {"White Dragon's Awakening+", 0xE19B1965}}},
     "Oath + Glory"},
    {"Vane",
     {{{"Hero's Creed+", 0x9D5BC5BF},
       {"Hero's Will+", 0xFB9B6DD5},
       {"Hero's Warpath+", 0xA490BADF},
       {"Hero's Awakening+", 0x673C5D8F}}},
     "Creed + Will"},
    {"Percival",
     {{{"Lord's Procession+", 0xB5725272},
       {"Lord's Ambition+", 0xC06F4708},
       {"Lord's Warpath+", 0x4CDCE25B},
       {"Lord's Awakening+", 0x02472C43}}},
     "Procession + Ambition"},
    {"Siegfried",
     {{{"Dragonslayer's Dominance+", 0xC0B5128E},
       {"Dragonslayer's Ingenuity+", 0xBCEDF060},
       {"Dragonslayer's Warpath+", 0xE21A4170},
       {"Dragonslayer's Awakening+", 0xAB835493}}},
     "Dominance + Ingenuity"},
    {"Charlotta",
     {{{"Holy Knight's Luster+", 0xA0F94F69},
       {"Holy Knight's Grandeur+", 0x7C8580CA},
       {"Holy Knight's Warpath+", 0x4C28585A},
       {"Holy Knight's Awakening+", 0xAEEF8343}}},
     "Luster + Grandeur"},
    {"Yodarha",
     {{{"Swordmaster's Prowess+", 0xE7624711},
       {"Swordmaster's Art+", 0x49651C89},
       {"Swordmaster's Warpath+", 0x76D4716B},
       {"Swordmaster's Awakening+", 0x119B24A8}}},
     "Prowess + Art"},
    {"Narmaya",
     {{{"Butterfly's Grace+", 0xB143DAE6},
       {"Butterfly's Valor+", 0xA879208F},
       {"Butterfly's Warpath+", 0xCEF31894},
       {"Butterfly's Awakening+", 0x1A57AEF1}}},
     "Grace + Valor"},
    {"Ghandagoza",
     {{{"Eternal Rage's Mettle+", 0x7D318FF7},
       {"Eternal Rage's Ethos+", 0x6CCA1FF7},
       {"Eternal Rage's Warpath+", 0x3069C2FE},
       {"Eternal Rage's Awakening+", 0xCE16D68B}}},
     "Mettle + Ethos"},
    {"Cagliostro",
     {{{"Founder's Strategy+", 0x14C58BF1},
       {"Founder's Truth+", 0x147DA58B},
       {"Founder's Warpath+", 0x66F1B128},
       {"Founder's Awakening+", 0x02B1F8C0}}},
     "Strategy + Truth"},
    {"Id",
     {{{"Versalis Foundation+", 0xB98A0F22},
       {"Versalis Ignition+", 0xEAA911B2},
       {"Versalis Heart+", 0x98E9E6EF},
       {"Versalis Soul+", 0xAF8E7E7E}}},
     "Foundation + Ignition"},
    {"Zeta",
     {{{"Crimson's Clout+", 0xB74C207B},
       {"Crimson's Flight+", 0x44D48479},
       {"Crimson's Warpath+", 0xBFDF838C},
       {"Crimson's Awakening+", 0x4F01D6CA}}},
     "Clout + Flight"},
    {"Vaseraga",
     {{{"Ebony's Presence+", 0xFB0F9037},
       {"Ebony's Poise+", 0xA59C9613},
       {"Ebony's Warpath+", 0xB3AB43F3},
       {"Ebony's Awakening+", 0xE4F986D9}}},
     "Presence + Poise"},
    {"Seofon",
     {{{"Spirit Edge's Rally+", 0x12DFD310},
       {"Spirit Edge's Fury+", 0xAE9D89DF},
       {"Spirit Edge's Warpath+", 0x9F72BAE0},
       {"Spirit Edge's Awakening+", 0x6AAE4B8F}}},
     "Rally + Fury"},
    {"Tweyen",
     {{{"Dark Huntress's Volley+", 0xEB4AD96D},
       {"Dark Huntress's Surge+", 0xDBE503C7},
       {"Dark Huntress's Warpath+", 0xAD8CAEFB},
       {"Dark Huntress's Awakening+", 0x8ECBB0A3}}},
     "Volley + Surge"},
    {"Sandalphon",
     {{{"Supreme Primarch's Awe+", 0x3EA4134B},
       {"Supreme Primarch's Nimbus+", 0x7E3A52A3},
       {"Supreme Primarch's Warpath+", 0x5D592FDD},
       {"Supreme Primarch's Awakening+", 0xB8C44D5E}}},
     "Awe + Nimbus"},
    {"Gallanza",
     {{{"Gladiator's Frenzy+", 0x282DBFF0},
       {"Gladiator's Top+", 0xF21404B1},
       {"Gladiator's Warpath+", 0x41AC1082},
       {"Gladiator's Awakening+", 0x895ABBF6}}},
     "Frenzy + Top"},
    {"Maglielle",
     {{{"Bladequeen's Serenade+", 0xEC9FFE77},
       {"Bladequeen's Circuit+", 0x96D6FE5E},
       {"Bladequeen's Warpath+", 0xEB766D87},
       {"Bladequeen's Awakening+", 0xD8A464F1}}},
     "Serenade + Circuit"},
    {"Beatrix",
     {{{"Ultramarine's Flash+", 0x9EC6C56D},
       {"Ultramarine's Adversity+", 0xD4117FF3},
       {"Ultramarine's Warpath+", 0x51E98A7C},
       {"Ultramarine's Awakening+", 0x95CC3CB8}}},
     "Flash + Adversity"},
    {"Eustace",
     {{{"Thunderwolf's Recharge+", 0xF964A4CA},
       {"Thunderwolf's Acuity+", 0x1A359B67},
       {"Thunderwolf's Warpath+", 0xD8C61507},
       {"Thunderwolf's Awakening+", 0x23953FD4}}},
     "Recharge + Acuity"},
    {"Fraux",
     {{{"Enchantress's Blessing+", 0x64301E91},
       {"Enchantress's Rhythm+", 0xBA28C81C},
       {"Enchantress's Warpath+", 0x2D70C37D},
       {"Enchantress's Awakening+", 0x5A360EA8}}},
     "Blessing + Rhythm"},
    {"Fediel",
     {{{"The Black's Mark+", 0x0523A202},
       {"The Black's Impulse+", 0x0723F7EC},
       {"The Black's Warpath+", 0x9ABD2DA5},
       {"The Black's Awakening+", 0xA8A0CBFF}}},
     "Mark + Impulse"},
}};

// Entry names of the character sigils: "<sigil> (<character>)".
constexpr std::string_view NAME_OPEN = " (";
constexpr std::string_view NAME_CLOSE = ")";

// Has to count exactly the parts build_character_names writes, since it both sizes the buffer and
// cuts it into names. "Fearless Drive+ (Protagonist)" gives 15 + 2 + 11 + 1 = 29.
constexpr std::size_t character_name_length(const CharacterRow& row, const CharacterSigil& sigil) {
    return sigil.name.size() + NAME_OPEN.size() + row.character.size() + NAME_CLOSE.size();
}

// Adds up the lengths of all 112 finished names. The result is an array bound, so the function
// must stay usable in a constant expression.
constexpr std::size_t character_names_length() {
    std::size_t total = 0;
    for (const CharacterRow& row : CHARACTERS)
        for (const CharacterSigil& sigil : row.sigils) total += character_name_length(row, sigil);
    return total;
}

using CharacterNameText = std::array<char, character_names_length()>;

// Writes the finished names end to end, with no separator and no terminating zero between them. A
// name can therefore be read only through a view that carries its length, never as a C string
// starting at its data().
constexpr CharacterNameText build_character_names() {
    CharacterNameText text{};
    std::size_t at = 0;
    // Appends one part and moves the shared write position on. Writing more characters than
    // character_names_length counted would run past the array, which fails the build because the
    // buffer is evaluated at compile time.
    auto put = [&](std::string_view part) {
        for (char c : part) text[at++] = c;
    };
    // Row by row, then sigil by sigil: build_catalogue finds the names again by adding up lengths
    // in this same order. Changing only one of the two loops would give entries text that belongs
    // to others.
    for (const CharacterRow& row : CHARACTERS)
        for (const CharacterSigil& sigil : row.sigils) {
            put(sigil.name);
            put(NAME_OPEN);
            put(row.character);
            put(NAME_CLOSE);
        }
    return text;
}

// Must remain an object of static storage: the name views of the character entries point into it
// for as long as the program runs, and a compile-time table can only hold addresses of such
// objects.
constexpr CharacterNameText CHARACTER_NAMES = build_character_names();

// Joins the three tables and expands each character row into four full entries. `at` runs through
// all the loops, so the order of the loops fixes the catalogue positions that the rest of the
// program uses to identify sigils.
constexpr std::array<SigilDef, SIGIL_COUNT> build_catalogue() {
    // Starts from default entries, so whatever the character loop does not set, such as the note,
    // stays empty.
    std::array<SigilDef, SIGIL_COUNT> catalogue{};
    std::size_t at = 0;
    for (const SigilDef& entry : UNIQUE_SIGILS) catalogue[at++] = entry;
    for (const SigilDef& entry : TRANSMARVEL_SIGILS) catalogue[at++] = entry;
    // Offset of the next name in CHARACTER_NAMES. It runs on across rows and must not be reset for
    // a new character.
    std::size_t name_at = 0;
    for (const CharacterRow& row : CHARACTERS) {
        for (std::size_t i = 0; i < SIGILS_PER_CHARACTER; ++i) {
            const CharacterSigil& sigil = row.sigils[i];
            // True for i = 3 only, the sigil at the end of the row.
            const bool combined = i == SIGILS_PER_CHARACTER - 1;
            SigilDef& entry = catalogue[at++];
            entry.second_trait = combined ? SecondTraitKind::Fixed : SecondTraitKind::Random;
            // Exactly one of the two is filled: a fixed trait has a label and an empty pool, a
            // rolled one has a pool and an empty label.
            if (combined)
                entry.fixed_trait_label = row.combined_label;
            else
                entry.pool = CHARACTER_POOL;
            const std::size_t length = character_name_length(row, sigil);
            // Cuts the name out of the shared buffer without copying it. The first name covers
            // offsets 0 to 28, the second, "Fearless Spirit+ (Protagonist)" with 30 characters,
            // starts at 29, and the third at 59.
            entry.name = std::string_view(CHARACTER_NAMES.data() + name_at, length);
            // Moves on by the full length including the suffix; skipping this for one sigil would
            // shift the names of all later entries.
            name_at += length;
            entry.sigil_id = sigil.id;
            entry.level = 15;
            entry.in_vanilla_pool = true;
            // Only the fourth sigil is one of a kind. It still comes at level 15, unlike the
            // one-of-a-kind entries of the unique table, which have level 0.
            entry.one_of_a_kind = combined;
            entry.gacha_eligible = true;
            // Needed because the default group is Unique; without it these entries would be listed
            // among the unique sigils.
            entry.group = SigilGroup::Character;
        }
    }
    // Entry 15 is "Immortal Shell+" and entry 16 its variant with a fixed second trait. They are
    // addressed by position, so both lines must follow if the unique table shifts.
    catalogue[15].note = "Considered a cheat sigil, but it has the same stats as vanilla.";
    catalogue[16].note = "Cheat sigil: this combination and its stats do not exist in vanilla.";
    return catalogue;
}

// 22 + 34 + 28 * 4 = 168. With a smaller sum the end of the catalogue would consist of default
// entries with id 0; with a larger one build_catalogue would write past the array.
static_assert(UNIQUE_COUNT + TRANSMARVEL_COUNT + CHARACTER_COUNT * SIGILS_PER_CHARACTER == SIGIL_COUNT);

// Tells whether a pick other than the one at position `except` uses this sigil id. Ids are
// compared rather than positions, so a pick of entry 15 also makes entry 16 taken. `except` is a
// position in the pick list, not a catalogue index. An empty pick list gives false.
bool sigil_id_taken(std::uint32_t sigil_id, const std::vector<std::size_t>& pick_indices, std::size_t except) {
    // The picks index the catalogue unchecked, so each must be below SIGIL_COUNT.
    for (std::size_t position = 0; position < pick_indices.size(); ++position)
        if (position != except && SIGIL_CATALOGUE[pick_indices[position]].sigil_id == sigil_id) return true;
    return false;
}

// No pick position is this large, so nothing is exempt.
constexpr std::size_t NO_POSITION = static_cast<std::size_t>(-1);

}  // namespace

// The header's extern declaration gives this constexpr array external linkage; without it the
// array would be private to this source file. Being a compile-time constant, it is also ready
// before any start-up code of other files reads it.
constexpr std::array<SigilDef, SIGIL_COUNT> SIGIL_CATALOGUE = build_catalogue();

std::string_view group_title(SigilGroup group) {
    // Has no default case, so that a compiler can warn when a new group gets no title.
    switch (group) {
    case SigilGroup::Unique: return "Unique sigils";
    case SigilGroup::Character: return "Character sigils";
    case SigilGroup::Transmarvel: return "Transmarvel sigils";
    }
    // Reached only for a value that is none of the three enumerators; the title is then empty.
    return {};
}

// Character sigils are found only by their full name: "Fearless Drive+ (Protagonist)" gives 56,
// while "Fearless Drive+" gives no result. If two entries had the same name, the lower position
// would win.
std::optional<std::size_t> find_sigil(std::string_view name) {
    for (std::size_t i = 0; i < SIGIL_CATALOGUE.size(); ++i)
        if (SIGIL_CATALOGUE[i].name == name) return i;
    return std::nullopt;
}

// Both conditions are needed, since a group may mix eligible and other entries: Unique yields 9 of
// its 22 (0 to 5 and 8 to 10), while the other two groups yield all of theirs.
std::vector<std::size_t> gacha_candidates(SigilGroup group) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < SIGIL_CATALOGUE.size(); ++i)
        if (SIGIL_CATALOGUE[i].group == group && SIGIL_CATALOGUE[i].gacha_eligible) out.push_back(i);
    return out;
}

// With picks {14, 15} and `editing` 1, entry 14 is left out because the other pick holds it, while
// 15 and 16 are both offered: their shared id is used only by the pick being edited. With
// `editing` 0 it is the reverse: 14 is offered, 15 and 16 are not.
std::vector<std::size_t> entries_offered(SigilGroup group, const std::vector<std::size_t>& pick_indices,
                                         std::size_t editing) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < SIGIL_CATALOGUE.size(); ++i) {
        // Comes before the test for the pick's own entry, so that entry is listed only when its
        // own group is asked for.
        if (SIGIL_CATALOGUE[i].group != group) continue;
        // The size check keeps an `editing` past the end from reading outside the list. No pick is
        // exempt then, and the result holds just the entries whose id is unused.
        const bool own = editing < pick_indices.size() && pick_indices[editing] == i;
        // `own` matters when two picks share an id: with picks {15, 16} and `editing` 0, entry 15
        // counts as taken by the other pick and stays in the list only because it is the current
        // choice.
        if (own || !sigil_id_taken(SIGIL_CATALOGUE[i].sigil_id, pick_indices, editing)) out.push_back(i);
    }
    return out;
}

// With picks {0, 1} the Unique group gives entry 2. Entries that share an id fall away together:
// once 15 is picked, 16 is not free either.
std::optional<std::size_t> first_free_entry(SigilGroup group, const std::vector<std::size_t>& pick_indices) {
    for (std::size_t i = 0; i < SIGIL_CATALOGUE.size(); ++i)
        if (SIGIL_CATALOGUE[i].group == group &&
            !sigil_id_taken(SIGIL_CATALOGUE[i].sigil_id, pick_indices, NO_POSITION))
            return i;
    // The picks already use the id of each entry in the group, so nothing can be added from it.
    return std::nullopt;
}

}  // namespace vantrell
