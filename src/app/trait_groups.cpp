/*
 * Folds the filtered roll types into groups that draw from equal trait lists, builds them once on
 * first use, and answers from that shared table which lists a roll type has and how many traits of
 * a group a mask allows.
 */
#include "app/trait_groups.h"

#include "patch/trait_roll_tables.h"

#include <algorithm>

namespace vantrell {

namespace {

std::vector<TraitGroup> make_groups() {
    std::vector<TraitGroup> groups;
    for (const FilteredRollType& type : filtered_roll_types()) {
        // Lists are compared in order, so {1, 2} and {2, 1} would make two groups.
        auto same =
            std::find_if(groups.begin(), groups.end(), [&](const TraitGroup& g) { return g.lists == type.lists; });
        if (same != groups.end()) {
            same->roll_types.push_back(type.roll_type);
            continue;
        }
        TraitGroup group{{type.roll_type}, type.lists, {}};
        for (std::uint8_t number : type.lists) {
            const TraitList& list = TRAIT_LISTS[number];
            for (std::size_t i = 0; i < list.count; ++i) group.traits.push_back(list.first_index + i);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace

const std::vector<TraitGroup>& trait_groups() {
    static const std::vector<TraitGroup> groups = make_groups();
    return groups;
}

std::vector<std::uint8_t> roll_type_lists(std::int32_t roll_type) {
    // A roll type outside the filter matches no group and gets the empty result below.
    for (const TraitGroup& group : trait_groups()) {
        if (std::find(group.roll_types.begin(), group.roll_types.end(), roll_type) != group.roll_types.end())
            return group.lists;
    }
    return {};
}

std::size_t allowed_in_group(const TraitGroup& group, const TraitMask& mask) {
    return static_cast<std::size_t>(
        std::count_if(group.traits.begin(), group.traits.end(), [&](std::size_t i) { return mask[i] != 0; }));
}

bool leaves_rolls_alone(const TraitMask& mask) {
    const auto allowed = std::count_if(mask.begin(), mask.end(), [](std::uint8_t v) { return v != 0; });
    // With none allowed or with all allowed there is nothing to filter, so both count.
    return allowed == 0 || static_cast<std::size_t>(allowed) == mask.size();
}

}  // namespace vantrell
