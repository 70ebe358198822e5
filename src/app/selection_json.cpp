/*
 * Turns a selection into JSON members and back, by catalogue name instead of index. Reading starts
 * from a default Selection and takes over what it understands; whatever it skips goes through
 * Notes into the caller's list, so one bad entry never costs the rest. Names are looked up in the
 * catalogue first, and the index found is what the selection stores.
 */
#include "app/selection_json.h"

#include <algorithm>

namespace vantrell {

namespace {

using nlohmann::json;

// Null means the key is absent. A key whose value is JSON null still gives a pointer, so the
// callers note it as the wrong type instead of passing over it. The pointer is into `root` and
// lives no longer than it.
const json* member(const json& root, const char* key) {
    if (!root.is_object()) return nullptr;
    auto it = root.find(key);
    return it == root.end() ? nullptr : &*it;
}

// Collects what was left out, when the caller asked.
struct Notes {
    // Null when the caller does not want the list; add then does nothing, so the readers need no
    // check of their own.
    std::vector<LeftOut>* out;

    void add(LeftOut::Kind kind, std::string name, std::string sigil = {}) const {
        if (out) out->push_back(LeftOut{kind, std::move(name), std::move(sigil)});
    }
};

bool take_bool(const json& root, const char* key, bool fallback, const Notes& notes) {
    const json* value = member(root, key);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    notes.add(LeftOut::Kind::NotUnderstood, key);
    return fallback;
}

// Calls f for every string element of an array member; anything else is skipped.
template <typename F>
void for_each_string(const json& root, const char* key, const Notes& notes, F&& f) {
    const json* value = member(root, key);
    if (!value) return;
    if (!value->is_array()) return notes.add(LeftOut::Kind::NotUnderstood, key);
    for (const json& element : *value) {
        if (element.is_string()) {
            f(element.get_ref<const std::string&>());
        } else {
            // One note for each bad element, all under the array's key: ["A", 3, null] adds two.
            notes.add(LeftOut::Kind::NotUnderstood, key);
        }
    }
}

// The position of the pinned trait in this sigil's pool, or 0 for a random one. `index` must be a
// valid catalogue index; read_picks passes one that find_sigil returned.
SubChoice take_sub(const json& element, std::size_t index, const Notes& notes) {
    const json* sub_value = member(element, "sub");
    if (!sub_value) return 0;
    if (!sub_value->is_string()) {
        notes.add(LeftOut::Kind::NotUnderstood, "sub");
        return 0;
    }
    const std::string& name = sub_value->get_ref<const std::string&>();
    const SubChoice sub = pool_position(SIGIL_CATALOGUE[index], name);
    // 0 is the answer both for "Random" and for a name the pool lacks, so the name decides whether
    // anything was left out.
    if (sub != 0 || name == "Random") return sub;
    notes.add(find_trait(name) ? LeftOut::Kind::PinNotInPool : LeftOut::Kind::UnknownTrait, name,
              std::string(SIGIL_CATALOGUE[index].name));
    return 0;
}

std::vector<Pick> read_picks(const json& root, const Notes& notes) {
    std::vector<Pick> picks;
    const json* value = member(root, "picks");
    if (!value) return picks;
    if (!value->is_array()) {
        notes.add(LeftOut::Kind::NotUnderstood, "picks");
        return picks;
    }
    for (const json& element : *value) {
        const json* sigil = member(element, "sigil");
        if (!sigil || !sigil->is_string()) {
            notes.add(LeftOut::Kind::NotUnderstood, "picks");
            continue;
        }
        const std::string& name = sigil->get_ref<const std::string&>();
        std::optional<std::size_t> index = find_sigil(name);
        if (!index) {
            notes.add(LeftOut::Kind::UnknownSigil, name);
            continue;
        }
        // Checked before take_sub, so the trait of a repeated pick is not read and adds no note of
        // its own.
        const bool taken = std::any_of(picks.begin(), picks.end(), [&](const Pick& p) { return p.index == *index; });
        if (taken) {  // the first pick of an entry wins, with its own trait
            notes.add(LeftOut::Kind::RepeatedPick, {}, name);
            continue;
        }
        picks.push_back(Pick{*index, take_sub(element, *index, notes), false});
    }
    return picks;
}

}  // namespace

// Members of `object` under other keys stay as they are. It must be a JSON object or null, since
// nlohmann's operator[] throws for other types when given a key.
void put_selection_members(json& object, const Selection& selection) {
    json picks = json::array();
    for (const Pick& pick : selection.picks) {
        std::optional<std::string_view> trait = pinned_trait_name(pick);
        picks.push_back(json{{"sigil", std::string(SIGIL_CATALOGUE[pick.index].name)},
                             {"sub", trait ? std::string(*trait) : std::string("Random")}});
    }
    json pool = json::array();
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        if (selection.gacha_pool[i]) pool.push_back(std::string(SIGIL_CATALOGUE[i].name));
    }
    json excluded = json::array();
    for (std::size_t i = 0; i < TRAIT_COUNT; ++i) {
        // The file lists the traits switched off, not those allowed, so a trait that is not named
        // in it reads back as allowed.
        if (selection.trait_allowed[i] == 0) excluded.push_back(std::string(ALL_TRAITS[i].name));
    }
    object["gacha_mode"] = selection.gacha_mode;
    object["gacha_pool"] = std::move(pool);
    object["gacha_traits_excluded"] = std::move(excluded);
    object["picks"] = std::move(picks);
    object["sigil_only"] = selection.sigil_only;
}

Selection take_selection_members(const json& value, std::vector<LeftOut>* left_out) {
    const Notes notes{left_out};
    Selection selection;
    selection.sigil_only = take_bool(value, "sigil_only", true, notes);
    selection.gacha_mode = take_bool(value, "gacha_mode", false, notes);
    for_each_string(value, "gacha_pool", notes, [&](const std::string& name) {
        if (auto index = find_sigil(name)) {
            selection.gacha_pool[*index] = true;
        } else {
            notes.add(LeftOut::Kind::UnknownSigil, name);
        }
    });
    for_each_string(value, "gacha_traits_excluded", notes, [&](const std::string& name) {
        if (auto index = find_trait(name)) {
            selection.trait_allowed[*index] = 0;
        } else {
            notes.add(LeftOut::Kind::UnknownTrait, name);
        }
    });
    selection.picks = read_picks(value, notes);
    return selection;
}

}  // namespace vantrell
