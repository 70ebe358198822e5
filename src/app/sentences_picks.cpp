/*
 * Builds the short texts shown when a pick is removed, restored or already held, each from the
 * sigil names passed in.
 */
#include "app/sentences_picks.h"

namespace vantrell {
namespace {

constexpr std::size_t ALREADY_PICKED_NAMED = 3;

}  // namespace

std::string removed_pick_status(std::string_view sigil_name) { return "Removed " + std::string(sigil_name); }

std::string restored_pick_status(std::string_view sigil_name) {
    return std::string(sigil_name) + " is back in its place.";
}

std::string already_picked_note(std::span<const std::string_view> sigil_names) {
    std::string note = "already picked: ";
    // One name over the limit is still written out, so "and 1 more" never appears: four names are
    // all listed, five give three "and 2 more".
    const std::size_t named = sigil_names.size() > ALREADY_PICKED_NAMED + 1 ? ALREADY_PICKED_NAMED : sigil_names.size();
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) note += ", ";
        note += sigil_names[i];
    }
    if (named < sigil_names.size()) note += " and " + std::to_string(sigil_names.size() - named) + " more";
    return note;
}

}  // namespace vantrell
