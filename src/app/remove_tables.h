#pragma once
// "Remove Vantrell's tables": the game reads its own tables again, the selection stays saved, and
// the record says the player removed them, so that nothing but an apply writes them back.

#include "app/applied_state.h"
#include "loader/mod_paths.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrell {

struct RemoveRequest {
    ModPaths paths;
    Selection selection;                  // for a record when there was none before
    std::optional<AppliedRecord> record;  // of the last write, kept with the mark
};

struct RemoveOutcome {
    bool removed = false;            // no table of ours is in place any more
    std::optional<DiskTables> disk;  // what is on disk, when the removal changed it
    std::string status;              // the status line
    std::vector<std::string> log;    // lines for the run log
};

// Touches nothing but the mod folder: safe on a worker thread. Holds the mod folder's lock for
// the whole removal, waiting APPLY_LOCK_WAIT for it.
RemoveOutcome run_remove(const RemoveRequest& request);

}  // namespace vantrell
