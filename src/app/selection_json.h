#pragma once
// The selection's five keys as picker_settings.json and presets.json both write them: sigils and
// traits by their names, so a person can read the files and they survive a catalogue reordered.

#include "catalogue/selection.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace vantrell {

// Something a file named that the selection could not take.
struct LeftOut {
    enum class Kind : std::uint8_t {
        UnknownSigil,   // `name`: a pick or pool member no catalogue entry has
        UnknownTrait,   // `name`: an excluded or pinned trait none of the 72 traits has
        PinNotInPool,   // `name` pinned on `sigil`, which does not roll it; the pick stays, random
        RepeatedPick,   // a second pick of `sigil`; the first one stays
        NotUnderstood,  // `name` is the key whose value (or one of its elements) has the wrong type
    };
    Kind kind = Kind::NotUnderstood;
    std::string name{};
    std::string sigil{};

    bool operator==(const LeftOut&) const = default;
};

// Sets gacha_mode, gacha_pool, gacha_traits_excluded, picks and sigil_only of a JSON object.
void put_selection_members(nlohmann::json& object, const Selection& selection);

// Reads those keys of a JSON value (none when it is not an object) over the defaults: no pick,
// no pool flag, every trait allowed, exact mode, sigils only. Unknown names and values of the wrong
// type are skipped, and listed in `left_out` when given; a pinned trait named "Random" is no pin.
Selection take_selection_members(const nlohmann::json& value, std::vector<LeftOut>* left_out = nullptr);

}  // namespace vantrell
