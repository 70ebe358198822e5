/*
 * Turns the record of the last table write into JSON and back, hashes the table files and the
 * game's own tables, and compares the two sides to tell whether the game gets a given selection.
 * The record is written through a callback that receives the hashes of the staged set, so its text
 * is made once those are known. Parsing is strict about the members the comparison rests on and
 * lenient about the later additions. read_disk_tables and load_game_tables do the disk work, and
 * applied_state then compares what they returned without touching the disk.
 */
#include "app/on_disk.h"

#include "app/apply.h"
#include "app/player_files.h"
#include "gamedata/game_tables.h"
#include "loader/json_file.h"
#include "loader/mod_folder.h"
#include "platform/platform.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// The record of the last write (vantrell_applied.json)

namespace {

using nlohmann::json;

// Pairs ids and hashes by position, so both spans must run in the same order. An empty hash, the
// mark of a table that is not there, gets no key.
json hashes_object(std::span<const TableId> ids, std::span<const std::string> hashes) {
    json object = json::object();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!hashes[i].empty()) object[std::string(table_file_name(ids[i]))] = hashes[i];
    }
    return object;
}

// False when a member is there but is not a hash of ours.
template <std::size_t N>
bool read_hashes(const json& root, const char* key, std::span<const TableId> ids, std::array<std::string, N>& out) {
    const auto member = root.find(key);
    if (member == root.end() || !member->is_object()) return false;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto hash = member->find(std::string(table_file_name(ids[i])));
        // A table without a key leaves its slot empty, which is how hashes_object wrote an empty
        // hash, so an array comes back equal after a round trip.
        if (hash == member->end()) continue;
        // Sixteen is the length table_hash gives. One value of another type or length fails the
        // whole member, and parse_applied_record then gives up the record.
        if (!hash->is_string() || hash->get_ref<const std::string&>().size() != 16) return false;
        out[i] = hash->get<std::string>();
    }
    return true;
}

// [{"file": "data.i", "modified": ..., "size": ...}, ...]; a file that could not be examined has
// its name alone.
json stamps_array(const ArchiveStamps& stamps) {
    json array = json::array();
    for (const auto& [name, stamp] : stamps) {
        // The double braces make an object with one member: nlohmann takes a list of pairs that
        // start with a string for an object.
        json entry{{"file", name}};
        if (stamp) {
            entry["size"] = stamp->size;
            entry["modified"] = stamp->modified;
        }
        array.push_back(std::move(entry));
    }
    return array;
}

// None when the member is missing or not as stamps_array writes it: the record then counts as
// one without stamps, and the game's tables are compared by their hashes.
std::optional<ArchiveStamps> read_stamps(const json& root) {
    const auto member = root.find("game_archives");
    if (member == root.end() || !member->is_array()) return std::nullopt;
    ArchiveStamps stamps;
    for (const json& entry : *member) {
        if (!entry.is_object()) return std::nullopt;
        const auto file = entry.find("file");
        const auto size = entry.find("size");
        const auto modified = entry.find("modified");
        if (file == entry.end() || !file->is_string()) return std::nullopt;
        // stamps_array writes the two together or not at all, so one without the other is not its
        // work.
        if ((size == entry.end()) != (modified == entry.end())) return std::nullopt;
        std::optional<platform::FileStamp> stamp;
        if (size != entry.end()) {
            // The parser stores a number without a minus sign as unsigned, so a size of -1 is
            // refused while modified may be negative. is_number_integer is true for unsigned
            // numbers too, hence the range check below before the value goes into a signed field.
            if (!size->is_number_unsigned() || !modified->is_number_integer()) return std::nullopt;
            // A number above what the stamp holds is no stamp of ours.
            if (modified->is_number_unsigned() &&
                modified->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            stamp = platform::FileStamp{size->get<std::uint64_t>(), modified->get<std::int64_t>()};
        }
        // An entry with its name alone is kept with an empty stamp, so it still equals a file that
        // cannot be examined now.
        stamps.emplace_back(file->get<std::string>(), stamp);
    }
    return stamps;
}

// Casts each index to its TableId, so a slot in WrittenTableHashes and the id of its table are the
// same number. This needs the ids to run from 0 to TABLE_COUNT - 1 without gaps.
std::array<TableId, TABLE_COUNT> all_tables() {
    std::array<TableId, TABLE_COUNT> ids{};
    for (std::size_t i = 0; i < TABLE_COUNT; ++i) ids[i] = static_cast<TableId>(i);
    return ids;
}

}  // namespace

std::string table_hash(std::span<const std::uint8_t> bytes) {
    const XXH64_hash_t hash = XXH3_64bits(bytes.data(), bytes.size());
    // Sixteen digits and the closing zero. The format pads on the left, so 0xab becomes
    // 00000000000000ab and the length is the one read_hashes asks for.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Runs in the order of GAME_TABLES, the same list that names these hashes in the record, so index
// i is one table in memory and in the file.
GameTableHashes game_table_hashes(const BaseImages& images) {
    GameTableHashes hashes;
    for (std::size_t i = 0; i < GAME_TABLES.size(); ++i) hashes[i] = table_hash(images[GAME_TABLES[i]]);
    return hashes;
}

std::filesystem::path applied_record_path(const std::filesystem::path& mod_folder) {
    return mod_folder / platform::path_from_utf8(APPLIED_RECORD_FILE_NAME);
}

std::string applied_record_text(const AppliedRecord& record) {
    json selection = json::object();
    put_selection_members(selection, record.selection);
    const auto ids = all_tables();
    json root = json::object();
    root["applied_at"] = record.applied_at;
    root["game_tables"] = hashes_object(GAME_TABLES, record.game_tables);
    root["game_version"] = record.game_version;
    root["removed_by_player"] = record.removed;
    root["selection"] = std::move(selection);
    root["vantrell_version"] = record.vantrell_version;
    root["written_tables"] = hashes_object(ids, record.written_tables);
    // Left out when there are none, rather than written as an empty list: read_stamps would read
    // an empty list as stamps that were taken and found no file.
    if (record.game_archives) root["game_archives"] = stamps_array(*record.game_archives);
    if (!record.set_aside.empty()) root["set_aside_at_game_start"] = record.set_aside;
    // With its default handler dump throws on invalid UTF-8; here the bad bytes become U+FFFD and
    // the record still gets written.
    return root.dump(2, ' ', false, json::error_handler_t::replace);
}

std::optional<AppliedRecord> parse_applied_record(std::string_view text) {
    const std::optional<json> root = parse_json_text(text);
    if (!root || !root->is_object()) return std::nullopt;
    AppliedRecord record;
    const auto text_of = [&](const char* key, std::string& out) {
        const auto member = root->find(key);
        if (member == root->end() || !member->is_string()) return false;
        out = member->get<std::string>();
        return true;
    };
    if (!text_of("vantrell_version", record.vantrell_version) || !text_of("applied_at", record.applied_at) ||
        !text_of("game_version", record.game_version)) {
        return std::nullopt;
    }
    const auto removed = root->find("removed_by_player");
    if (removed == root->end() || !removed->is_boolean()) return std::nullopt;
    record.removed = removed->get<bool>();
    if (!read_hashes(*root, "game_tables", GAME_TABLES, record.game_tables)) return std::nullopt;
    if (!read_hashes(*root, "written_tables", all_tables(), record.written_tables)) return std::nullopt;
    const auto selection = root->find("selection");
    if (selection == root->end() || !selection->is_object()) return std::nullopt;
    // A sigil or trait name the catalogue does not know does not fail the record:
    // take_selection_members leaves it out and goes on.
    record.selection = selection_content(take_selection_members(*selection));
    // Added by later releases: a record without them is still a record.
    record.game_archives = read_stamps(*root);
    const auto set_aside = root->find("set_aside_at_game_start");
    if (set_aside != root->end() && set_aside->is_string()) record.set_aside = set_aside->get<std::string>();
    return record;
}

// Missing, too large, unreadable and damaged all end as none, which applied_state reports as
// NotApplied.
std::optional<AppliedRecord> read_applied_record(const std::filesystem::path& mod_folder) {
    const platform::FileBytes read = platform::read_file(applied_record_path(mod_folder), JSON_FILE_MAX_BYTES);
    if (!read.ok()) return std::nullopt;
    return parse_applied_record(read.bytes);
}

TableSetCompanion applied_record_companion(AppliedRecord record) {
    // The callback owns its copy of the record, so it may run after the caller's is gone. It fills
    // the hashes into a further copy, because what a lambda captures by value is const unless it
    // is mutable; each call thus starts from the same record.
    return {std::string(APPLIED_RECORD_FILE_NAME), [record = std::move(record)](const StagedTableHashes& hashes) {
                AppliedRecord staged = record;
                staged.written_tables = hashes;
                return applied_record_text(staged);
            }};
}

// A file that is missing, unreadable or above the 16 MiB limit leaves its slot empty, and
// applied_state cannot tell these apart. A file of zero bytes that can be read does get a hash.
WrittenTableHashes hash_table_files(const std::filesystem::path& mod_folder) {
    WrittenTableHashes hashes;
    const std::filesystem::path dir = table_dir(mod_folder);
    for (std::size_t i = 0; i < TABLE_COUNT; ++i) {
        const auto name = platform::path_from_utf8(table_file_name(static_cast<TableId>(i)));
        // A real table is a few tens of kilobytes.
        const platform::FileBytes read = platform::read_file(dir / name, 16 << 20);
        if (read.ok()) {
            hashes[i] = table_hash({reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()});
        }
    }
    return hashes;
}

//-----------------------------------------------------------------------------------------------
// The game's own tables, as read

namespace {

// Accepts data.0 and data.12, and refuses "data." (five characters, no number) and data.1a. The
// lambda takes unsigned char because isdigit is undefined for negative values.
bool is_archive_file_name(std::string_view name) {
    if (name == "data.i") return true;
    if (!name.starts_with("data.") || name.size() == 5) return false;
    return std::all_of(name.begin() + 5, name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// data.i and the data.N files beside the game's executable, in name order. A path that cannot
// be used gives none: such a read fails before it looks at any file.
std::vector<std::pair<std::string, std::optional<platform::FileStamp>>> archive_stamps(std::string_view game_path) {
    std::vector<std::pair<std::string, std::optional<platform::FileStamp>>> stamps;
    const std::filesystem::path exe = platform::path_from_utf8(game_path);
    if (game_path.empty() || !exe.is_absolute()) return stamps;
    const std::filesystem::path folder = exe.parent_path();
    // Added even when it cannot be examined, so from here on the list has a first element, which
    // the sort below steps over with begin() + 1.
    stamps.emplace_back("data.i", platform::file_stamp(folder / "data.i"));
    if (const auto entries = platform::list_directory(folder)) {
        for (const std::filesystem::path& entry : *entries) {
            const std::string name = platform::path_to_utf8(entry.filename());
            if (name != "data.i" && is_archive_file_name(name)) stamps.emplace_back(name, platform::file_stamp(entry));
        }
    }
    // Text order, so data.10 comes before data.2. What counts is that the order is the same each
    // time: the lists are compared element by element, and a directory listing promises no order.
    std::sort(stamps.begin() + 1, stamps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return stamps;
}

}  // namespace

ArchiveStamps game_archive_stamps(std::string_view game_path) { return archive_stamps(game_path); }

SharedGameTables load_game_tables(std::string_view game_path, const SharedGameTables& known) {
    // Taken before the tables are read. If an archive changes during the read, the kept stamps are
    // older than the data and the next call reads again; stamps taken afterwards could tie old
    // tables to new files and keep them.
    auto stamps = archive_stamps(game_path);
    // A failed read is reused as well: it is repeated when the path or a stamp differs, not
    // because it failed.
    if (known && known->game_path == game_path && known->stamps == stamps) return known;
    auto loaded = std::make_shared<LoadedGameTables>();
    loaded->game_path = std::string(game_path);
    loaded->stamps = std::move(stamps);
    loaded->result = read_base_images(game_path);
    if (loaded->result.ok()) loaded->hashes = game_table_hashes(loaded->result.images);
    return loaded;
}

//-----------------------------------------------------------------------------------------------
// Whether the game gets the picks shown

DiskTables read_disk_tables(const std::filesystem::path& mod_folder) {
    return DiskTables{read_applied_record(mod_folder), hash_table_files(mod_folder)};
}

// Compares what the table writer would be given, not the selections as stored. In exact mode a
// changed trait exclusion makes no difference, since both masks then allow everything. Picks are
// compared in order, so the same ones in another order count as different.
bool same_tables(const Selection& a, const Selection& b) {
    return a.sigil_only == b.sigil_only && build_patch_picks(a) == build_patch_picks(b) &&
           patch_trait_mask(a) == patch_trait_mask(b);
}

bool game_changed_since_record(const DiskTables& disk, const SharedGameTables& game) {
    // False also when there is nothing to compare: no record, a removal, or game tables that could
    // not be read, whose hashes are empty and would otherwise look like a change.
    if (!disk.record || disk.record->removed || !tables_readable(game)) return false;
    return disk.record->game_tables != game->hashes;
}

// The first check that holds decides. A removal is tested before the files, files that do not
// match hide a game update, and an update hides a changed selection, so Applied means that none of
// the others was found.
AppliedState applied_state(const DiskTables& disk, const SharedGameTables& game, const Selection& selection) {
    if (!disk.record) return AppliedState::NotApplied;
    if (disk.record->removed) return AppliedState::Removed;
    if (disk.files != disk.record->written_tables) {
        // Reached only when the files differ from the record; with every slot empty they are gone,
        // otherwise at least one was replaced, added or lost.
        const bool none =
            std::all_of(disk.files.begin(), disk.files.end(), [](const auto& hash) { return hash.empty(); });
        return none ? AppliedState::TablesMissing : AppliedState::ChangedOutside;
    }
    if (game_changed_since_record(disk, game)) return AppliedState::GameChanged;
    if (!same_tables(disk.record->selection, selection)) return AppliedState::ChangesNotApplied;
    return AppliedState::Applied;
}

}  // namespace vantrell
