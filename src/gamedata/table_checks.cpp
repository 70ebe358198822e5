/*
 * Decides whether a table image can serve as a base for the generators, and returns the first
 * problem found or none. The header is checked first for each table, since the row checks walk as
 * many rows as it declares. Then gem.tbl, gacha_lot.tbl and skill_lot.tbl are searched for the
 * classes, sigils, lot groups and trait groups that the catalogue and patch constants name.
 */
#include "gamedata/table_checks.h"

#include "catalogue/sigil_catalogue.h"
#include "catalogue/traits.h"
#include "patch/gacha_tables.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vantrell {

namespace {

// The size test comes first so that the subtraction cannot wrap and both header words can be read.
std::optional<LayoutProblem> header_problem(std::span<const std::uint8_t> image, std::size_t row_size) {
    if (image.size() < TABLE_HEADER_SIZE) return LayoutProblem{LayoutFault::ShorterThanHeader, image.size()};
    const std::size_t body = image.size() - TABLE_HEADER_SIZE;
    const std::uint32_t count = load_u32(image, 0);
    // With 100 bytes of rows and a row size of 24, a count of 5 gives OtherRowSize with 20 found,
    // while a count of 3 does not divide 100 and gives NotWholeRows. A zero count skips the
    // division.
    if (body % row_size != 0) {
        // Rows of another size tell a table of another game version.
        if (count != 0 && body % count == 0) return LayoutProblem{LayoutFault::OtherRowSize, body / count, row_size};
        return LayoutProblem{LayoutFault::NotWholeRows, body, row_size};
    }
    // 96 bytes at 24 per row must come with a count of 4. An empty body with a count of 0 passes.
    if (count != body / row_size) return LayoutProblem{LayoutFault::CountMismatch, count, body / row_size};
    if (load_u32(image, 4) != 0) return LayoutProblem{LayoutFault::ReservedNotZero};
    return std::nullopt;
}

std::optional<LayoutProblem> gem_problem(TableView gem) {
    namespace columns = layout::gem;
    std::vector<std::uint32_t> present;
    for (std::size_t row = 0; row < gem.rows(); ++row) {
        // The older gem.tbl has rows of the same size with other columns at these offsets.
        const std::uint32_t sigil_class = gem.read(row, columns::CLASS);
        if (sigil_class < GEM_LOWEST_CLASS || sigil_class > GEM_HIGHEST_CLASS) {
            return LayoutProblem{.fault = LayoutFault::GemClassOutOfRange, .found = sigil_class, .row = row};
        }
        present.push_back(gem.read(row, columns::SIGIL_ID));
    }
    // binary_search below needs sorted ids. Duplicate ids do no harm here, as only presence is
    // asked.
    std::sort(present.begin(), present.end());
    for (const SigilDef& sigil : SIGIL_CATALOGUE) {
        if (!std::binary_search(present.begin(), present.end(), sigil.sigil_id)) {
            return LayoutProblem{
                .fault = LayoutFault::GemSigilMissing, .key = sigil.sigil_id, .name = std::string(sigil.name)};
        }
    }
    return std::nullopt;
}

std::optional<LayoutProblem> gacha_lot_problem(TableView lots) {
    // One flag for each wanted group, at the same index. Rows of other groups are ignored, and a
    // group needs just one row to count as present.
    std::array<bool, TRANSMARVEL_LOT_GROUPS.size()> seen{};
    for (std::size_t row = 0; row < lots.rows(); ++row) {
        const std::uint32_t group = lots.read(row, layout::gacha_lot::GROUP);
        for (std::size_t g = 0; g < TRANSMARVEL_LOT_GROUPS.size(); ++g) seen[g] |= TRANSMARVEL_LOT_GROUPS[g] == group;
    }
    for (std::size_t g = 0; g < TRANSMARVEL_LOT_GROUPS.size(); ++g) {
        if (!seen[g]) return LayoutProblem{.fault = LayoutFault::LotGroupMissing, .key = TRANSMARVEL_LOT_GROUPS[g]};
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
    // Sorting both sides makes row order irrelevant but keeps duplicates: traits 7, 7, 9 do not
    // equal 7, 9.
    std::sort(traits.begin(), traits.end());
    std::sort(expected.begin(), expected.end());
    return traits == expected;
}

std::optional<LayoutProblem> skill_lot_problem(TableView lots) {
    // The groups the trait filter rewrites: each list's own and the aliases.
    std::vector<std::pair<std::uint32_t, const TraitList*>> groups;
    for (const TraitList& list : TRAIT_LISTS) groups.emplace_back(list.roll_group_key, &list);
    // alias.list is an index into TRAIT_LISTS, so an alias group must hold the same traits as the
    // list it points to.
    for (const RollGroupAlias& alias : ROLL_GROUP_ALIASES) groups.emplace_back(alias.key, &TRAIT_LISTS[alias.list]);
    for (const auto& [key, list] : groups) {
        if (!group_matches_list(lots, key, *list)) {
            return LayoutProblem{
                .fault = LayoutFault::RollGroupMismatch, .expected = list->count, .key = key, .list = list->number};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<LayoutProblem> layout_problem(TableId id, std::span<const std::uint8_t> image) {
    // Must stay ahead of the row checks, which trust rows() to stay inside the image.
    if (auto problem = header_problem(image, table_row_size(id))) return problem;
    // From here the header's row count is exactly the rows the image holds.
    const TableView table{id, image};
    switch (id) {
    case TableId::Gem: return gem_problem(table);
    case TableId::GachaLot: return gacha_lot_problem(table);
    case TableId::SkillLot: return skill_lot_problem(table);
    // Other tables get the header check alone.
    default: return std::nullopt;
    }
}

}  // namespace vantrell
