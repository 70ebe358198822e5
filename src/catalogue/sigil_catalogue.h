#pragma once
// The 168 sigils the Transmarvel can be told to give. Built-in, immutable; a sigil is
// identified inside the program by its position in SIGIL_CATALOGUE.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrell {

enum class SigilGroup : std::uint8_t { Unique = 0, Character = 1, Transmarvel = 2 };

enum class SecondTraitKind : std::uint8_t { None = 0, Fixed = 1, Random = 2, Removed = 3 };

// Trait-list numbers (0..5) a Random sigil rolls its second trait from.
struct TraitPool {
    std::array<std::uint8_t, 6> lists{};
    std::uint8_t count = 0;

    std::size_t size() const { return count; }
    std::uint8_t operator[](std::size_t i) const { return lists[i]; }
    const std::uint8_t* begin() const { return lists.data(); }
    const std::uint8_t* end() const { return lists.data() + count; }
};

struct SigilDef {
    SecondTraitKind second_trait = SecondTraitKind::None;
    std::string_view fixed_trait_label{};  // Fixed only
    TraitPool pool{};                      // Random only
    std::string_view name{};
    std::string_view note{};
    std::uint32_t sigil_id = 0;
    std::uint32_t level = 0;
    bool in_vanilla_pool = false;
    bool one_of_a_kind = false;
    bool gacha_eligible = false;
    SigilGroup group = SigilGroup::Unique;
};

inline constexpr std::size_t SIGIL_COUNT = 168;

extern const std::array<SigilDef, SIGIL_COUNT> SIGIL_CATALOGUE;

// Section titles of the three groups, as the window shows them.
std::string_view group_title(SigilGroup group);

// Exact, case-sensitive lookup of a catalogue name.
std::optional<std::size_t> find_sigil(std::string_view name);

// Indices of the gacha-eligible entries of a group, in catalogue order.
std::vector<std::size_t> gacha_candidates(SigilGroup group);

// Entries of a group offered to the pick at position `editing` of `pick_indices`: every entry
// whose sigil id is not used by another pick, plus the pick's own entry.
std::vector<std::size_t> entries_offered(SigilGroup group, const std::vector<std::size_t>& pick_indices,
                                         std::size_t editing);

// Lowest entry of the group whose sigil id no pick uses, if any.
std::optional<std::size_t> first_free_entry(SigilGroup group, const std::vector<std::size_t>& pick_indices);

}  // namespace vantrell
