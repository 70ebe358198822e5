#pragma once
// What can go wrong while reading the game's tables: a code and what it concerns.

#include "gamedata/table_checks.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantrell {

enum class GameDataFailure : std::uint8_t {
    GamePathNotSet,
    GamePathRelative,   // not a full path: it would be looked up from wherever Vantrell was started
    GamePathIsFolder,   // a folder, not the game's program in it
    IndexMissing,       // no data.i beside the executable
    IndexUnreadable,    // data.i exists but could not be read
    IndexInvalid,       // data.i fails verification or contradicts itself
    TableMissing,       // the table's hash is in neither list of the index
    TableExternal,      // a modding tool moved the table out of the archive
    ArchiveMissing,     // data.N does not exist
    ArchiveUnreadable,  // data.N exists but could not be opened or read
    ArchiveTruncated,   // a chunk reaches past the end of data.N
    ArchiveCorrupt,     // a chunk does not decompress to its recorded size
    TableLayout,        // the table is not laid out as this version expects
};

struct GameDataError {
    GameDataFailure failure = GameDataFailure::IndexInvalid;
    // The thing concerned: the game folder, a table's game path or an archive's file name.
    std::string subject;
    // TableLayout: what the check found, where it can tell.
    std::optional<LayoutProblem> layout{};

    bool operator==(const GameDataError&) const = default;
};

}  // namespace vantrell
