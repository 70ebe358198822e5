#include "gamedata/table_checks.h"

#include "catalogue/sigil_catalogue.h"
#include "catalogue/traits.h"
#include "patch/gacha_tables.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vantrell {

namespace {

std::string hex(std::uint32_t value) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out(8, '0');
    for (std::size_t i = 0; i < 8; ++i) out[7 - i] = DIGITS[(value >> (4 * i)) & 0xF];
    return out;
}

std::optional<std::string> header_problem(std::span<const std::uint8_t> image, std::size_t row_size) {
    if (image.size() < TABLE_HEADER_SIZE) {
        return "it is " + std::to_string(image.size()) + " bytes, shorter than its " +
               std::to_string(TABLE_HEADER_SIZE) + "-byte header";
    }
    const std::size_t body = image.size() - TABLE_HEADER_SIZE;
    const std::uint32_t count = load_u32(image, 0);
    if (body % row_size != 0) {
        // Rows of another size tell a table of another game version.
        if (count != 0 && body % count == 0) {
            return "its rows are " + std::to_string(body / count) + " bytes, expected " + std::to_string(row_size);
        }
        return "its " + std::to_string(body) + " bytes after the header are not a whole number of " +
               std::to_string(row_size) + "-byte rows";
    }
    if (count != body / row_size) {
        return "its header counts " + std::to_string(count) + " rows but it holds " + std::to_string(body / row_size);
    }
    if (load_u32(image, 4) != 0) {
        return "the four bytes after its row count are not zero";
    }
    return std::nullopt;
}

constexpr std::uint32_t LOWEST_CLASS = 1;
constexpr std::uint32_t HIGHEST_CLASS = 5;

std::optional<std::string> gem_problem(TableView gem) {
    namespace columns = layout::gem;
    std::vector<std::uint32_t> present;
    for (std::size_t row = 0; row < gem.rows(); ++row) {
        // The older gem.tbl has rows of the same size with other columns at these offsets.
        const std::uint32_t sigil_class = gem.read(row, columns::CLASS);
        if (sigil_class < LOWEST_CLASS || sigil_class > HIGHEST_CLASS) {
            return "row " + std::to_string(row) + " has the class number " + std::to_string(sigil_class) +
                   " at offset " + std::to_string(columns::CLASS.offset) + ", expected 1 to 5";
        }
        present.push_back(gem.read(row, columns::SIGIL_ID));
    }
    std::sort(present.begin(), present.end());
    for (const SigilDef& sigil : SIGIL_CATALOGUE) {
        if (!std::binary_search(present.begin(), present.end(), sigil.sigil_id)) {
            return "it has no row for the sigil " + std::string(sigil.name) + " (" + hex(sigil.sigil_id) + ")";
        }
    }
    return std::nullopt;
}

std::optional<std::string> gacha_lot_problem(TableView lots) {
    std::array<bool, TRANSMARVEL_LOT_GROUPS.size()> seen{};
    for (std::size_t row = 0; row < lots.rows(); ++row) {
        const std::uint32_t group = lots.read(row, layout::gacha_lot::GROUP);
        for (std::size_t g = 0; g < TRANSMARVEL_LOT_GROUPS.size(); ++g) seen[g] |= TRANSMARVEL_LOT_GROUPS[g] == group;
    }
    for (std::size_t g = 0; g < TRANSMARVEL_LOT_GROUPS.size(); ++g) {
        if (!seen[g]) return "it has no row of the Transmarvel's lot group " + hex(TRANSMARVEL_LOT_GROUPS[g]);
    }
    return std::nullopt;
}

// The rows of `key` hold each trait of `list` exactly once and nothing else.
bool group_matches_list(TableView lots, std::uint32_t key, const TraitList& list) {
    std::vector<std::uint32_t> traits;
    for (std::size_t row = 0; row < lots.rows(); ++row) {
        if (lots.read(row, layout::skill_lot::GROUP) == key) traits.push_back(lots.read(row, layout::skill_lot::TRAIT));
    }
    std::vector<std::uint32_t> expected;
    for (const TraitDef& trait : list_traits(list)) expected.push_back(trait.trait_id);
    std::sort(traits.begin(), traits.end());
    std::sort(expected.begin(), expected.end());
    return traits == expected;
}

std::optional<std::string> skill_lot_problem(TableView lots) {
    // The groups the trait filter rewrites: each list's own and the aliases.
    std::vector<std::pair<std::uint32_t, const TraitList*>> groups;
    for (const TraitList& list : TRAIT_LISTS) groups.emplace_back(list.roll_group_key, &list);
    for (const RollGroupAlias& alias : ROLL_GROUP_ALIASES) groups.emplace_back(alias.key, &TRAIT_LISTS[alias.list]);
    for (const auto& [key, list] : groups) {
        if (!group_matches_list(lots, key, *list)) {
            return "the rows of its roll group " + hex(key) + " do not hold exactly the " +
                   std::to_string(list->count) + " traits of list " + std::to_string(list->number);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> layout_problem(TableId id, std::span<const std::uint8_t> image) {
    if (auto problem = header_problem(image, table_row_size(id))) return problem;
    // From here the header's row count is exactly the rows the image holds.
    const TableView table{id, image};
    switch (id) {
    case TableId::Gem: return gem_problem(table);
    case TableId::GachaLot: return gacha_lot_problem(table);
    case TableId::SkillLot: return skill_lot_problem(table);
    default: return std::nullopt;
    }
}

}  // namespace vantrell
