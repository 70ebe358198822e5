/*
 * Lets the user pick an exe in a dialog of the system and returns its path as UTF-8, together with
 * whether one was chosen, the dialog was cancelled or none was available. Windows shows its COM
 * dialog from within this process; elsewhere a separate dialog program is run and its standard
 * output read as the path. Either way the call blocks until the dialog closes, and nothing is kept
 * between calls.
 */
#include "ui/file_dialog.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shobjidl.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>
#include <vector>

extern char** environ;
#endif

namespace vantrell::platform {

std::string replace_invalid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Stays 0 for a byte that cannot start a sequence (80 to C1, F5 to FF), which then fails
        // the check below.
        std::size_t length = 0;
        // Bounds for the second byte alone; the later ones are checked against 80 to BF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b < 0x80) {
            length = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;   // no overlong forms
            if (b == 0xED) high = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            // F0 80 to F0 8F would begin overlong forms of values below U+10000.
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;  // nothing past U+10FFFF
        }
        bool ok = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char lo = k == 1 ? low : 0x80;
            const unsigned char hi = k == 1 ? high : 0xBF;
            ok = c >= lo && c <= hi;
        }
        if (ok) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a valid character after a broken one survives: E2 82 41
            // gives two U+FFFD and then A.
            ++i;
        }
    }
    return out;
}

#ifdef _WIN32

namespace {

std::string utf8_from_wide(const wchar_t* text) {
    const int wide_length = static_cast<int>(wcslen(text));
    if (wide_length == 0) return {};
    // Without WC_ERR_INVALID_CHARS, unpaired surrogates become U+FFFD.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, wide_length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wide_length, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

FileDialogResult open_file_dialog() {
    // S_FALSE, for a thread that already has COM, counts as success and must be balanced too; a
    // failed call must not be, hence the test at the end.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    FileDialogResult result{FileDialogResult::Outcome::Unavailable, {}};
    IFileOpenDialog* dialog = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
        const COMDLG_FILTERSPEC filter{L"exe", L"*.exe"};
        dialog->SetFileTypes(1, &filter);
        dialog->SetDefaultExtension(L"exe");
        // From here on a failure, such as an item without a file-system path, reads as cancelled.
        result.outcome = FileDialogResult::Outcome::Cancelled;
        IShellItem* item = nullptr;
        if (SUCCEEDED(dialog->Show(nullptr)) && SUCCEEDED(dialog->GetResult(&item))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                result = {FileDialogResult::Outcome::Chosen, utf8_from_wide(path)};
                CoTaskMemFree(path);
            }
            item->Release();
        }
        dialog->Release();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return result;
}

#else

namespace {

// `started` separates a program that is not there from one the user dismissed; `exit_status` stays
// -1 unless the program exited by itself.
struct Attempt {
    bool started = false;
    int exit_status = -1;
    std::string output;
};

// Runs a dialog program found on PATH with exactly these arguments and waits for it, keeping
// its standard output. No shell is involved.
Attempt run_dialog(const std::vector<std::string>& arguments) {
    Attempt attempt;
    int fds[2];
    if (pipe(fds) != 0) return attempt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these in the order added: its output must be moved onto the pipe before
    // the original descriptor is closed.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);  // toolkit chatter
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, read would never see the end of the output.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return attempt;
    }
    // Reading comes before waiting: a child blocked on a full pipe would never exit.
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            attempt.output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // 127: the program could not be executed after all.
    attempt.started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    attempt.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return attempt;
}

}  // namespace

FileDialogResult open_file_dialog() {
    const std::vector<std::vector<std::string>> programs{
        {"zenity", "--file-selection", "--file-filter=exe | *.exe"},
        {"kdialog", "--getopenfilename", "", "exe (*.exe)"},
    };
    for (const std::vector<std::string>& program : programs) {
        Attempt attempt = run_dialog(program);
        if (!attempt.started) continue;
        // A program that ran settles the matter, so dismissing zenity does not bring up kdialog.
        if (attempt.exit_status != 0) return {FileDialogResult::Outcome::Cancelled, {}};
        // The line end printed after the path is not part of it.
        while (!attempt.output.empty() && (attempt.output.back() == '\n' || attempt.output.back() == '\r')) {
            attempt.output.pop_back();
        }
        if (attempt.output.empty()) return {FileDialogResult::Outcome::Cancelled, {}};
        return {FileDialogResult::Outcome::Chosen, replace_invalid_utf8(attempt.output)};
    }
    return {FileDialogResult::Outcome::Unavailable, {}};
}

#endif

}  // namespace vantrell::platform
