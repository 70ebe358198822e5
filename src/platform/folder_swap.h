#pragma once
// Replacing the whole content of a folder as one set, so that a reader never finds part of one
// set and part of another, whatever stops the program. How, and what a kill or a power cut at
// any moment leaves, is described at the top of folder_swap.cpp.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrell::platform {

// The folder readers use, and the work folder of its swaps: on the same file system as the live
// folder, and nowhere a reader of the live folder looks.
struct SwapFolders {
    std::filesystem::path live;
    std::filesystem::path work;
};

// Which set a swap or a recovery left in the live folder.
enum class SetInPlace : std::uint8_t {
    Old,               // the set from before, whole (or no set, when there was none before)
    New,               // the new set, whole
    AwaitingRecovery,  // no set: the one from before waits in the work folder for the next recovery
};

// Why a swap did not happen, where the operating system's error alone does not say it.
enum class SwapProblem : std::uint8_t {
    None,
    Failed,          // a step failed with `error`
    InUse,           // another program has a file of the live folder open (the running game)
    OtherDrive,      // the live folder is on another file system than the work folder
    NoFolderRename,  // the file system cannot rename folders
    ForeignEntry,    // the live folder holds `entry`, which is no file of the new set
    Unrecovered,     // an earlier swap could not be recovered, or its work folder not removed
};

struct SwapResult {
    std::error_code error;
    SetInPlace set = SetInPlace::Old;
    SwapProblem problem = SwapProblem::None;
    std::string entry;  // ForeignEntry: its name, UTF-8

    bool ok() const { return !error; }
};

// A new set while it is written into the work folder.
struct StagedSet {
    SwapFolders folders;
    std::vector<std::string> names;  // the files written so far
    std::string journal;             // and the journal's lines for them
    // Files the live folder may hold besides those of the new set, which the swap drops: a set
    // smaller than the one in place (an empty one removes it).
    std::vector<std::string> replaced{};
};

// Recovers an earlier swap that did not finish, then starts a new set in an empty work folder
// (and makes the live folder's parent when missing). The caller holds the lock of the folders.
SwapResult begin_staged_set(const SwapFolders& folders, StagedSet& set);

// Writes one file of the new set. On failure the caller discards the set.
std::error_code add_to_staged_set(StagedSet& set, std::string_view file_name, std::span<const std::uint8_t> bytes);

// Makes the staged set the live folder. The result says which set is in place: the old one on
// every failure before the swap and whenever the swap could be undone, the new one after it, or
// none until the next recovery when neither could be put in place.
SwapResult swap_in_staged_set(const StagedSet& set);

// Removes a set that will not be swapped in.
void discard_staged_set(const StagedSet& set);

// What a recovery found: where the earlier swap had been cut off.
enum class Interruption : std::uint8_t {
    None,         // nothing had been cut off (or only the clean-up of a finished swap)
    BeforeSwap,   // before the live folder changed: the set from before is in place
    AfterSwap,    // after the new set was in place: it stays
    PutBack,      // between taking the old set out and putting the new one in: the old one is back
    NoSetBefore,  // before the first set was in place: there is still no set
};

struct SwapRecovery {
    Interruption interruption = Interruption::None;
    SetInPlace set = SetInPlace::Old;
    // A step that failed: with AwaitingRecovery, putting the old set back; otherwise removing the
    // work folder (the set in place is whole all the same).
    std::error_code error;
};

// Finishes what a swap cut off left: puts the old set back when no set is in place, then removes
// the work folder. Call only while holding the lock of the folders, so that no swap is running.
SwapRecovery recover_folder_swap(const SwapFolders& folders);

}  // namespace vantrell::platform
