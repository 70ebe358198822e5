#pragma once
// The 72 second traits in their six lists and the pools Random sigils roll from.

#include "catalogue/sigil_catalogue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vantrell {

inline constexpr std::uint32_t NONE_ID = 0x887AE0B0;  // the game's empty id
inline constexpr std::size_t TRAIT_COUNT = 72;
inline constexpr std::size_t TRAIT_LIST_COUNT = 6;

// Byte i belongs to trait index i: 1 = may be rolled, 0 = excluded.
using TraitMask = std::array<std::uint8_t, TRAIT_COUNT>;

inline TraitMask all_traits_allowed() {
    TraitMask m;
    m.fill(1);
    return m;
}

struct TraitDef {
    std::string_view name;
    std::uint32_t trait_id = 0;
};

struct TraitList {
    std::uint8_t number = 0;
    std::uint32_t roll_group_key = 0;
    std::size_t first_index = 0;  // trait index of the list's first trait
    std::size_t count = 0;
};

// A further skill_lot roll-group key under which the game rolls the traits of one of the lists.
struct RollGroupAlias {
    std::uint32_t key = 0;
    std::size_t list = 0;
};

// The 72 traits in trait-index order (the six lists concatenated).
extern const std::array<TraitDef, TRAIT_COUNT> ALL_TRAITS;
extern const std::array<TraitList, TRAIT_LIST_COUNT> TRAIT_LISTS;
extern const std::array<RollGroupAlias, 2> ROLL_GROUP_ALIASES;

std::span<const TraitDef> list_traits(const TraitList& list);

std::optional<std::size_t> find_trait(std::string_view name);

// Trait indices of a pool: its lists one after another, each in its own order.
std::vector<std::size_t> pool_traits(const TraitPool& pool);

// sub 0 = random; k >= 1 = the k-th trait of the entry's pool. None for non-Random entries,
// for 0 and for k beyond the pool.
const TraitDef* resolve_sub_choice(const SigilDef& entry, unsigned sub);

// Trait list of a skill_lot roll-group key: a list's own key or one of the aliases.
std::optional<std::size_t> list_for_roll_group(std::uint32_t key);

}  // namespace vantrell
