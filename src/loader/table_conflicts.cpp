/*
 * Works out which other enabled mods ship the same tables as this program and whose copy takes
 * effect. load_order flattens the enabled mods and their dependencies into one sequence, and
 * find_table_conflicts walks it, lists each mod's table folder and compares its position with this
 * mod's. The ModIndex passed in supplies folders, names and dependencies to both. Reaching a bound
 * sets cut_short and keeps what was found.
 */
#include "loader/table_conflicts.h"

#include "loader/mod_folder.h"
#include "loader/mod_index.h"
#include "patch/table_file.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

#include <algorithm>
#include <set>
#include <utility>

namespace vantrell {
namespace {

// The eight tables that this mod's folder ships, in the program's table order. File names are
// matched without regard to case, as Windows and the game's path hashing do.
std::vector<std::string> tables_shipped(const std::filesystem::path& mod_folder, bool& cut_short) {
    const std::filesystem::path folder = table_dir(mod_folder);
    // Asks for one entry over the bound, so that a folder of exactly 4096 entries can be told from
    // a longer one.
    const auto entries = platform::list_directory(folder, MAX_TABLE_FOLDER_ENTRIES + 1);
    if (!entries) return {};
    if (entries->size() > MAX_TABLE_FOLDER_ENTRIES) cut_short = true;
    std::vector<bool> present(TABLE_COUNT, false);
    const std::size_t count = std::min(entries->size(), MAX_TABLE_FOLDER_ENTRIES);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = to_lower_unicode(platform::path_to_utf8((*entries)[i].filename()));
        for (std::size_t t = 0; t < TABLE_COUNT; ++t) {
            // The file name is already lower case, so table_file_name has to give lower-case names
            // for this to match.
            if (name == table_file_name(static_cast<TableId>(t))) present[t] = true;
        }
    }
    std::vector<std::string> tables;
    for (std::size_t t = 0; t < TABLE_COUNT; ++t) {
        if (present[t]) tables.emplace_back(table_file_name(static_cast<TableId>(t)));
    }
    return tables;
}

}  // namespace

// If A depends on B and both are enabled as A, B, the order is B, A; the later B is skipped as
// seen.
LoadOrder load_order(const std::vector<std::string>& enabled_mods, ModIndex& index) {
    LoadOrder order;
    std::set<std::string, std::less<>> seen;
    // Depth first, a mod after its dependencies; a stack rather than recursion, as a chain of
    // dependencies may be long.
    struct Visit {
        std::string mod_id;
        std::size_t next_dependency = 0;
    };
    std::vector<Visit> stack;
    const auto enter = [&](const std::string& mod_id) {
        if (seen.contains(mod_id)) return;
        if (seen.size() >= MAX_ENABLED_MODS_EXAMINED) {
            order.cut_short = true;
            return;
        }
        // Marked on entry, not on completion, so a dependency cycle ends: A needing B and B
        // needing A gives B, A.
        seen.insert(mod_id);
        stack.push_back({mod_id});
    };
    for (const std::string& enabled : enabled_mods) {
        enter(enabled);
        while (!stack.empty()) {
            const IndexedMod* mod = index.find(stack.back().mod_id);
            if (mod && stack.back().next_dependency < mod->dependencies.size()) {
                // The position moves on before enter, which may push a new top and reallocate the
                // stack.
                const std::string& dependency = mod->dependencies[stack.back().next_dependency++];
                enter(dependency);
                continue;
            }
            // Reached once the dependencies are done, or at once for a mod the index does not
            // know.
            order.mod_ids.push_back(std::move(stack.back().mod_id));
            stack.pop_back();
        }
        // The stack has been emptied by now, so every mod entered before the bound is in the
        // order.
        if (order.cut_short) break;
    }
    return order;
}

TableConflicts find_table_conflicts(const std::vector<std::string>& enabled_mods, ModIndex& index) {
    TableConflicts result;
    const LoadOrder order = load_order(enabled_mods, index);
    result.cut_short = order.cut_short;
    const auto ours = std::find(order.mod_ids.begin(), order.mod_ids.end(), OUR_MOD_ID);
    for (auto it = order.mod_ids.begin(); it != order.mod_ids.end(); ++it) {
        if (it == ours) continue;
        const IndexedMod* mod = index.find(*it);
        if (!mod) continue;
        std::vector<std::string> tables = tables_shipped(mod->folder, result.cut_short);
        if (tables.empty()) continue;
        // The end test must come first: with this mod absent, every position is before the end and
        // would read as Us.
        const ConflictWinner winner = ours == order.mod_ids.end() ? ConflictWinner::NotLoaded
                                      : it > ours                 ? ConflictWinner::Them
                                                                  : ConflictWinner::Us;
        result.mods.push_back({*it, mod->name, std::move(tables), winner});
    }
    // Joins the index's own bound to those of the load order and the table folders.
    result.cut_short = result.cut_short || index.cut_short();
    return result;
}

}  // namespace vantrell
