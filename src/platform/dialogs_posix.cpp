// POSIX side of the dialogs: zenity or kdialog as child processes, standard error.
#ifndef _WIN32

#include "platform/dialogs.h"
#include "platform/unicode_text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vantrell::platform {
namespace {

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
    // Close-on-exec: a program an apply starts meanwhile on another thread (Reloaded-II) must not
    // inherit the write end, or the read below would wait for that program to exit.
    if (pipe2(fds, O_CLOEXEC) != 0) return attempt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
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
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return attempt;
    }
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

// zenity ends with 255 when it does not know an option: an old one without --attach.
constexpr int ZENITY_USAGE_ERROR = 255;

}  // namespace

std::vector<std::vector<std::string>> file_dialog_programs(OwnerWindow owner, std::string_view folder) {
    std::vector<std::string> zenity{"zenity", "--file-selection", "--file-filter=exe | *.exe"};
    // zenity opens in a folder named with its closing slash; kdialog takes the folder as is.
    std::string start(folder);
    if (!start.empty()) zenity.push_back("--filename=" + start + (start.back() == '/' ? "" : "/"));
    std::vector<std::string> kdialog{"kdialog"};
    if (owner.handle != 0) {
        const std::string id = std::to_string(owner.handle);
        zenity.insert(zenity.end(), {"--modal", "--attach=" + id});
        kdialog.insert(kdialog.end(), {"--attach", id});
    }
    kdialog.insert(kdialog.end(), {"--getopenfilename", start, "exe (*.exe)"});
    return {zenity, kdialog};
}

FileDialogResult open_file_dialog(OwnerWindow owner, std::string_view folder) {
    for (const std::vector<std::string>& program : file_dialog_programs(owner, folder)) {
        Attempt attempt = run_dialog(program);
        if (attempt.started && attempt.exit_status == ZENITY_USAGE_ERROR && attempt.output.empty() &&
            program.front() == "zenity" && owner.handle != 0) {
            attempt = run_dialog(file_dialog_programs(OwnerWindow{}, folder).front());
        }
        if (!attempt.started) continue;
        if (attempt.exit_status != 0) return {FileDialogResult::Outcome::Cancelled, {}};
        while (!attempt.output.empty() && (attempt.output.back() == '\n' || attempt.output.back() == '\r')) {
            attempt.output.pop_back();
        }
        if (attempt.output.empty()) return {FileDialogResult::Outcome::Cancelled, {}};
        return {FileDialogResult::Outcome::Chosen, replace_invalid_utf8(attempt.output)};
    }
    return {FileDialogResult::Outcome::Unavailable, {}};
}

void show_error_message(std::string_view text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace vantrell::platform

#endif
