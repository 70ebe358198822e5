// The parts of the platform layer that are the same on every system.

#include "platform/platform.h"
#include "platform/file_steps.h"
#include "platform/message_text.h"
#include "platform/unicode_text.h"

#include <atomic>
#include <charconv>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

namespace vantrell::platform {

std::error_code write_file(const std::filesystem::path& path, std::string_view text) {
    return write_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// ---------------------------------------------------------------------------------------------
// Staged files and sets of them

namespace {

std::atomic<FileStepHook> file_step_hook{nullptr};

// "<target name>.<process id>-<number><TEMPORARY_SUFFIX>" beside the target: unique to this
// process and call, and recognisable as ours with the id of the process that wrote it.
std::filesystem::path temporary_beside(const std::filesystem::path& target) {
    static std::atomic<std::uint64_t> counter{0};
    std::string suffix = ".";
    suffix += std::to_string(detail::current_process_id());
    suffix += '-';
    suffix += std::to_string(++counter);
    suffix += TEMPORARY_SUFFIX;
    std::filesystem::path name = target.filename();
    name += path_from_utf8(suffix);
    return target.parent_path() / name;
}

// The id of the process that wrote a temporary of this file name; none when the name is not one
// of ours.
std::optional<std::uint64_t> temporary_owner(const std::string& name) {
    if (!name.ends_with(TEMPORARY_SUFFIX)) return std::nullopt;
    const std::string_view stem(name.data(), name.size() - TEMPORARY_SUFFIX.size());
    const std::size_t dot = stem.rfind('.');
    const std::size_t dash = stem.rfind('-');
    if (dot == std::string_view::npos || dash == std::string_view::npos || dash < dot + 2 || dash + 1 == stem.size()) {
        return std::nullopt;
    }
    std::uint64_t id = 0;
    std::uint64_t number = 0;
    const auto [id_end, id_error] = std::from_chars(stem.data() + dot + 1, stem.data() + dash, id);
    const auto [number_end, number_error] = std::from_chars(stem.data() + dash + 1, stem.data() + stem.size(), number);
    if (id_error != std::errc() || id_end != stem.data() + dash || number_error != std::errc() ||
        number_end != stem.data() + stem.size()) {
        return std::nullopt;
    }
    return id;
}

constexpr int NAME_ATTEMPTS = 16;

}  // namespace

namespace detail {

std::error_code injected_fault(FileStep step, const std::filesystem::path& target) {
    const FileStepHook hook = file_step_hook.load();
    return hook ? hook(step, target) : std::error_code();
}

}  // namespace detail

void set_file_step_hook(FileStepHook hook) { file_step_hook.store(hook); }

std::error_code stage_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           StagedFile& staged) {
    std::error_code error;
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        const std::filesystem::path temporary = temporary_beside(target);
        switch (detail::create_flushed_file(temporary, target, bytes, error)) {
        case detail::CreateResult::Written: staged = StagedFile{temporary, target}; return {};
        case detail::CreateResult::NameTaken: continue;  // a leftover of an earlier process of our id
        case detail::CreateResult::Failed: (void)detail::remove_file(temporary); return error;
        }
    }
    return error;
}

std::error_code commit_staged_file(const StagedFile& file) {
    std::error_code error = detail::injected_fault(FileStep::Rename, file.target);
    if (!error) error = detail::rename_over(file.temporary, file.target);
    if (error) {
        (void)detail::remove_file(file.temporary);
        return error;
    }
    // The file is whole either way; a folder that cannot be flushed only leaves the rename to the
    // system's own write-back, and the file was replaced all the same.
    (void)detail::flush_folder(file.target.parent_path());
    return {};
}

void discard_staged_files(std::span<const StagedFile> files) {
    for (const StagedFile& file : files) (void)detail::remove_file(file.temporary);
}

std::error_code replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    StagedFile staged;
    if (auto error = stage_file(path, bytes, staged)) return error;
    return commit_staged_file(staged);
}

std::error_code replace_file(const std::filesystem::path& path, std::string_view text) {
    return replace_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool is_temporary_name(std::string_view file_name) { return temporary_owner(std::string(file_name)).has_value(); }

void remove_dead_temporaries(const std::filesystem::path& folder) {
    const auto entries = list_directory(folder);
    if (!entries) return;
    const std::uint64_t self = detail::current_process_id();
    for (const auto& entry : *entries) {
        const auto owner = temporary_owner(path_to_utf8(entry.filename()));
        // Our own may be in use on another thread; a running process's are still being written.
        if (!owner || *owner == self || detail::process_running(*owner)) continue;
        std::error_code error;
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(entry, error))) continue;
        (void)detail::remove_file(entry);
    }
}

std::error_code move_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    return detail::rename_over(from, to);
}

FileLock FileLock::acquire(const std::filesystem::path& lock_file, std::chrono::milliseconds wait) {
    FileLock lock;
    lock.handle_ = detail::open_lock_file(lock_file, lock.error_);
    if (lock.handle_ == -1) return lock;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    if ((lock.error_ = detail::injected_fault(FileStep::Lock, lock_file))) {
        lock.outcome_ = Outcome::Failed;
        lock.release();
        return lock;
    }
    for (;;) {
        switch (detail::try_lock(lock.handle_, lock.error_)) {
        case detail::LockTry::Locked: lock.outcome_ = Outcome::Locked; return lock;
        case detail::LockTry::Failed:
            lock.outcome_ = Outcome::Failed;
            lock.release();
            return lock;
        case detail::LockTry::Held: break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            lock.outcome_ = Outcome::Busy;
            lock.release();
            return lock;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

FileLock::FileLock(FileLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), outcome_(other.outcome_), error_(other.error_) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        handle_ = std::exchange(other.handle_, -1);
        outcome_ = other.outcome_;
        error_ = other.error_;
    }
    return *this;
}

FileLock::~FileLock() { release(); }

// ---------------------------------------------------------------------------------------------

std::optional<std::vector<std::filesystem::path>> list_directory(const std::filesystem::path& folder) {
    return list_directory(folder, std::numeric_limits<std::size_t>::max());
}

std::optional<std::vector<std::filesystem::path>> list_directory(const std::filesystem::path& folder,
                                                                 std::size_t max_entries) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, error);
    if (error) return std::nullopt;
    std::vector<std::filesystem::path> entries;
    // An entry that fails to read ends the listing there; what was read so far is kept.
    for (; it != std::filesystem::directory_iterator() && entries.size() < max_entries; it.increment(error)) {
        entries.push_back(it->path());
    }
    return entries;
}

namespace {

// Entries read when a name is looked for without regard to case; a folder the program cares about
// holds far fewer.
constexpr std::size_t MAX_ENTRIES_FOR_CASE_MATCH = 65536;

}  // namespace

std::optional<std::filesystem::path> find_entry_ignoring_case(const std::filesystem::path& folder,
                                                              std::string_view name) {
    if (name.empty()) return std::nullopt;
    std::filesystem::path exact = folder / path_from_utf8(name);
    if (entry_exists(exact)) return exact;
    const auto entries = list_directory(folder, MAX_ENTRIES_FOR_CASE_MATCH);
    if (!entries) return std::nullopt;
    const std::string wanted = to_lower_unicode(name);
    for (const auto& entry : *entries) {
        if (to_lower_unicode(path_to_utf8(entry.filename())) == wanted) return entry;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> link_target(const std::filesystem::path& link) {
    std::error_code error;
    auto target = std::filesystem::read_symlink(link, error);
    if (error || target.empty()) return std::nullopt;
    return target;
}

bool folder_exists(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

std::optional<std::filesystem::path> resolved_path(const std::filesystem::path& path) {
    std::error_code error;
    auto resolved = std::filesystem::canonical(path, error);
    if (error) return std::nullopt;
    return resolved;
}

std::optional<std::filesystem::path> find_program(std::string_view name, std::string_view search_path) {
#ifdef _WIN32
    constexpr char SEPARATOR = ';';
#else
    constexpr char SEPARATOR = ':';
#endif
    if (name.empty()) return std::nullopt;
    while (!search_path.empty()) {
        const std::size_t end = std::min(search_path.find(SEPARATOR), search_path.size());
        const std::string_view folder = search_path.substr(0, end);
        search_path.remove_prefix(std::min(end + 1, search_path.size()));
        // An empty entry would mean the current folder, which is no place to take a program from.
        if (folder.empty()) continue;
        if (auto program = detail::runnable_program(path_from_utf8(folder) / path_from_utf8(name))) return program;
    }
    return std::nullopt;
}

std::string one_line_message(std::string text, int code) {
    while (!text.empty() && (text.back() == '.' || text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    if (text.empty()) text = "error " + std::to_string(code);
    return text;
}

namespace {

// Quotes one argument so the Microsoft C runtime's parser gives it back unchanged: backslashes
// are literal except in front of a double quote, where they pair up and escape it.
void append_quoted(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    for (auto it = argument.begin();; ++it) {
        std::size_t backslashes = 0;
        while (it != argument.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        if (it == argument.end()) {
            // Doubled so they do not escape the closing quote.
            line.append(backslashes * 2, L'\\');
            break;
        }
        if (*it == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        line += *it;
    }
    line += L'"';
}

}  // namespace

std::wstring windows_command_line(const std::wstring& executable, const std::vector<std::wstring>& arguments) {
    // The program name is read up to the next quote with no escapes, and a Windows path cannot
    // hold a quote, so plain quoting is exact.
    std::wstring line = L"\"" + executable + L"\"";
    for (const auto& argument : arguments) {
        line += L' ';
        append_quoted(line, argument);
    }
    return line;
}

}  // namespace vantrell::platform
