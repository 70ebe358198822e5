#pragma once
// Replacing the whole content of a folder as one set, so that a reader never finds part of one
// set and part of another, whatever stops the program; with it, one file beside the work folder
// (a companion, such as a record of the set) changes with the set or not at all. How, and what a
// kill or a power cut at any moment leaves, is described at the top of folder_swap.cpp.

#include <cstdint>
#include <filesystem>
#include <optional>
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

// Test switch: when this environment variable is set to "1", swaps on Linux take the two renames
// that systems without an exchange of two folders take (Windows, FAT, older kernels).
inline constexpr const char* SWAP_WITHOUT_EXCHANGE_VARIABLE = "VANTRELL_SWAP_WITHOUT_EXCHANGE";

// The hash of a file's content wherever one is kept: XXH3-64 as 16 lower-case hex digits.
std::string content_hash(std::span<const std::uint8_t> bytes);

// Which set a swap or a recovery left in the live folder.
enum class SetInPlace : std::uint8_t {
    Old,               // the set from before, whole (or no set, when there was none before)
    New,               // the new set, whole (for the empty set: no files, the folder perhaps gone)
    AwaitingRecovery,  // no set: the one from before waits in the work folder for the next recovery
};

// What became of the companion file staged with a set.
enum class CompanionState : std::uint8_t {
    None,       // none was staged
    InPlace,    // it replaced the file beside the work folder, with the set
    Dropped,    // the set is not in place, so the file beside the work folder is as it was
    NotPlaced,  // the set is in place, the companion not yet: it waits in the work folder, and the
                // next recovery puts it in place (until then no new swap begins)
    Lost,       // the set is in place, but the staged companion was found cut short or gone (a
                // power cut where the file system keeps no order): the file is as it was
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

// What a swap that was cut off had been for, as its journal says.
enum class SwapIntent : std::uint8_t {
    Unknown,   // no journal could be read: it had not got as far as moving anything
    NewSet,    // putting a set of files in place
    EmptySet,  // emptying the live folder
};

// What a recovery found: where the earlier swap had been cut off.
enum class Interruption : std::uint8_t {
    None,         // nothing had been cut off (or only the clean-up of a finished swap)
    BeforeSwap,   // before the live folder changed: the set from before is in place
    AfterSwap,    // after the new set was in place: it stays, and the swap was finished
    PutBack,      // between taking the old set out and putting the new one in: the old one is back
    NoSetBefore,  // before the first set was in place: there is still no set
};

struct SwapRecovery {
    Interruption interruption = Interruption::None;
    SetInPlace set = SetInPlace::Old;
    SwapIntent intent = SwapIntent::Unknown;
    CompanionState companion = CompanionState::None;
    // A step that failed: with AwaitingRecovery, putting the old set back; with NotPlaced or Lost,
    // putting the companion in place; otherwise reading what is there (then nothing was decided),
    // flushing or removing the work folder. What could not be done stays for the next recovery,
    // except a Lost companion (the set in place is whole all the same).
    std::error_code error;
    // AwaitingRecovery: the live folder that could not be put back, and where the old set waits.
    std::filesystem::path unrestored{};
    std::filesystem::path waiting_in{};
};

struct SwapResult {
    std::error_code error;
    SetInPlace set = SetInPlace::Old;
    SwapProblem problem = SwapProblem::None;
    std::string entry;  // ForeignEntry: its name, UTF-8
    CompanionState companion = CompanionState::None;
    std::error_code companion_error{};  // NotPlaced: why (the set is in place all the same)
    SwapRecovery earlier{};             // what the recovery in begin_staged_set found and did

    bool ok() const { return !error; }
};

// A file of a staged set as the journal has it.
struct StagedEntry {
    std::string name;  // UTF-8
    std::uint64_t size = 0;
    std::string hash;  // content_hash
};

// A new set while it is written into the work folder.
struct StagedSet {
    SwapFolders folders;
    std::vector<StagedEntry> entries;  // the files written so far
    // Files the live folder may hold besides those of the new set, which the swap drops: a set
    // smaller than the one in place (an empty one removes it).
    std::vector<std::string> replaced{};
    std::optional<StagedEntry> companion{};  // its name is that of the file it replaces
    SwapRecovery earlier{};                  // what begin_staged_set's recovery found and did
};

// Recovers an earlier swap that did not finish, then starts a new set in an empty work folder
// (and makes the live folder's parent when missing). The caller holds the lock of the folders.
SwapResult begin_staged_set(const SwapFolders& folders, StagedSet& set);

// Writes one file of the new set. On failure the caller discards the set.
std::error_code add_to_staged_set(StagedSet& set, std::string_view file_name, std::span<const std::uint8_t> bytes);

// Writes the new content of the companion: the file `file_name` in the folder that holds the work
// folder (so on the same file system), which the swap replaces right after the set and a
// recovery never without it. One per set; a name that is not that of a file in that folder is
// refused (invalid_argument). On failure the caller discards the set.
std::error_code add_companion_to_staged_set(StagedSet& set, std::string_view file_name,
                                            std::span<const std::uint8_t> bytes);

// Makes the staged set the live folder. The result says which set is in place: the old one on
// every failure before the swap and whenever the swap could be undone, the new one after it, or
// none until the next recovery when neither could be put in place; and what became of the
// companion.
SwapResult swap_in_staged_set(const StagedSet& set);

// Removes a set that will not be swapped in.
void discard_staged_set(const StagedSet& set);

// Finishes what a swap cut off left, from its journal: when the live folder holds exactly the new
// set, the swap had taken effect and is finished (the companion put in place); otherwise it is
// undone (the old set put back, making the folders on the way to the live folder when they are
// gone, and the companion dropped). Then the work folder goes. Call only while holding the lock
// of the folders, so that no swap is running.
SwapRecovery recover_folder_swap(const SwapFolders& folders);

}  // namespace vantrell::platform
