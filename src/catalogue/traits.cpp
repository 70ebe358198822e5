// The 72 second traits and their six lists.

#include "catalogue/traits.h"

namespace vantrell {

// Trait-index order: the six lists one after another.
constexpr std::array<TraitDef, TRAIT_COUNT> ALL_TRAITS{{
    {"ATK", 0x50079A1C},                      // 0
    {"Critical Hit Rate", 0x8D78A19B},        // 1
    {"HP", 0xF372F096},                       // 2
    {"Stun Power", 0xCEB700EE},               // 3
    {"Break Assassin", 0xAC9674C1},           // 4
    {"Charged Attack DMG", 0x1C360C63},       // 5
    {"Combo Booster", 0xF17850B9},            // 6
    {"Combo Finisher DMG", 0xA7A45F28},       // 7
    {"Concentrated Fire", 0xB360801D},        // 8
    {"Critical Hit DMG", 0xC0979A17},         // 9
    {"DMG Cap", 0xDC584F60},                  // 10
    {"Dodge Payback", 0x7C2E4D64},            // 11
    {"Enmity", 0x3F488339},                   // 12
    {"Guard Payback", 0x3C2B57B0},            // 13
    {"Injury to Insult", 0x4F1A3683},         // 14
    {"Life on the Line", 0x8F502F0D},         // 15
    {"Linked Together", 0x3FEC5F80},          // 16
    {"Lucky Charge", 0xC35B111B},             // 17
    {"Overdrive Assassin", 0xA9D17F55},       // 18
    {"Quick Charge", 0x84078CB0},             // 19
    {"Skilled Assault", 0xEAE321EB},          // 20
    {"Stamina", 0x2FC8FBFF},                  // 21
    {"Throw DMG", 0x8D078597},                // 22
    {"Tyranny", 0x71F11A9B},                  // 23
    {"Weak Point DMG", 0x6B694D6D},           // 24
    {"Aegis", 0xE0ABFDFE},                    // 25
    {"ATK Down Resistance", 0x4BF2E191},      // 26
    {"Blight Resistance", 0x9702860F},        // 27
    {"Burn Resistance", 0x7C84A6B3},          // 28
    {"Darkflame Resistance", 0xDD4A701E},     // 29
    {"DEF Down Resistance", 0x66DE60B1},      // 30
    {"Dizzy Resistance", 0x3759A5B9},         // 31
    {"Firm Stance", 0xB6E31F76},              // 32
    {"Garrison", 0xE6CDBA9C},                 // 33
    {"Glaciate Resistance", 0xFB572681},      // 34
    {"Held Under Resistance", 0x1DC9D7E7},    // 35
    {"Improved Dodge", 0x8B3BF60C},           // 36
    {"Improved Guard", 0x0AA20846},           // 37
    {"Nimble Defense", 0x09AA7DB5},           // 38
    {"Paralysis Resistance", 0x2242921F},     // 39
    {"Poison Resistance", 0x973B49AF},        // 40
    {"Precise Resilience", 0x29B292A8},       // 41
    {"Sandtomb Resistance", 0xD54F8CA7},      // 42
    {"SBA Sealed Resistance", 0xCFB48782},    // 43
    {"Skill Sealed Resistance", 0x50B453DD},  // 44
    {"Slow Resistance", 0xA2FA9685},          // 45
    {"Steel Nerves", 0x1470F860},             // 46
    {"Cascade", 0x05F2ECDC},                  // 47
    {"Drain", 0x7CCFF74F},                    // 48
    {"Improved Healing", 0x9389CC06},         // 49
    {"Nimble Onslaught", 0xD2C8E10A},         // 50
    {"Precise Wrath", 0x7EDD69D0},            // 51
    {"Quick Cooldown", 0x318D12E9},           // 52
    {"Regen", 0x6085DA25},                    // 53
    {"Uplift", 0xB5FF9FD3},                   // 54
    {"Autorevive", 0x95F3FA86},               // 55
    {"Fast Learner", 0xF687C5EF},             // 56
    {"Guts", 0xE69A4694},                     // 57
    {"Low Profile", 0xDC607D75},              // 58
    {"Potion Hoarder", 0x24883AF3},           // 59
    {"Provoke", 0x6018372B},                  // 60
    {"Rupie Tycoon", 0xC86F3082},             // 61
    {"Steady Focus", 0x0053599E},             // 62
    {"Berserker", 0x70395731},                // 63
    {"Glass Cannon", 0xA8A3163B},             // 64
    {"Greater Aegis", 0x48A95B8D},            // 65
    {"Head Start", 0x1568E0E4},               // 66
    {"Less Is More", 0x82CE278D},             // 67
    {"Path to Mastery", 0x5E422AE5},          // 68
    {"Power Hungry", 0xDC225C96},             // 69
    {"Stronghold", 0x74AA75D6},               // 70
    {"Supplementary DMG", 0x57AB5B10},        // 71
}};

// Each row gives a list's number, its roll group key, its first index in ALL_TRAITS and its
// length. The rows must join without gaps: 0 + 4 = 4, 4 + 21 = 25, 25 + 22 = 47 and so on. A row's
// number must equal its place in the array, because pools look lists up by place while
// list_for_roll_group returns the number.
constexpr std::array<TraitList, TRAIT_LIST_COUNT> TRAIT_LISTS{{
    {0, 0x4CE7152C, 0, 4},
    {1, 0xF865A223, 4, 21},
    {2, 0x8F952AC1, 25, 22},
    {3, 0x46D6DFDE, 47, 8},
    {4, 0xD4078C7D, 55, 8},
    {5, 0xA2C50078, 63, 9},
}};

// 63 + 9 = 72. Only the last row is compared, so when a list grows, the first index of each later
// row has to be moved by hand.
static_assert(TRAIT_LISTS.back().first_index + TRAIT_LISTS.back().count == TRAIT_COUNT);

// Further roll group keys that lead to a list which already has a key of its own, here lists 3 and
// 4.
constexpr std::array<RollGroupAlias, 2> ROLL_GROUP_ALIASES{{
    {0xED723E06, 3},
    {0x5B7C309C, 4},
}};

// A view into ALL_TRAITS, not a copy, and valid for the whole run. The list's range must lie
// inside the table, as subspan does not check it.
std::span<const TraitDef> list_traits(const TraitList& list) {
    return std::span<const TraitDef>(ALL_TRAITS).subspan(list.first_index, list.count);
}

// Exact, case-sensitive match; "Guts" gives 57. Not every fixed trait label of the catalogue is
// found here: "DMG Cap" gives 10, "Crabvestment Returns" nothing.
std::optional<std::size_t> find_trait(std::string_view name) {
    for (std::size_t i = 0; i < ALL_TRAITS.size(); ++i)
        if (ALL_TRAITS[i].name == name) return i;
    return std::nullopt;
}

// Joins the lists in pool order, so pool {3, 4} gives 47 to 54, then 55 to 62. Element k is the
// trait resolve_sub_choice returns for choice k + 1; change the two functions together.
std::vector<std::size_t> pool_traits(const TraitPool& pool) {
    std::vector<std::size_t> out;
    for (std::uint8_t number : pool) {
        // An unknown list number adds nothing. resolve_sub_choice skips it too, which keeps the
        // numbering of both equal.
        if (number >= TRAIT_LISTS.size()) continue;
        const TraitList& list = TRAIT_LISTS[number];
        for (std::size_t i = 0; i < list.count; ++i) out.push_back(list.first_index + i);
    }
    return out;
}

// `sub` counts from 1, and 0 means that no trait is chosen. Testing for 0 first also keeps the
// subtraction below from wrapping around to a huge number.
const TraitDef* resolve_sub_choice(const SigilDef& entry, unsigned sub) {
    if (entry.second_trait != SecondTraitKind::Random || sub == 0) return nullptr;
    // Walk the pool's lists instead of building the index vector: this runs for every pick
    // the window draws.
    std::size_t remaining = sub - 1;
    for (std::uint8_t number : entry.pool) {
        if (number >= TRAIT_LISTS.size()) continue;
        const TraitList& list = TRAIT_LISTS[number];
        // For pool {3, 4} and choice 9, `remaining` starts at 8, which is not below list 3's
        // length of 8; it drops to 0, and list 4 then gives trait 55, "Autorevive".
        if (remaining < list.count) return &ALL_TRAITS[list.first_index + remaining];
        remaining -= list.count;
    }
    // The choice lies beyond the end of the pool, such as 17 for the 16 traits of {3, 4}, or the
    // pool is empty.
    return nullptr;
}

// Tries the lists' own keys before the aliases, so a key present in both would resolve to the list
// that owns it. An unknown key gives no result, which callers must tell apart from list 0.
std::optional<std::size_t> list_for_roll_group(std::uint32_t key) {
    for (const TraitList& list : TRAIT_LISTS)
        if (list.roll_group_key == key) return list.number;
    for (const RollGroupAlias& alias : ROLL_GROUP_ALIASES)
        if (alias.key == key) return alias.list;
    return std::nullopt;
}

}  // namespace vantrell
