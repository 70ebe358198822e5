#pragma once
// The game's own tables, read once and kept: start-up, the warning card, every apply and the
// lot capacity share one read, which is repeated only when the game path or the game's archive
// files change.

#include "app/applied_record.h"
#include "gamedata/game_tables.h"
#include "platform/file_stamp.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrell {

struct LoadedGameTables {
    std::string game_path;  // the path they were read for, as written
    // data.i and each data.N beside the executable, as they were when read.
    std::vector<std::pair<std::string, std::optional<platform::FileStamp>>> stamps;
    BaseImagesResult result;   // the images, or the sentence saying why they cannot be had
    GameTableHashes hashes{};  // of the game's three tables, when read
};

// Immutable once read, so a worker and the window can hold the same one.
using SharedGameTables = std::shared_ptr<const LoadedGameTables>;

// The tables for game_path: `known` itself when it was read for the same path and no archive
// file changed since, else a fresh read.
SharedGameTables load_game_tables(std::string_view game_path, const SharedGameTables& known = nullptr);

// True when tables were read and can be used.
inline bool tables_readable(const SharedGameTables& tables) { return tables && tables->result.ok(); }

}  // namespace vantrell
