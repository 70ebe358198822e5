// The POSIX side of running a wrapped command: this process becomes the command.
#ifndef _WIN32

#include "platform/run_command.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace vantrell::platform {

CommandRun run_command(const std::vector<std::string>& arguments, std::size_t first) {
    if (first >= arguments.size()) return {.error = std::make_error_code(std::errc::invalid_argument)};
    std::vector<char*> argv;
    argv.reserve(arguments.size() - first + 1);
    for (std::size_t i = first; i < arguments.size(); ++i) argv.push_back(const_cast<char*>(arguments[i].c_str()));
    argv.push_back(nullptr);
    // What this process wrote and kept in a buffer would be lost with it.
    std::fflush(nullptr);
    ::execvp(argv[0], argv.data());
    return {.error = std::error_code(errno, std::system_category())};
}

int not_started_exit_status(const std::error_code& error) {
    if (error.category() == std::system_category() &&
        (error.value() == ENOENT || error.value() == ENOTDIR || error.value() == ENAMETOOLONG)) {
        return COMMAND_NOT_FOUND_STATUS;
    }
    return COMMAND_NOT_RUNNABLE_STATUS;
}

}  // namespace vantrell::platform

#endif
