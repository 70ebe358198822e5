#pragma once
// The eight tables a selection should give, worked out here from the game's tables (the synthetic
// ones and the built-in vanilla images) by the rules the tables follow, written out below, so a
// fault in a generator fails the app and end-to-end tests as well. The expectation names what the
// player chose in the game's terms: the sigils placed, the traits pinned, the traits excluded.

#include "fixtures/base_tables_fixture.h"
#include "patch/table_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrell::test {

// The Transmarvel's rows in the synthetic gacha_lot.tbl: how many picks it takes.
inline constexpr std::size_t SYNTHETIC_LOT_CAPACITY = 162;

// Sigil ids.
inline constexpr std::uint32_t WAR_ELEMENTAL_PLUS = 0x2D85102A;
inline constexpr std::uint32_t AEGIS_V_PLUS = 0x9C2399DA;
inline constexpr std::uint32_t ATTACK_POWER_V_PLUS = 0x2D7F2E70;
inline constexpr std::uint32_t STRONGHOLD_V_PLUS = 0xD4EBB836;
inline constexpr std::uint32_t IMMORTAL_SHELL_PLUS = 0x66CB28BA;

// Trait ids.
inline constexpr std::uint32_t NO_TRAIT = 0x887AE0B0;
inline constexpr std::uint32_t HP_TRAIT = 0xF372F096;          // list 0
inline constexpr std::uint32_t AEGIS_TRAIT = 0xE0ABFDFE;       // list 2
inline constexpr std::uint32_t STRONGHOLD_TRAIT = 0x74AA75D6;  // list 5
inline constexpr std::uint32_t AUTOREVIVE_TRAIT = 0x95F3FA86;  // list 4

struct PlacedSigil {
    std::uint32_t sigil_id;
    std::uint32_t level;
};

struct PinnedTrait {
    std::uint32_t sigil_id;
    std::uint32_t trait_id;
};

struct ExcludedTrait {
    std::uint32_t trait_id;
    std::size_t list;  // 0 to 5
};

struct Expected {
    std::vector<PlacedSigil> placed{};  // into the Transmarvel's rows, in this order
    std::vector<PinnedTrait> pinned{};
    bool sigil_only = true;
    std::vector<ExcludedTrait> excluded{};  // none: the game's rolls stay as they are
};

// File name -> content, as read_table_set gives it.
using TableSet = std::map<std::string, std::optional<std::string>>;

namespace expected_detail {

inline std::uint32_t get(const Bytes& t, std::size_t row_size, std::size_t row, std::size_t offset) {
    return load_u32(t, 8 + row * row_size + offset);
}

inline void put(Bytes& t, std::size_t row_size, std::size_t row, std::size_t offset, std::uint32_t value) {
    store_u32(t, 8 + row * row_size + offset, value);
}

inline std::size_t rows(const Bytes& t) { return load_u32(t, 0); }

inline Bytes vanilla(TableId id) {
    const auto image = builtin_image(id);
    return Bytes(image.begin(), image.end());
}

// The Transmarvel's nine lot groups and its sigil rate group.
inline constexpr std::array<std::uint32_t, 9> LOT_GROUPS{
    0x81216A95, 0x9092654F, 0x1F44C95D, 0x6E52A69A, 0x36879ED7, 0xB3976B98, 0x090F0E91, 0xF527EF32, 0x5AD4ADAD,
};
inline constexpr std::uint32_t SIGIL_RATE_GROUP = 0x27509C51;

// The skill_lot roll groups of the six trait lists, with the two further groups of lists 3 and 4,
// and the number of traits in each list.
inline constexpr std::array<std::pair<std::uint32_t, std::size_t>, 8> LIST_GROUPS{{
    {0x4CE7152C, 0},
    {0xF865A223, 1},
    {0x8F952AC1, 2},
    {0x46D6DFDE, 3},
    {0xD4078C7D, 4},
    {0xA2C50078, 5},
    {0xED723E06, 3},
    {0x5B7C309C, 4},
}};
inline constexpr std::array<std::uint32_t, 6> LIST_SIZES{4, 21, 22, 8, 8, 9};
inline constexpr std::array<std::uint32_t, 8> FILTERED_ROLL_TYPES{4, 5, 6, 7, 15, 16, 26, 27};

inline std::optional<std::size_t> list_of_group(std::uint32_t key) {
    for (const auto& [group, list] : LIST_GROUPS)
        if (group == key) return list;
    return std::nullopt;
}

inline std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace expected_detail

inline TableSet expected_tables(const Expected& e) {
    using namespace expected_detail;
    const auto is_lot_group = [](std::uint32_t key) {
        return std::find(LOT_GROUPS.begin(), LOT_GROUPS.end(), key) != LOT_GROUPS.end();
    };

    // gacha_lot.tbl (28-byte rows): the Transmarvel's rows in file order take the placed sigils as
    // (0, 0, group, sigil, weight 50, level, 0); the rows left over get weight 0.
    Bytes lots = synthetic_gacha_lot_table();
    std::map<std::uint32_t, std::uint32_t> placed_in_group;
    std::size_t next = 0;
    for (std::size_t r = 0; r < rows(lots); ++r) {
        const std::uint32_t group = get(lots, 28, r, 8);
        if (!is_lot_group(group)) continue;
        if (next == e.placed.size()) {
            put(lots, 28, r, 16, 0);
            continue;
        }
        const std::uint32_t row[] = {0, 0, group, e.placed[next].sigil_id, 50, e.placed[next].level, 0};
        for (std::size_t f = 0; f < 7; ++f) put(lots, 28, r, 4 * f, row[f]);
        ++placed_in_group[group];
        ++next;
    }

    // gacha_rate_group.tbl (16-byte rows): the sigil rate group weighs each lot group by 5000 per
    // sigil placed in it, and its flags are cleared.
    Bytes rates = vanilla(TableId::GachaRateGroup);
    for (std::size_t r = 0; r < rows(rates); ++r) {
        if (get(rates, 16, r, 0) != SIGIL_RATE_GROUP || !is_lot_group(get(rates, 16, r, 4))) continue;
        put(rates, 16, r, 8, 5000 * placed_in_group[get(rates, 16, r, 4)]);
        put(rates, 16, r, 12, 0);
    }

    // gacha.tbl (48-byte rows): sigils only gives the Transmarvel's row 3 the shares 100 and 0.
    Bytes gacha = vanilla(TableId::Gacha);
    if (e.sigil_only) {
        put(gacha, 48, 3, 0, 100);
        put(gacha, 48, 3, 4, 0);
    }

    // gem.tbl (64-byte rows, sigil id at 8): byte 57 cleared for Natural Defenses and Immortal
    // Shell+; a pinned sigil gets its second trait at 4 and roll type -1 at 36; a sigil above level
    // 15 clears byte 60 of every class-5 row (class at 48).
    const bool above_15 =
        std::any_of(e.placed.begin(), e.placed.end(), [](const PlacedSigil& p) { return p.level > 15; });
    Bytes gem = synthetic_gem_table();
    for (std::size_t r = 0; r < rows(gem); ++r) {
        const std::uint32_t sigil = get(gem, 64, r, 8);
        if (sigil == 0xF2C84D4F || sigil == IMMORTAL_SHELL_PLUS) gem[8 + r * 64 + 57] = 0;
        if (above_15 && get(gem, 64, r, 48) == 5) gem[8 + r * 64 + 60] = 0;
        for (const PinnedTrait& pin : e.pinned) {
            if (pin.sigil_id != sigil) continue;
            put(gem, 64, r, 4, pin.trait_id);
            put(gem, 64, r, 36, 0xFFFFFFFF);
        }
    }

    // gem_rare.tbl: class 5 (the last row) reaches level 20 above level 15, else 15.
    Bytes rare = vanilla(TableId::GemRare);
    put(rare, 12, 4, 8, above_15 ? 20 : 15);

    // gem_mix_success.tbl (12-byte rows): above level 15 every second chance (at 4) is 0.
    Bytes mix = vanilla(TableId::GemMixSuccess);
    if (above_15) {
        for (std::size_t r = 0; r < rows(mix); ++r) put(mix, 12, r, 4, 0);
    }

    // skill_lot.tbl (12-byte rows: group, trait, weight) and skill_type_lot.tbl (52-byte rows: six
    // groups, six weights, roll type at 48): with traits excluded, every row of a list's group
    // weighs 1, or 0 for an excluded trait; each slot of a filtered roll type that names a list's
    // group weighs that list's number of allowed traits.
    Bytes skills = synthetic_skill_lot_table();
    Bytes types = vanilla(TableId::SkillTypeLot);
    if (!e.excluded.empty()) {
        std::array<std::uint32_t, 6> allowed = LIST_SIZES;
        for (const ExcludedTrait& x : e.excluded) --allowed[x.list];
        for (std::size_t r = 0; r < rows(skills); ++r) {
            if (!list_of_group(get(skills, 12, r, 0))) continue;
            const std::uint32_t trait = get(skills, 12, r, 4);
            const bool excluded = std::any_of(e.excluded.begin(), e.excluded.end(),
                                              [trait](const ExcludedTrait& x) { return x.trait_id == trait; });
            put(skills, 12, r, 8, excluded ? 0 : 1);
        }
        for (std::size_t r = 0; r < rows(types); ++r) {
            const std::uint32_t roll_type = get(types, 52, r, 48);
            if (std::find(FILTERED_ROLL_TYPES.begin(), FILTERED_ROLL_TYPES.end(), roll_type) ==
                FILTERED_ROLL_TYPES.end())
                continue;
            for (std::size_t slot = 0; slot < 6; ++slot) {
                if (const auto list = list_of_group(get(types, 52, r, 4 * slot))) {
                    put(types, 52, r, 24 + 4 * slot, allowed[*list]);
                }
            }
        }
    }

    return {
        {"gacha_lot.tbl", text(lots)}, {"gacha_rate_group.tbl", text(rates)}, {"gem.tbl", text(gem)},
        {"gacha.tbl", text(gacha)},    {"skill_lot.tbl", text(skills)},       {"skill_type_lot.tbl", text(types)},
        {"gem_rare.tbl", text(rare)},  {"gem_mix_success.tbl", text(mix)},
    };
}

}  // namespace vantrell::test
