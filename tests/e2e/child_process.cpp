/*
 * Runs a program with its standard output and error going to a temporary file, then polls both the
 * process and that file. Constructing a StartedChild picks the file, builds the environment and
 * command line, and starts the process; a failed start only leaves started_ false, which the later
 * calls check. Both running() and stop() set ended_ once the process is gone, so it is waited for
 * and its exit code settled just once. The Windows and POSIX halves differ in how they start, poll
 * and kill, while the waiting loops are shared.
 */
#include "child_process.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace vantrell::test {

namespace {

// The counter keeps names apart within this process even when two calls read the same clock value;
// the clock value makes a clash with another process's files unlikely.
std::filesystem::path output_file_path() {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::filesystem::temp_directory_path() /
           ("vantrell-child-output-" + std::to_string(stamp) + "-" + std::to_string(counter++) + ".txt");
}

// A missing file gives empty text, and a failed removal is ignored instead of thrown, because the
// destructors call this for the removal alone.
std::string take_file(const std::filesystem::path& path) {
    std::string text;
    {
        // The inner scope closes the stream before the removal, since Windows normally refuses to
        // delete a file that is open.
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return text;
}

#ifdef _WIN32

// Converts in two passes, the first only measuring. Empty text returns early because
// MultiByteToWideChar treats a length of 0 as an error.
std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// Windows' own rules: backslashes are literal unless they precede a quote.
void append_argument(std::wstring& line, const std::wstring& argument) {
    line += L" \"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote the run is doubled and one more backslash escapes the quote itself: one
        // backslash and a quote become three backslashes and a quote. Before other characters the
        // run stays as it was.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// The "=" must stand right after the name, so PATH does not match PATHEXT=. Case is ignored, as
// Windows does for variable names.
bool same_name(const std::wstring& entry, const std::wstring& name) {
    if (entry.size() <= name.size() || entry[name.size()] != L'=') return false;
    return CompareStringOrdinal(entry.c_str(), static_cast<int>(name.size()), name.c_str(),
                                static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
}

#endif

}  // namespace

std::string StartedChild::output() const {
    std::ifstream in(output_path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool StartedChild::wait_for_output(std::string_view text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Read before asking whether it still runs, so that its last words are not missed.
        const bool was_running = started_ && running();
        if (output().find(text) != std::string::npos) return true;
        // The deadline is tested after the look at the file, so even a timeout of zero reads the
        // output once.
        if (!was_running || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ChildRun StartedChild::finish(int timeout_seconds) {
    ChildRun run;
    run.started = started_;
    if (!started_) return run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            // stop() sets the exit code to -1, so a child that ran out of time reports that, along
            // with whatever it had written until then.
            stop();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.exit_code = exit_code_;
    run.output = output();
    return run;
}

ChildRun run_child(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                   const Environment& environment, int timeout_seconds) {
    StartedChild child(executable, arguments, environment);
    return child.finish(timeout_seconds);
}

#ifdef _WIN32

StartedChild::StartedChild(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                           const Environment& environment)
    : output_path_(output_file_path()) {
    std::vector<std::wstring> entries;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        // The block is a row of zero-terminated strings that ends with an empty one.
        for (const wchar_t* p = block; *p; p += wcslen(p) + 1) entries.emplace_back(p);
        FreeEnvironmentStringsW(block);
    }
    for (const auto& [name, value] : environment) {
        std::wstring wname = wide(name);
        std::erase_if(entries, [&](const std::wstring& e) { return same_name(e, wname); });
        entries.push_back(wname + L"=" + wide(value));
    }
    std::wstring block;
    for (const auto& e : entries) {
        block += e;
        block += L'\0';
    }
    // A second zero ends the whole block, as in A=1, zero, B=2, zero, zero.
    block += L'\0';

    std::wstring line = L"\"" + executable.wstring() + L"\"";
    for (const auto& a : arguments) append_argument(line, wide(a));

    // TRUE makes the file handle inheritable; without it the child could not use the handle as its
    // output.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // Sharing lets output() open the file while the child still has it open for writing.
    HANDLE output = CreateFileW(output_path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer. The flag
    // is needed because the environment block is in wide characters.
    BOOL ok = CreateProcessW(executable.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                             block.data(), nullptr, &startup, &process);
    // The child holds its own inherited copy, so this one can go whether or not the start
    // succeeded.
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
    if (!ok) return;
    CloseHandle(process.hThread);
    process_ = reinterpret_cast<std::intptr_t>(process.hProcess);
    started_ = true;
}

bool StartedChild::running() {
    if (!started_ || ended_) return false;
    const auto process = reinterpret_cast<HANDLE>(process_);
    if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) return true;
    DWORD code = 0;
    if (GetExitCodeProcess(process, &code)) exit_code_ = static_cast<int>(code);
    ended_ = true;
    return false;
}

void StartedChild::stop() {
    if (!started_ || ended_) return;
    const auto process = reinterpret_cast<HANDLE>(process_);
    TerminateProcess(process, 1);
    // TerminateProcess returns before the process is gone; waiting lets its hold on the output
    // file end before the destructor deletes that file.
    WaitForSingleObject(process, INFINITE);
    ended_ = true;
    exit_code_ = -1;
}

StartedChild::~StartedChild() {
    stop();
    if (started_) CloseHandle(reinterpret_cast<HANDLE>(process_));
    take_file(output_path_);
}

#else

std::vector<std::string> environment_with(const Environment& changes) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) entries.emplace_back(*e);
    for (const auto& [name, value] : changes) {
        const std::string prefix = name + "=";
        // The prefix includes "=", so changing PATH leaves PATHEXT alone. If a name is listed
        // twice in the changes, the later value wins.
        std::erase_if(entries, [&prefix](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        entries.push_back(prefix + value);
    }
    return entries;
}

StartedChild::StartedChild(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                           const Environment& environment)
    : output_path_(output_file_path()) {
    std::vector<std::string> entries = environment_with(environment);
    std::vector<char*> envp;
    // These pointers go into the strings of entries, which must not change until the spawn is
    // done.
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string program = executable.string();
    std::vector<std::string> args_storage{program};
    args_storage.insert(args_storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args_storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Runs after the open of descriptor 1 and shares its file position, so standard error and
    // output follow each other instead of overwriting.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return;
    process_ = pid;
    started_ = true;
}

bool StartedChild::running() {
    if (!started_ || ended_) return false;
    int status = 0;
    // WNOHANG returns 0 while the child runs. A positive result has also reaped it, so the pid
    // must not be used again; ended_ sees to that. An error counts as ended, with exit code -1.
    const pid_t done = waitpid(static_cast<pid_t>(process_), &status, WNOHANG);
    if (done == 0) return true;
    ended_ = true;
    exit_code_ = done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

void StartedChild::stop() {
    if (!started_ || ended_) return;
    kill(static_cast<pid_t>(process_), SIGKILL);
    int status = 0;
    // Reaps the killed child, which would otherwise stay as a zombie.
    waitpid(static_cast<pid_t>(process_), &status, 0);
    ended_ = true;
    exit_code_ = -1;
}

StartedChild::~StartedChild() {
    stop();
    take_file(output_path_);
}

#endif

}  // namespace vantrell::test
