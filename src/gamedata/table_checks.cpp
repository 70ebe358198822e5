#include "gamedata/table_checks.h"

#include "catalogue/sigil_catalogue.h"
#include "catalogue/traits.h"
#include "patch/gacha_tables.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vantrell {

namespace {

constexpr std::size_t GEM_SIGIL_ID = 8;
constexpr std::size_t GEM_CLASS = 48;
constexpr std::size_t GACHA_LOT_GROUP = 8;
constexpr std::size_t SKILL_LOT_KEY = 0;
constexpr std::size_t SKILL_LOT_TRAIT = 4;

// The skill_lot groups the trait filter rewrites: the six list keys and the two further keys the
// game rolls the same traits under.
constexpr std::array<std::uint32_t, 2> EXTRA_LIST_KEYS = {0xED723E06, 0x5B7C309C};

std::size_t rows_of(std::span<const std::uint8_t> image, std::size_t row_size) {
    return (image.size() - TABLE_HEADER_SIZE) / row_size;
}

std::uint32_t field(std::span<const std::uint8_t> image, std::size_t row_size, std::size_t row, std::size_t offset) {
    const std::uint8_t* p = image.data() + TABLE_HEADER_SIZE + row * row_size + offset;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::optional<std::string_view> header_problem(std::span<const std::uint8_t> image, std::size_t row_size) {
    if (image.size() < TABLE_HEADER_SIZE || (image.size() - TABLE_HEADER_SIZE) % row_size != 0) {
        return "its size is not a whole number of rows";
    }
    if (load_u32(image, 0) != rows_of(image, row_size)) {
        return "its row count does not match its size";
    }
    if (load_u32(image, 4) != 0) {
        return "the four bytes after its row count are not zero";
    }
    return std::nullopt;
}

std::optional<std::string_view> gem_problem(std::span<const std::uint8_t> image) {
    const std::size_t row_size = table_row_size(TableId::Gem);
    std::vector<std::uint32_t> wanted;
    for (const SigilDef& sigil : SIGIL_CATALOGUE) {
        wanted.push_back(sigil.sigil_id);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<bool> found(wanted.size(), false);
    for (std::size_t row = 0; row < rows_of(image, row_size); ++row) {
        const std::uint32_t sigil_class = field(image, row_size, row, GEM_CLASS);
        if (sigil_class < 1 || sigil_class > 5) {
            return "a row has no class number from 1 to 5 at offset 48";
        }
        const auto it = std::lower_bound(wanted.begin(), wanted.end(), field(image, row_size, row, GEM_SIGIL_ID));
        if (it != wanted.end() && *it == field(image, row_size, row, GEM_SIGIL_ID)) {
            found[static_cast<std::size_t>(it - wanted.begin())] = true;
        }
    }
    if (std::find(found.begin(), found.end(), false) != found.end()) {
        return "a catalogue sigil has no row";
    }
    return std::nullopt;
}

std::optional<std::string_view> gacha_lot_problem(std::span<const std::uint8_t> image) {
    const std::size_t row_size = table_row_size(TableId::GachaLot);
    std::array<bool, TRANSMARVEL_LOT_GROUPS.size()> seen{};
    for (std::size_t row = 0; row < rows_of(image, row_size); ++row) {
        const std::uint32_t group = field(image, row_size, row, GACHA_LOT_GROUP);
        for (std::size_t g = 0; g < TRANSMARVEL_LOT_GROUPS.size(); ++g) {
            seen[g] |= TRANSMARVEL_LOT_GROUPS[g] == group;
        }
    }
    if (std::find(seen.begin(), seen.end(), false) != seen.end()) {
        return "a Transmarvel lot group has no rows";
    }
    return std::nullopt;
}

// The rows of `key` hold each trait of `list` exactly once and nothing else.
bool group_matches_list(std::span<const std::uint8_t> image, std::uint32_t key, const TraitList& list) {
    const std::size_t row_size = table_row_size(TableId::SkillLot);
    std::vector<std::uint32_t> traits;
    for (std::size_t row = 0; row < rows_of(image, row_size); ++row) {
        if (field(image, row_size, row, SKILL_LOT_KEY) == key) {
            traits.push_back(field(image, row_size, row, SKILL_LOT_TRAIT));
        }
    }
    std::vector<std::uint32_t> expected;
    for (const TraitDef& trait : list_traits(list)) {
        expected.push_back(trait.trait_id);
    }
    std::sort(traits.begin(), traits.end());
    std::sort(expected.begin(), expected.end());
    return traits == expected;
}

std::optional<std::string_view> skill_lot_problem(std::span<const std::uint8_t> image) {
    std::vector<std::uint32_t> keys;
    for (const TraitList& list : TRAIT_LISTS) {
        keys.push_back(list.roll_group_key);
    }
    keys.insert(keys.end(), EXTRA_LIST_KEYS.begin(), EXTRA_LIST_KEYS.end());
    for (const std::uint32_t key : keys) {
        const std::optional<std::size_t> list = list_for_roll_group(key);
        if (!list || !group_matches_list(image, key, TRAIT_LISTS[*list])) {
            return "a trait roll group does not hold exactly its list's traits";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> layout_problem(TableId id, std::span<const std::uint8_t> image) {
    if (auto problem = header_problem(image, table_row_size(id))) {
        return problem;
    }
    switch (id) {
    case TableId::Gem: return gem_problem(image);
    case TableId::GachaLot: return gacha_lot_problem(image);
    case TableId::SkillLot: return skill_lot_problem(image);
    default: return std::nullopt;
    }
}

}  // namespace vantrell
