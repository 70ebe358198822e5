#pragma once
// Running a command that follows an option of this program's own command line, the way a wrapper
// that Steam starts in front of a game does ("<program> --run %command%"): the command and its
// arguments go on exactly as they came.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrell::platform {

// Where the command after a wrapper option begins in a program's arguments (argv[0] included).
enum class WrappedRequest : std::uint8_t {
    None,            // the option is not there
    MissingCommand,  // the option is the last argument: a usage error
    Command,         // a command follows it, at `first`
};

struct WrappedCommand {
    WrappedRequest request = WrappedRequest::None;
    std::size_t first = 0;  // Command: the index of the command's name

    bool operator==(const WrappedCommand&) const = default;
};

// The first argument after argv[0] equal to `option` marks the start: everything after it is the
// command, even words that look like options of this program.
WrappedCommand wrapped_command(const std::vector<std::string>& arguments, std::string_view option);

// What became of the command.
struct CommandRun {
    bool ran = false;         // Windows: it was started and has ended with `exit_status`
    int exit_status = 0;      // its exit status, as the system gave it
    std::error_code error{};  // when it could not be started: the operating system's error
};

// Runs the command that starts at arguments[first]; `arguments` is program_arguments()'s list.
// Linux: replaces this process by it (execvp: a name without a slash is looked for on PATH), with
// exactly arguments[first], arguments[first + 1], ... as its argv; open files marked
// close-on-exec are closed, everything else (environment, working folder, signals, standard
// streams, the process itself) stays for the command. Returns only when that fails.
// Windows: passes on this process's own command line from its argument number `first` on, as
// written (nothing is re-quoted), to CreateProcessW with no application name, so the program is
// found as Windows finds the first word of a command line; waits for its end. No handles are
// inherited. Standard output is flushed first on both.
CommandRun run_command(const std::vector<std::string>& arguments, std::size_t first);

// The exit status a shell gives a command that could not be started: 127 when nothing of that
// name was found, 126 when something was found but could not be run.
inline constexpr int COMMAND_NOT_FOUND_STATUS = 127;
inline constexpr int COMMAND_NOT_RUNNABLE_STATUS = 126;
int not_started_exit_status(const std::error_code& error);

// Windows command lines, split as CommandLineToArgvW splits them (the rules program_arguments
// reads this program's own command line by). Pure text functions, on every system, for tests.
//  - The program's name, the first word, ends at the next quote when it starts with one, else at
//    the first space or tab; there is no escaping in it.
//  - After it, words are separated by spaces and tabs outside quotes. A quote opens or closes a
//    quoted part; 2n backslashes before a quote give n backslashes and the quote does that, 2n+1
//    give n and a literal quote; backslashes before anything else are literal. Of a run of quotes
//    that closes a quoted part, every third quote is a literal one.
// UTF-8 text is split by its bytes, with the same result as its UTF-16 form.
std::vector<std::wstring> split_windows_command_line(std::wstring_view command_line);
std::vector<std::string> split_windows_command_line(std::string_view command_line);

// The part of the command line from its word number `first` (0 being the program's name) to the
// end, exactly as written, trailing spaces included; none when the line has no such word.
std::optional<std::wstring_view> windows_command_line_from(std::wstring_view command_line, std::size_t first);
std::optional<std::string_view> windows_command_line_from(std::string_view command_line, std::size_t first);

}  // namespace vantrell::platform
