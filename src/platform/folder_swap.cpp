// Swapping a whole folder of files for a new one, and with it one file beside the work folder.
//
// The live folder is what readers use (the game's table folder); the work folder lies beside it on
// the same file system, where no reader looks (the mod folder's hidden ".vantrell-swap"). The
// companion is one file in the folder that holds the work folder (the record of what is in the
// live folder), which must change with the set and never without it. While a swap runs, the work
// folder holds:
//
//   staged/    the new set, written in full before anything else changes
//   companion  the companion's new content, when the caller gave one
//   journal    what the swap is for: "vantrell folder swap 2", then one line per file of the new
//              set, "file <size> <hash> <name>", and one for the companion, "companion <size>
//              <hash> <name>", then "end". The hash is content_hash (XXH3-64). A journal that
//              lists no file is the swap of an empty set, which empties the live folder.
//   replaced/  the set from before, once it has left the live folder (only where there is no
//              exchange, below)
//
// A swap, always under the lock of the folders:
//   1. Recovery (below) clears whatever an earlier swap left, so the work folder starts empty.
//   2. staged/, the companion, then the journal are written, and all of it made durable at once:
//      syncfs on Linux; on Windows each file is flushed as it is written (FlushFileBuffers), there
//      being no flush of one file system short of the volume.
//   3. The live folder must hold nothing but files of the new set, the files the caller says it
//      replaces, and our own temporaries, or replacing it would lose them; on Windows no file of
//      it may be open in another program.
//   4a. Where the system has it (Linux renameat2 RENAME_EXCHANGE), staged/ and the live folder
//       trade places in one step. staged/ then holds the old set.
//   4b. Elsewhere, the live folder is renamed to replaced/, then staged/ to the live folder. In
//       between there is no live folder and readers fall back to their own files. When the second
//       rename fails, replaced/ is renamed back; for an empty set the first rename is the swap
//       (no files are in place), so nothing is renamed back.
//   5. The companion is renamed over its file.
//   6. The renames are made durable: on Linux an fsync of each folder whose names changed since
//      step 2 (the live folder's parent, the work folder, the companion's folder), which unlike a
//      second syncfs does not wait for whatever else the file system holds unwritten; on Windows
//      each rename was written through.
//   7. The old set is removed, then the journal, then the work folder.
// Two flushes on Linux, whatever the number of files (one syncfs, then one fsync per renamed
// folder, which the file system's first commit mostly covers); one per file written and none more
// on Windows.
//
// Recovery, at every start (under the lock) and before every swap, decides from the journal:
//
//   the live folder holds exactly  means                          recovery
//   the journal's files (a missing
//   folder holds none)
//   yes                            the swap had taken effect      finishes it: the companion in
//                                                                 place, a flush, the rest removed
//   no, live folder missing and    cut off between the renames    undoes it: makes the folders on
//   replaced/ present              of 4b (or the rename back      the way when they are gone,
//                                  failed)                        renames replaced/ back, flushes,
//                                                                 removes the rest
//   no, otherwise                  cut off before the swap        undoes it: removes the work
//                                                                 folder, companion included
//
// Without a journal that can be read as ours (cut off while staging, or left by an older version)
// the swap had not moved anything, and recovery undoes it in the same way. A journal, or a file of
// the live folder, that exists but cannot be read for now (a read error) decides nothing: recovery
// says so and leaves everything for the next one. Recovery never moves staged/ into place: a swap
// that had not taken effect is undone, so the set in place always belongs with its companion. Its
// decision does not change as it works: finishing leaves the live folder as it was, and undoing
// puts back a set that does not match the journal (or, when the old set equals the new one, finds
// the swap taken effect, which is then true). A kill or a power cut at any instant therefore
// leaves, once recovery has run, the old set and the companion's old file, or the new set and the
// new companion (no set only where there was none before), and never a file of ours in the live
// folder. The companion is put in place only after its content was checked against the journal,
// so a companion cut short by a power cut is reported and dropped, never put in place.
//
// File systems: on one without the exchange (Windows, FAT/exFAT, older kernels) the two renames of
// 4b are used, which any file system that renames folders does; one that cannot rename folders, or
// a live folder on another file system than the work folder (a link or a mount), makes the swap
// refuse before anything changed. That a power cut after step 5 and before step 6 never keeps the
// companion without the swap relies on the file system keeping its changes to names in order, as
// journaling ones (ext4, btrfs, XFS, NTFS) do. FAT keeps no order among its writes on a power cut,
// so there only a kill, not a power cut, is covered.

#include "platform/folder_swap.h"

#include "platform/file_steps.h"
#include "platform/platform.h"

// Header-only use of libxxhash, so the Windows build needs no compiled copy.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace vantrell::platform {

std::string content_hash(std::span<const std::uint8_t> bytes) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(XXH3_64bits(bytes.data(), bytes.size())));
    return text;
}

namespace {

constexpr std::string_view JOURNAL_FIRST_LINE = "vantrell folder swap 2";
constexpr std::string_view JOURNAL_LAST_LINE = "end";
constexpr std::string_view FILE_TAG = "file";
constexpr std::string_view COMPANION_TAG = "companion";
constexpr std::uint64_t JOURNAL_MAX_BYTES = 64 * 1024;

std::filesystem::path staged_folder(const SwapFolders& folders) { return folders.work / "staged"; }
std::filesystem::path replaced_folder(const SwapFolders& folders) { return folders.work / "replaced"; }
std::filesystem::path journal_file(const SwapFolders& folders) { return folders.work / "journal"; }
std::filesystem::path staged_companion(const SwapFolders& folders) { return folders.work / "companion"; }
std::filesystem::path companion_target(const SwapFolders& folders, const StagedEntry& companion) {
    return folders.work.parent_path() / path_from_utf8(companion.name);
}

std::filesystem::file_type type_of(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type();
}

bool is_folder(const std::filesystem::path& path) { return type_of(path) == std::filesystem::file_type::directory; }
bool is_missing(const std::filesystem::path& path) { return type_of(path) == std::filesystem::file_type::not_found; }

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

StagedEntry entry_for(std::string_view name, std::span<const std::uint8_t> bytes) {
    return StagedEntry{std::string(name), bytes.size(), content_hash(bytes)};
}

std::string journal_line(std::string_view tag, const StagedEntry& entry) {
    return std::string(tag) + " " + std::to_string(entry.size) + " " + entry.hash + " " + entry.name + "\n";
}

// The journal's content: what is known of a swap once it is written.
struct Journal {
    std::vector<StagedEntry> files;
    std::optional<StagedEntry> companion;
};

std::string journal_text(const StagedSet& set) {
    std::string text = std::string(JOURNAL_FIRST_LINE) + "\n";
    for (const StagedEntry& entry : set.entries) text += journal_line(FILE_TAG, entry);
    if (set.companion) text += journal_line(COMPANION_TAG, *set.companion);
    return text + std::string(JOURNAL_LAST_LINE) + "\n";
}

// A name of one file in one folder: nothing that leads elsewhere.
bool is_plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

bool is_hash(std::string_view text) {
    return text.size() == 16 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "<tag> <size> <hash> <name>"; none when the line is not that.
std::optional<StagedEntry> parse_line(std::string_view line, std::string_view tag) {
    if (!line.starts_with(tag) || line.size() <= tag.size() || line[tag.size()] != ' ') return std::nullopt;
    line.remove_prefix(tag.size() + 1);
    StagedEntry entry;
    const auto [size_end, size_error] = std::from_chars(line.data(), line.data() + line.size(), entry.size);
    if (size_error != std::errc() || size_end == line.data() + line.size() || *size_end != ' ') return std::nullopt;
    line.remove_prefix(static_cast<std::size_t>(size_end - line.data()) + 1);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || !is_hash(line.substr(0, space)) || !is_plain_name(line.substr(space + 1))) {
        return std::nullopt;
    }
    entry.hash = std::string(line.substr(0, space));
    entry.name = std::string(line.substr(space + 1));
    return entry;
}

// A complete journal of ours; none when it is missing, cut short or not ours (an older version's).
std::optional<Journal> parse_journal(std::string_view text) {
    Journal journal;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != JOURNAL_FIRST_LINE) return std::nullopt;
            first = false;
        } else if (line == JOURNAL_LAST_LINE) {
            return text.empty() ? std::optional(std::move(journal)) : std::nullopt;
        } else if (auto file = parse_line(line, FILE_TAG); file && !journal.companion) {
            journal.files.push_back(std::move(*file));
        } else if (auto companion = parse_line(line, COMPANION_TAG); companion && !journal.companion) {
            journal.companion = std::move(companion);
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

struct JournalRead {
    std::optional<Journal> journal;
    std::error_code error;  // it is there but could not be read for now
};

JournalRead read_journal(const SwapFolders& folders) {
    const FileBytes file = read_file(journal_file(folders), JOURNAL_MAX_BYTES);
    if (file.outcome == ReadOutcome::Unreadable && file.error) return {std::nullopt, file.error};
    if (!file.ok()) return {};
    return {parse_journal(file.bytes), {}};
}

enum class Match : std::uint8_t { Yes, No, Unknown };

// Whether the file holds exactly this content; Unknown (with the error) when it cannot be read for now.
Match file_matches(const std::filesystem::path& path, const StagedEntry& entry, std::error_code& error) {
    if (type_of(path) != std::filesystem::file_type::regular) return Match::No;
    const FileBytes file = read_file(path, entry.size);
    if (file.outcome == ReadOutcome::Unreadable && file.error) {
        error = file.error;
        return Match::Unknown;
    }
    if (!file.ok() || file.bytes.size() != entry.size || content_hash(bytes_of(file.bytes)) != entry.hash) {
        return Match::No;
    }
    return Match::Yes;
}

// Whether the live folder holds exactly these files and nothing else (a missing one holds none).
Match live_holds_exactly(const SwapFolders& folders, const std::vector<StagedEntry>& files, std::error_code& error) {
    const auto type = type_of(folders.live);
    if (type == std::filesystem::file_type::not_found) return files.empty() ? Match::Yes : Match::No;
    if (type != std::filesystem::file_type::directory) return Match::No;
    const auto entries = list_directory(folders.live);
    if (!entries) {
        error = std::make_error_code(std::errc::permission_denied);
        return Match::Unknown;
    }
    if (entries->size() != files.size()) return Match::No;
    for (const StagedEntry& file : files) {
        const Match match = file_matches(folders.live / path_from_utf8(file.name), file, error);
        if (match != Match::Yes) return match;
    }
    return Match::Yes;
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

std::error_code remove_if_there(const std::filesystem::path& file) {
    return is_missing(file) ? std::error_code() : detail::remove_file(file);
}

// Removes both sets of the work folder; returns the first error.
std::error_code remove_sets(const SwapFolders& folders) {
    std::error_code first = remove_set_folder(staged_folder(folders));
    if (auto error = remove_set_folder(replaced_folder(folders)); error && !first) first = error;
    return first;
}

// Removes the work folder: both sets and the companion first, the journal after them (so a
// journal outlives every file it speaks about), the folder last. Returns the first error; what
// could not be removed stays for the next recovery.
std::error_code remove_work_folder(const SwapFolders& folders) {
    if (is_missing(folders.work)) return {};
    std::error_code first = remove_sets(folders);
    if (auto error = remove_if_there(staged_companion(folders)); error && !first) first = error;
    if (first) return first;  // the journal stays while a file it may speak about is there
    if (auto error = remove_if_there(journal_file(folders))) return error;
    return detail::remove_empty_folder(folders.work);
}

// Makes the folder and those on the way to it that are missing.
std::error_code make_missing_folders(const std::filesystem::path& folder) {
    if (folder.empty() || !is_missing(folder)) return {};
    if (auto error = detail::injected_fault(FileStep::MakeFolder, folder)) return error;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return error;
}

// Renames the companion over its file. With `check`, its content is checked against the journal
// first: a companion cut short is dropped and reported as Lost, never put in place.
CompanionState place_companion(const SwapFolders& folders, const std::optional<StagedEntry>& companion, bool check,
                               std::error_code& error) {
    if (!companion) return CompanionState::None;
    const auto staged = staged_companion(folders);
    const auto target = companion_target(folders, *companion);
    if (is_missing(staged)) {
        // Put in place before the cut, unless what is there is something else.
        const Match there = file_matches(target, *companion, error);
        if (there == Match::Yes) return CompanionState::InPlace;
        if (there == Match::No) error = std::make_error_code(std::errc::no_such_file_or_directory);
        return there == Match::Unknown ? CompanionState::NotPlaced : CompanionState::Lost;
    }
    if (check) {
        const Match whole = file_matches(staged, *companion, error);
        if (whole == Match::Unknown) return CompanionState::NotPlaced;
        if (whole == Match::No) {
            error = std::make_error_code(std::errc::io_error);
            return CompanionState::Lost;
        }
    }
    error = detail::injected_fault(FileStep::Rename, target);
    if (!error) error = detail::rename_over(staged, target);
    return error ? CompanionState::NotPlaced : CompanionState::InPlace;
}

SwapResult failure(std::error_code error, SwapProblem problem = SwapProblem::Failed, SetInPlace set = SetInPlace::Old) {
    SwapResult result;
    result.error = error;
    result.problem = problem;
    result.set = set;
    return result;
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

bool in_set(const StagedSet& set, const std::string& name) {
    return std::any_of(set.entries.begin(), set.entries.end(), [&](const StagedEntry& e) { return e.name == name; }) ||
           std::find(set.replaced.begin(), set.replaced.end(), name) != set.replaced.end();
}

// The live folder holds only files of the new set, our own temporaries, and nothing held open.
SwapResult check_live_folder(const StagedSet& set) {
    const SwapFolders& folders = set.folders;
    const auto type = type_of(folders.live);
    if (type == std::filesystem::file_type::not_found) return {};
    if (type != std::filesystem::file_type::directory) return failure(std::make_error_code(std::errc::not_a_directory));
    const auto entries = list_directory(folders.live);
    if (!entries) return failure(std::make_error_code(std::errc::permission_denied));
    bool held = false;  // a foreign entry is said before a file held open
    for (const auto& entry : *entries) {
        const std::string name = path_to_utf8(entry.filename());
        if (type_of(entry) != std::filesystem::file_type::regular || (!in_set(set, name) && !is_temporary_name(name))) {
            SwapResult result =
                failure(std::make_error_code(std::errc::directory_not_empty), SwapProblem::ForeignEntry);
            result.entry = name;
            return result;
        }
        // Asked of the same listing: the folder is listed once before the swap.
        held = held || detail::held_open_by_another_program(entry);
    }
    if (held) return failure(std::make_error_code(std::errc::device_or_resource_busy), SwapProblem::InUse);
    return {};
}

SwapResult new_set_in_place() {
    SwapResult result;
    result.set = SetInPlace::New;
    return result;
}

// Puts the staged set in place of the live folder: step 4 above.
SwapResult move_into_place(const StagedSet& set) {
    const SwapFolders& folders = set.folders;
    const bool empty = set.entries.empty();
    const auto staged = staged_folder(folders);
    if (is_missing(folders.live)) {
        if (empty) return new_set_in_place();  // no files in place already
        if (auto error = detail::rename_folder(staged, folders.live)) return failed_rename(folders, error);
        return new_set_in_place();
    }
    std::error_code error;
    switch (detail::exchange_folders(staged, folders.live, error)) {
    case detail::ExchangeResult::Exchanged: return new_set_in_place();
    case detail::ExchangeResult::Failed: return failed_rename(folders, error);
    case detail::ExchangeResult::Unsupported: break;
    }
    const auto replaced = replaced_folder(folders);
    if (auto taken_out = detail::rename_folder(folders.live, replaced)) return failed_rename(folders, taken_out);
    if (auto put_in = detail::rename_folder(staged, folders.live)) {
        if (empty) return new_set_in_place();  // the old set is out: no files are in place
        if (detail::rename_folder(replaced, folders.live))
            return failure(put_in, SwapProblem::Failed, SetInPlace::AwaitingRecovery);
        return failed_rename(folders, put_in);
    }
    return new_set_in_place();
}

// The swap had taken effect: puts the companion in place, makes it all durable and removes the
// rest.
void finish(const SwapFolders& folders, const Journal& journal, SwapRecovery& recovery) {
    recovery.interruption = Interruption::AfterSwap;
    recovery.set = SetInPlace::New;
    std::error_code error;
    recovery.companion = place_companion(folders, journal.companion, true, error);
    if (recovery.companion == CompanionState::NotPlaced) {
        recovery.error = error;
        return;  // everything stays for the next recovery
    }
    if (auto flushed = detail::flush_file_system(folders.work)) {
        recovery.error = flushed;
        return;
    }
    if (auto removed = remove_work_folder(folders)) error = error ? error : removed;
    recovery.error = error;
}

// Puts the old set back from replaced/, making the folders on the way when they are gone.
void put_back(const SwapFolders& folders, SwapRecovery& recovery) {
    recovery.interruption = Interruption::PutBack;
    std::error_code error = make_missing_folders(folders.live.parent_path());
    if (!error) error = detail::rename_folder(replaced_folder(folders), folders.live);
    if (error) {
        recovery.set = SetInPlace::AwaitingRecovery;
        recovery.error = error;
        recovery.unrestored = folders.live;
        recovery.waiting_in = replaced_folder(folders);
        return;
    }
    recovery.error = detail::flush_file_system(folders.work);
}

// The swap had not taken effect: the old set stays or is put back, the rest goes.
void undo(const SwapFolders& folders, bool began, SwapRecovery& recovery) {
    if (is_missing(folders.live) && is_folder(replaced_folder(folders))) {
        put_back(folders, recovery);
        if (recovery.set == SetInPlace::AwaitingRecovery) return;
    } else if (began) {
        recovery.interruption = is_missing(folders.live) ? Interruption::NoSetBefore : Interruption::BeforeSwap;
    }
    if (auto error = remove_work_folder(folders); error && !recovery.error) recovery.error = error;
}

// Steps 2 to 7 above.
SwapResult swap_steps(const StagedSet& set) {
    const SwapFolders& folders = set.folders;
    SwapResult result = check_live_folder(set);
    if (result.ok()) {
        const auto journal = journal_file(folders);
        const std::string text = journal_text(set);
        if (auto error = detail::write_set_file(journal, FileStep::Journal, journal, bytes_of(text))) {
            result = failure(error);
        } else if (auto flushed = detail::flush_file_system(folders.work)) {
            result = failure(flushed);
        } else {
            result = move_into_place(set);
        }
    }
    if (result.set != SetInPlace::New) {
        result.companion = set.companion ? CompanionState::Dropped : CompanionState::None;
        // The old set waits in replaced/ for the next recovery when it could not be put back.
        if (result.set == SetInPlace::Old) (void)remove_work_folder(folders);
        return result;
    }
    result.companion = place_companion(folders, set.companion, false, result.companion_error);
    // The files were flushed before the swap: since then only names changed, in the live folder's
    // folder (and the work folder) and, with a companion, in the folder it went into.
    std::vector<std::filesystem::path> renamed{folders.live.parent_path(), folders.work};
    if (result.companion == CompanionState::InPlace && folders.work.parent_path() != renamed.front()) {
        renamed.push_back(folders.work.parent_path());
    }
    if (auto error = detail::flush_names(renamed, folders.work)) {
        // The new set is in place but perhaps not yet on disk: the old one stays in the work
        // folder until the next recovery, which finds the new one in place and finishes.
        result.error = error;
        result.problem = SwapProblem::Failed;
        return result;
    }
    // A failure leaves it to the next recovery; a companion not in place waits there for it too.
    if (result.companion == CompanionState::NotPlaced) {
        (void)remove_sets(folders);
    } else {
        (void)remove_work_folder(folders);
    }
    return result;
}

}  // namespace

SwapResult begin_staged_set(const SwapFolders& folders, StagedSet& set) {
    const SwapRecovery earlier = recover_folder_swap(folders);
    if (earlier.set == SetInPlace::AwaitingRecovery || !is_missing(folders.work)) {
        SwapResult result = failure(earlier.error ? earlier.error : std::make_error_code(std::errc::file_exists),
                                    SwapProblem::Unrecovered, earlier.set);
        result.earlier = earlier;
        return result;
    }
    SwapResult begun;
    begun.earlier = earlier;
    std::error_code error = make_missing_folders(folders.live.parent_path());
    if (!error) error = detail::make_folder(folders.work);
    if (error) {
        SwapResult result = failure(error);
        result.earlier = earlier;
        return result;
    }
    if (auto made = detail::make_folder(staged_folder(folders))) {
        (void)remove_work_folder(folders);
        SwapResult result = failure(made);
        result.earlier = earlier;
        return result;
    }
    set = StagedSet{folders, {}, {}, std::nullopt, earlier};
    return begun;
}

std::error_code add_to_staged_set(StagedSet& set, std::string_view file_name, std::span<const std::uint8_t> bytes) {
    const auto name = path_from_utf8(file_name);
    const auto path = staged_folder(set.folders) / name;
    if (auto error = detail::write_set_file(path, FileStep::Write, set.folders.live / name, bytes)) {
        (void)detail::remove_file(path);
        return error;
    }
    set.entries.push_back(entry_for(file_name, bytes));
    return {};
}

std::error_code add_companion_to_staged_set(StagedSet& set, std::string_view file_name,
                                            std::span<const std::uint8_t> bytes) {
    if (set.companion) return std::make_error_code(std::errc::file_exists);
    if (!is_plain_name(file_name)) return std::make_error_code(std::errc::invalid_argument);
    StagedEntry companion = entry_for(file_name, bytes);
    const auto path = staged_companion(set.folders);
    if (auto error = detail::write_set_file(path, FileStep::Write, companion_target(set.folders, companion), bytes)) {
        (void)detail::remove_file(path);
        return error;
    }
    set.companion = std::move(companion);
    return {};
}

SwapResult swap_in_staged_set(const StagedSet& set) {
    SwapResult result = swap_steps(set);
    result.earlier = set.earlier;
    return result;
}

void discard_staged_set(const StagedSet& set) { (void)remove_work_folder(set.folders); }

SwapRecovery recover_folder_swap(const SwapFolders& folders) {
    SwapRecovery recovery;
    if (is_missing(folders.work)) return recovery;
    const JournalRead read = read_journal(folders);
    if (read.error) {
        recovery.error = read.error;  // nothing decided: the next recovery reads it again
        return recovery;
    }
    if (!read.journal) {
        // Cut off before anything moved, or left by an older version: what is in place stays.
        const bool began = !is_missing(staged_folder(folders)) || !is_missing(replaced_folder(folders)) ||
                           !is_missing(staged_companion(folders));
        if (!is_missing(staged_companion(folders))) recovery.companion = CompanionState::Dropped;
        undo(folders, began, recovery);
        return recovery;
    }
    const Journal& journal = *read.journal;
    recovery.intent = journal.files.empty() ? SwapIntent::EmptySet : SwapIntent::NewSet;
    std::error_code error;
    switch (live_holds_exactly(folders, journal.files, error)) {
    case Match::Unknown: recovery.error = error; return recovery;
    case Match::Yes: finish(folders, journal, recovery); return recovery;
    case Match::No: break;
    }
    if (journal.companion) recovery.companion = CompanionState::Dropped;
    undo(folders, true, recovery);
    return recovery;
}

}  // namespace vantrell::platform
