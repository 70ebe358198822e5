// The Windows side of running a wrapped command: the rest of this process's command line is
// started as it was written, and waited for.
#ifdef _WIN32

#include <windows.h>

#include "platform/run_command.h"

#include "platform/file_steps.h"

#include <cstdio>

namespace vantrell::platform {
CommandRun run_command(const std::vector<std::string>& arguments, std::size_t first) {
    // The words were split from this same command line, so word `first` is where the command
    // begins; the text from there on is passed on untouched.
    const std::optional<std::wstring_view> rest = windows_command_line_from(::GetCommandLineW(), first);
    if (first >= arguments.size() || !rest) return {.error = std::make_error_code(std::errc::invalid_argument)};
    std::wstring command_line(*rest);  // CreateProcessW may write into it

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::fflush(nullptr);
    if (!::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        return {.error = detail::last_error()};
    }
    ::CloseHandle(process.hThread);
    CommandRun run;
    DWORD status = 0;
    if (::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(process.hProcess, &status)) {
        run = {.ran = true, .exit_status = static_cast<int>(status)};
    } else {
        run.error = detail::last_error();
    }
    ::CloseHandle(process.hProcess);
    return run;
}

int not_started_exit_status(const std::error_code& error) {
    if (error.category() == std::system_category()) {
        switch (error.value()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME: return COMMAND_NOT_FOUND_STATUS;
        default: break;
        }
    }
    return COMMAND_NOT_RUNNABLE_STATUS;
}

}  // namespace vantrell::platform

#endif
