// Swapping a whole folder of files for a new one.
//
// The live folder is what readers use (the game's table folder); the work folder lies beside it on
// the same file system, where no reader looks (the mod folder's hidden ".vantrell-swap"). While a
// swap runs, the work folder holds:
//
//   staged/    the new set, written in full before anything else changes
//   journal    what the new set is, one line per file: "<size> <FNV-1a 64 digest> <name>",
//              between a first line "vantrell folder swap 1" and a last line "end"
//   replaced/  the set from before, once it has left the live folder (only where there is no
//              exchange, below)
//
// A swap, always under the lock of the folders:
//   1. Recovery (below) clears whatever an earlier swap left, so the work folder starts empty.
//   2. staged/ is written, then the journal, and all of it made durable at once: syncfs on Linux;
//      on Windows each file is flushed as it is written (FlushFileBuffers), there being no flush
//      of one file system short of the volume.
//   3. The live folder must hold nothing but files of the new set (and our own temporaries), or
//      replacing it would lose them; on Windows no file of it may be open in another program.
//   4a. Where the system has it (Linux renameat2 RENAME_EXCHANGE), staged/ and the live folder
//       trade places in one step. staged/ then holds the old set.
//   4b. Elsewhere, the live folder is renamed to replaced/, then staged/ to the live folder. In
//       between there is no live folder and readers fall back to their own files. When the second
//       rename fails, replaced/ is renamed back.
//   5. The live folder's parent is flushed (Linux): the swap is durable before anything of the old
//      set is removed.
//   6. The old set is removed, then the journal, then the work folder.
// Two flushes on Linux, whatever the number of files; one per file and none more on Windows.
//
// Recovery, at every start (under the lock) and before every swap, decides from what is there:
//
//   live folder  replaced/  means                                      recovery
//   present      any        the set in place is whole: the new one     removes the work folder
//                           when its files match the journal, else
//                           the old one
//   missing      present    cut off between the renames of 4b (or the  renames replaced/ back,
//                           rename back failed)                         flushes, removes the rest
//   missing      missing    there was no set before                    removes the work folder
//
// Recovery never moves staged/ into place: a swap that did not finish is undone, so the set in
// place always belongs with the settings saved beside it. The journal is written before anything
// changes and never rewritten; it tells recovery only whether the set in place is the new one, for
// what the program says. A kill or a power cut at any instant therefore leaves, once recovery has
// run, the old set whole or the new set whole (no set only where there was none before), and
// never a file of ours in the live folder.
//
// File systems: on one without the exchange (Windows, FAT/exFAT, older kernels) the two renames of
// 4b are used, which any file system that renames folders does; one that cannot rename folders, or
// a live folder on another file system than the work folder (a link or a mount), makes the swap
// refuse before anything changed. FAT keeps no order among its writes on a power cut, so there
// only a kill, not a power cut, is covered.

#include "platform/folder_swap.h"

#include "platform/file_steps.h"
#include "platform/platform.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <sstream>

namespace vantrell::platform {

namespace {

constexpr std::string_view JOURNAL_FIRST_LINE = "vantrell folder swap 1";
constexpr std::string_view JOURNAL_LAST_LINE = "end";
constexpr std::uint64_t JOURNAL_MAX_BYTES = 64 * 1024;

std::filesystem::path staged_folder(const SwapFolders& folders) { return folders.work / "staged"; }
std::filesystem::path replaced_folder(const SwapFolders& folders) { return folders.work / "replaced"; }
std::filesystem::path journal_file(const SwapFolders& folders) { return folders.work / "journal"; }

std::filesystem::file_type type_of(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type();
}

bool is_folder(const std::filesystem::path& path) { return type_of(path) == std::filesystem::file_type::directory; }
bool is_missing(const std::filesystem::path& path) { return type_of(path) == std::filesystem::file_type::not_found; }

std::uint64_t digest_of(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string journal_line(std::uint64_t size, std::uint64_t digest, std::string_view name) {
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, "%" PRIu64 " %016" PRIx64 " ", size, digest);
    return std::string(numbers) + std::string(name) + "\n";
}

struct JournalEntry {
    std::uint64_t size = 0;
    std::uint64_t digest = 0;
    std::string name;
};

// The files of a complete journal; none when it is missing, cut short or not ours.
std::optional<std::vector<JournalEntry>> read_journal(const SwapFolders& folders) {
    const FileBytes file = read_file(journal_file(folders), JOURNAL_MAX_BYTES);
    if (!file.ok()) return std::nullopt;
    std::istringstream lines(file.bytes);
    std::string line;
    if (!std::getline(lines, line) || line != JOURNAL_FIRST_LINE) return std::nullopt;
    std::vector<JournalEntry> entries;
    while (std::getline(lines, line)) {
        if (line == JOURNAL_LAST_LINE) return lines.peek() == EOF ? std::optional(entries) : std::nullopt;
        JournalEntry entry;
        int name_at = 0;
        if (std::sscanf(line.c_str(), "%" SCNu64 " %" SCNx64 " %n", &entry.size, &entry.digest, &name_at) != 2 ||
            name_at <= 0 || static_cast<std::size_t>(name_at) >= line.size()) {
            return std::nullopt;
        }
        entry.name = line.substr(static_cast<std::size_t>(name_at));
        entries.push_back(std::move(entry));
    }
    return std::nullopt;  // no last line: cut short
}

// True when every file the journal names is in the live folder with that content.
bool live_matches(const SwapFolders& folders, const std::vector<JournalEntry>& journal) {
    for (const JournalEntry& entry : journal) {
        const FileBytes file = read_file(folders.live / path_from_utf8(entry.name), entry.size);
        if (!file.ok() || file.bytes.size() != entry.size) return false;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
        if (digest_of(std::span(bytes, file.bytes.size())) != entry.digest) return false;
    }
    return true;
}

// Removes the files of one folder of ours and the folder. Only regular files (and links, never
// followed) are removed: anything else stops it.
std::error_code remove_set_folder(const std::filesystem::path& folder) {
    if (is_missing(folder)) return {};
    std::error_code first;
    if (is_folder(folder)) {
        for (const auto& entry : list_directory(folder).value_or(std::vector<std::filesystem::path>{})) {
            if (type_of(entry) == std::filesystem::file_type::directory) {
                if (!first) first = std::make_error_code(std::errc::is_a_directory);
                continue;
            }
            if (auto error = detail::remove_file(entry); error && !first) first = error;
        }
        if (auto error = detail::remove_empty_folder(folder); error && !first) first = error;
    } else if (auto error = detail::remove_file(folder)) {
        first = error;
    }
    return first;
}

// Removes the work folder: both sets in it first, the journal after them (so a journal outlives
// every file it speaks about), the folder last. Returns the first error; what could not be
// removed stays for the next recovery.
std::error_code remove_work_folder(const SwapFolders& folders) {
    if (is_missing(folders.work)) return {};
    std::error_code first = remove_set_folder(staged_folder(folders));
    if (auto error = remove_set_folder(replaced_folder(folders)); error && !first) first = error;
    if (first) return first;  // the journal stays while a set it may speak about is there
    const auto journal = journal_file(folders);
    if (!is_missing(journal)) {
        if (auto error = detail::remove_file(journal)) return error;
    }
    return detail::remove_empty_folder(folders.work);
}

SwapResult failure(std::error_code error, SwapProblem problem = SwapProblem::Failed, SetInPlace set = SetInPlace::Old) {
    return SwapResult{error, set, problem, {}};
}

// True when another program holds a file of the live folder open.
bool live_file_held(const SwapFolders& folders) {
    for (const auto& entry : list_directory(folders.live).value_or(std::vector<std::filesystem::path>{})) {
        if (detail::held_open_by_another_program(entry)) return true;
    }
    return false;
}

// A rename of the live folder (or into its place) failed: why, as far as it can be told.
SwapResult failed_rename(const SwapFolders& folders, std::error_code error, SetInPlace set = SetInPlace::Old) {
    switch (detail::rename_failure(error)) {
    case detail::RenameFailure::OtherDrive: return failure(error, SwapProblem::OtherDrive, set);
    case detail::RenameFailure::Unsupported: return failure(error, SwapProblem::NoFolderRename, set);
    case detail::RenameFailure::InUse: return failure(error, SwapProblem::InUse, set);
    case detail::RenameFailure::Other: break;
    }
    return failure(error, live_file_held(folders) ? SwapProblem::InUse : SwapProblem::Failed, set);
}

// The live folder holds only files of the new set, our own temporaries, and nothing held open.
SwapResult check_live_folder(const StagedSet& set) {
    const SwapFolders& folders = set.folders;
    const auto type = type_of(folders.live);
    if (type == std::filesystem::file_type::not_found) return {};
    if (type != std::filesystem::file_type::directory) return failure(std::make_error_code(std::errc::not_a_directory));
    const auto entries = list_directory(folders.live);
    if (!entries) return failure(std::make_error_code(std::errc::permission_denied));
    for (const auto& entry : *entries) {
        const std::string name = path_to_utf8(entry.filename());
        const bool in_set = std::find(set.names.begin(), set.names.end(), name) != set.names.end() ||
                            std::find(set.replaced.begin(), set.replaced.end(), name) != set.replaced.end();
        if (type_of(entry) != std::filesystem::file_type::regular || (!in_set && !is_temporary_name(name))) {
            SwapResult result =
                failure(std::make_error_code(std::errc::directory_not_empty), SwapProblem::ForeignEntry);
            result.entry = name;
            return result;
        }
    }
    if (live_file_held(folders)) {
        return failure(std::make_error_code(std::errc::device_or_resource_busy), SwapProblem::InUse);
    }
    return {};
}

// Puts the staged set in place of the live folder: step 4 above.
SwapResult move_into_place(const SwapFolders& folders) {
    const auto staged = staged_folder(folders);
    if (is_missing(folders.live)) {
        if (auto error = detail::rename_folder(staged, folders.live)) return failed_rename(folders, error);
        return SwapResult{{}, SetInPlace::New, SwapProblem::None, {}};
    }
    std::error_code error;
    switch (detail::exchange_folders(staged, folders.live, error)) {
    case detail::ExchangeResult::Exchanged: return SwapResult{{}, SetInPlace::New, SwapProblem::None, {}};
    case detail::ExchangeResult::Failed: return failed_rename(folders, error);
    case detail::ExchangeResult::Unsupported: break;
    }
    const auto replaced = replaced_folder(folders);
    if (auto taken_out = detail::rename_folder(folders.live, replaced)) return failed_rename(folders, taken_out);
    if (auto put_in = detail::rename_folder(staged, folders.live)) {
        if (detail::rename_folder(replaced, folders.live))
            return failure(put_in, SwapProblem::Failed, SetInPlace::AwaitingRecovery);
        return failed_rename(folders, put_in);
    }
    return SwapResult{{}, SetInPlace::New, SwapProblem::None, {}};
}

}  // namespace

SwapResult begin_staged_set(const SwapFolders& folders, StagedSet& set) {
    const SwapRecovery earlier = recover_folder_swap(folders);
    if (earlier.error) return failure(earlier.error, SwapProblem::Unrecovered, earlier.set);
    if (!is_missing(folders.work))
        return failure(std::make_error_code(std::errc::file_exists), SwapProblem::Unrecovered);

    std::error_code error;
    std::filesystem::create_directories(folders.live.parent_path(), error);
    if (error) return failure(error);
    if (auto made = detail::make_folder(folders.work)) return failure(made);
    if (auto made = detail::make_folder(staged_folder(folders))) {
        (void)remove_work_folder(folders);
        return failure(made);
    }
    set = StagedSet{folders, {}, std::string(JOURNAL_FIRST_LINE) + "\n"};
    return {};
}

std::error_code add_to_staged_set(StagedSet& set, std::string_view file_name, std::span<const std::uint8_t> bytes) {
    const auto name = path_from_utf8(file_name);
    const auto path = staged_folder(set.folders) / name;
    if (auto error = detail::write_set_file(path, FileStep::Write, set.folders.live / name, bytes)) {
        (void)detail::remove_file(path);
        return error;
    }
    set.names.emplace_back(file_name);
    set.journal += journal_line(bytes.size(), digest_of(bytes), file_name);
    return {};
}

SwapResult swap_in_staged_set(const StagedSet& set) {
    const SwapFolders& folders = set.folders;
    SwapResult result = check_live_folder(set);
    if (result.ok()) {
        const auto journal = journal_file(folders);
        const std::string text = set.journal + std::string(JOURNAL_LAST_LINE) + "\n";
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        if (auto error = detail::write_set_file(journal, FileStep::Journal, journal, std::span(bytes, text.size()))) {
            result = failure(error);
        } else if (auto flushed = detail::flush_staged_set(folders.work)) {
            result = failure(flushed);
        } else {
            result = move_into_place(folders);
        }
    }
    switch (result.set) {
    case SetInPlace::Old: (void)remove_work_folder(folders); break;
    case SetInPlace::AwaitingRecovery: break;  // the old set waits in replaced/ for the next recovery
    case SetInPlace::New:
        if (auto error = detail::flush_folder(folders.live.parent_path())) {
            // The new set is in place but perhaps not yet on disk: the old one stays in the work
            // folder until the next recovery, which finds the new one in place and removes it.
            return failure(error, SwapProblem::Failed, SetInPlace::New);
        }
        (void)remove_work_folder(folders);  // a failure leaves it to the next recovery
        break;
    }
    return result;
}

void discard_staged_set(const StagedSet& set) { (void)remove_work_folder(set.folders); }

SwapRecovery recover_folder_swap(const SwapFolders& folders) {
    SwapRecovery recovery;
    if (is_missing(folders.work)) return recovery;
    const auto journal = read_journal(folders);
    const bool began = journal || !is_missing(staged_folder(folders)) || !is_missing(replaced_folder(folders));
    const auto replaced = replaced_folder(folders);
    if (is_missing(folders.live) && is_folder(replaced)) {
        if (auto error = detail::rename_folder(replaced, folders.live)) {
            recovery.interruption = Interruption::PutBack;
            recovery.set = SetInPlace::AwaitingRecovery;
            recovery.error = error;
            return recovery;
        }
        recovery.interruption = Interruption::PutBack;
        recovery.error = detail::flush_folder(folders.live.parent_path());
    } else if (!is_missing(folders.live)) {
        const bool is_new = journal && live_matches(folders, *journal);
        recovery.set = is_new ? SetInPlace::New : SetInPlace::Old;
        if (began) recovery.interruption = is_new ? Interruption::AfterSwap : Interruption::BeforeSwap;
    } else if (began) {
        recovery.interruption = Interruption::NoSetBefore;
    }
    if (auto error = remove_work_folder(folders); error && !recovery.error) recovery.error = error;
    return recovery;
}

}  // namespace vantrell::platform
