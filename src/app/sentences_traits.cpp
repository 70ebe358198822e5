/*
 * Turns roll types, trait groups and masks into the text shown for the second-trait filter.
 * roll_type_name is the base: it tries the pool's own name, then the catalogue's sigils, then a
 * general phrase, and both the group headings and the blocked-pools sentence are built from its
 * answer. The counter texts first ask leaves_rolls_alone and count allowed traits only when it
 * says no. Apart from the constant name table nothing is kept here between calls.
 */
#include "app/sentences_traits.h"

#include "catalogue/sigil_catalogue.h"

#include <algorithm>
#include <array>
#include <optional>

namespace vantrell {

namespace {

struct PoolName {
    std::int32_t roll_type;
    std::string_view name;
};

// Pools players know by the sigils that roll from them.
constexpr std::array<PoolName, 6> POOL_NAMES{{
    {6, "echo / Celestial pool"},
    {7, "Untouchable / Flight over Fight pool"},
    {15, "character pool"},
    {16, "special pool"},
    {26, "Divergence pool"},
    {27, "Fatebreaker pool"},
}};

// Empty when the table has no entry; callers rely on that to tell named pools from those described
// by their sigils.
std::optional<std::string_view> own_name(std::int32_t roll_type) {
    for (const PoolName& entry : POOL_NAMES)
        if (entry.roll_type == roll_type) return entry.name;
    return std::nullopt;
}

// Sigils of the catalogue rolling from exactly these lists.
std::vector<std::string_view> sigils_rolling_from(const std::vector<std::uint8_t>& lists) {
    std::vector<std::string_view> names;
    for (const SigilDef& sigil : SIGIL_CATALOGUE) {
        // Sigils whose second trait is not random are left out even if their pool would match.
        if (sigil.second_trait != SecondTraitKind::Random) continue;
        // With both end iterators given, std::equal also compares lengths, so a pool that merely
        // starts with these lists does not match, nor does one holding them in another order.
        if (std::equal(sigil.pool.begin(), sigil.pool.end(), lists.begin(), lists.end())) names.push_back(sigil.name);
    }
    return names;
}

}  // namespace

std::string names_and_more(std::span<const std::string_view> names) {
    std::string out;
    // Three names still fit in full, but from four on only two are shown, so the remainder is at
    // least 2 and "1 more" cannot occur: four names give "A, B and 2 more".
    const std::size_t shown = names.size() <= 3 ? names.size() : 2;
    for (std::size_t i = 0; i < shown; ++i) {
        // The test is against the full count, not the shown one, so a shortened list gets its only
        // "and" from the remainder below.
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    if (shown < names.size()) out += " and " + std::to_string(names.size() - shown) + " more";
    return out;
}

std::string roll_type_name(std::int32_t roll_type) {
    if (const auto name = own_name(roll_type)) return std::string(*name);
    const std::vector<std::uint8_t> lists = roll_type_lists(roll_type);
    // Must come before the sigil search, where empty lists would equal any empty pool.
    if (lists.empty()) return std::string(OTHER_RANDOM_SIGILS);
    // The sigils of lists a named pool also rolls from are known by that pool's name.
    for (const TraitGroup& group : trait_groups()) {
        if (group.lists != lists) continue;
        for (std::int32_t other : group.roll_types)
            if (own_name(other)) return std::string(OTHER_RANDOM_SIGILS);
    }
    const std::vector<std::string_view> sigils = sigils_rolling_from(lists);
    if (sigils.empty()) return std::string(OTHER_RANDOM_SIGILS);
    return names_and_more(sigils);
}

std::string trait_group_name(const TraitGroup& group) {
    // The pools with a name of their own first: "Untouchable / Flight over Fight pool and other ...".
    std::string name;
    // Two passes over the same roll types, named ones first; within each pass the group's own
    // order is kept.
    for (const bool named : {true, false}) {
        for (std::int32_t roll_type : group.roll_types) {
            if (own_name(roll_type).has_value() != named) continue;
            if (!name.empty()) name += " and ";
            name += roll_type_name(roll_type);
        }
    }
    return name;
}

std::string group_allowed_text(const TraitGroup& group, const TraitMask& mask) {
    const std::string size = std::to_string(group.traits.size());
    if (leaves_rolls_alone(mask)) return "all " + size + " allowed";
    return std::to_string(allowed_in_group(group, mask)) + " of " + size + " allowed";
}

std::string trait_group_heading(const TraitGroup& group, const TraitMask& mask) {
    return trait_group_name(group) + " \u2014 " + group_allowed_text(group, mask);
}

std::string filter_allowed_text(const TraitMask& mask) {
    if (leaves_rolls_alone(mask)) return "all allowed (the game's own rolls)";
    // Any non-zero byte counts as allowed, and the total is the mask's full length.
    const auto allowed = std::count_if(mask.begin(), mask.end(), [](std::uint8_t v) { return v != 0; });
    return std::to_string(allowed) + " of " + std::to_string(mask.size()) + " allowed";
}

std::string filter_button_text(std::size_t allowed) {
    if (allowed == 0) return "all allowed, click to edit";
    return std::to_string(allowed) + " allowed, click to edit";
}

std::string group_button_text(const TraitGroup& group) {
    return "Choose from these " + std::to_string(group.traits.size()) + " traits";
}

std::string blocked_pools_sentence(const std::vector<std::int32_t>& blocked_roll_types) {
    if (blocked_roll_types.empty()) return {};
    // Names may hold commas themselves ("A, B and 2 more"), so the pools are set apart by semicolons.
    std::string names;
    // Roll types 26 and 27 give "Divergence pool; Fatebreaker pool", in the order the caller
    // passed them.
    for (std::int32_t roll_type : blocked_roll_types) {
        if (!names.empty()) names += "; ";
        names += roll_type_name(roll_type);
    }
    return "No allowed 2nd trait left for: " + names +
           ". Allow at least one trait from each of these pools (their groups under \"2nd traits\").";
}

}  // namespace vantrell
