// Handing over to a wrapped command: where it starts in the arguments, where it starts in a
// Windows command line, and the real hand-over through the run_wrapper program to the stand-in game.

#include "platform/run_command.h"
#include "fixtures/recorded_args.h"
#include "fixtures/scoped_environment.h"
#include "fixtures/stand_in_game.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves it to the program to declare this. Handing it to posix_spawn passes on the
// variables the tests set.
extern char** environ;
#endif

namespace vantrell::platform {
namespace {

using test::ScopedEnvironment;
using test::TempDir;

TEST(WrappedCommand, StartsAfterTheFirstOptionAndTakesEverythingAfterIt) {
    struct Case {
        std::vector<std::string> arguments;
        WrappedCommand expected;
    };
    // The number is the index of the command's first word, counting the program as 0. With --code,
    // "x y" and --run at 1, 2 and 3 the command starts at 4. An empty word after --run still
    // counts as a command, whereas no word at all is MissingCommand.
    const Case cases[] = {
        {{"Vantrell"}, {}},
        {{"Vantrell", "--apply"}, {}},
        // The program's own name is never the option.
        {{"--run", "game"}, {}},
        {{"Vantrell", "--run"}, {WrappedRequest::MissingCommand, 0}},
        {{"Vantrell", "--run", "game"}, {WrappedRequest::Command, 2}},
        {{"Vantrell", "--code", "x y", "--run", "game", "a"}, {WrappedRequest::Command, 4}},
        // What follows belongs to the command, options of ours and a second --run included.
        {{"Vantrell", "--run", "--run"}, {WrappedRequest::Command, 2}},
        {{"Vantrell", "--run", "game", "--apply", "--run"}, {WrappedRequest::Command, 2}},
        {{"Vantrell", "--run", ""}, {WrappedRequest::Command, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapped_command(c.arguments, "--run"), c.expected) << testing::PrintToString(c.arguments);
    }
}

TEST(WindowsCommandLine, TheRestFromAWordIsTheTextAsWritten) {
    struct Case {
        std::wstring line;
        std::size_t first;
        std::optional<std::wstring> expected;
    };
    const std::wstring game = LR"("C:\Program Files (x86)\Steam\steamapps\common\Granblue Fantasy Relink\gbfr.exe")";
    // Words are counted from 0 with the program's name. In the first line V is 0, --run 1, the
    // quoted game 2, -a 3 and "b c" 4, so asking for word 5 gives nothing. The text returned keeps
    // its quotes, which is why word 4 comes back as "b c" with them.
    const Case cases[] = {
        {L"V --run " + game + L" -a \"b c\"", 2, game + L" -a \"b c\""},
        {L"V --run " + game + L" -a \"b c\"", 1, L"--run " + game + L" -a \"b c\""},
        {L"V --run " + game + L" -a \"b c\"", 4, L"\"b c\""},
        {L"V --run " + game + L" -a \"b c\"", 5, std::nullopt},
        {L"V --run x", 0, L"V --run x"},
        // The program's name ends at its closing quote, backslash or not, and the next word may
        // follow without a space.
        {LR"("C:\Vantrell\"x --run cmd)", 1, LR"(x --run cmd)"},
        {LR"("C:\Vantrell\"x --run cmd)", 3, LR"(cmd)"},
        {LR"("C:\My Tools\Vantrell.exe" --run cmd)", 2, LR"(cmd)"},
        {LR"(C:\Vantrell\Vantrell.exe --run cmd)", 2, LR"(cmd)"},
        // Blanks between the words we skip go; blanks inside and after the rest stay.
        {L"V  --run\t\t cmd  a\tb  ", 2, L"cmd  a\tb  "},
        // Nothing of the rest is expanded or re-quoted.
        {LR"(V --run cmd %PATH% 100% "" "a\"b" a""b)", 2, LR"(cmd %PATH% 100% "" "a\"b" a""b)"},
        // Words skipped before the option: quoted blanks, empty words, escaped quotes.
        {LR"(V "--code x" --run cmd)", 3, LR"(cmd)"},
        {LR"(V "" --run cmd)", 3, LR"(cmd)"},
        {LR"(V a\"b --run cmd)", 3, LR"(cmd)"},
        {LR"(V """ --run cmd)", 3, LR"(cmd)"},
        // An even run of backslashes lets the quote open a part that runs to the end.
        {LR"(V a\\"b c --run cmd)", 2, std::nullopt},
        // Doubled quotes inside a quoted part give a quote and end the part (CommandLineToArgvW's
        // rule; newer C runtimes would stay inside it).
        {LR"(V "a""b c" --run cmd)", 3, std::nullopt},
        {LR"(V "a""b c" --run cmd)", 2, LR"(c" --run cmd)"},
        {L"V --run", 2, std::nullopt},
        {L"V --run   ", 2, std::nullopt},
        {L"", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto rest = windows_command_line_from(c.line, c.first);
        // Turned into an optional of an owned string, so "no such word" stays distinct from an
        // empty rest and both sides of the comparison have one type.
        const std::optional<std::wstring> got = rest ? std::optional<std::wstring>(*rest) : std::nullopt;
        EXPECT_EQ(got, c.expected) << path_to_utf8(c.line) << " from word " << c.first;
    }
}

TEST(WindowsCommandLine, SplitsAsCommandLineToArgvW) {
    struct Case {
        std::wstring line;
        std::vector<std::wstring> expected;
    };
    // Backslashes count only before a quote: d\\e keeps both, while the three in h\\\"i become one
    // backslash and a plain quote. In "a""b c" the doubled quote gives one quote and ends the
    // quoted part, so the blank after b splits the word and the last quote merely opens an empty
    // part. Six quotes go through that twice and leave two.
    const Case cases[] = {
        {LR"("C:\Program Files\V.exe" a "b c" d\\e "f\"g" h\\\"i "j\\" "")",
         {LR"(C:\Program Files\V.exe)", L"a", L"b c", LR"(d\\e)", LR"(f"g)", LR"(h\"i)", LR"(j\)", L""}},
        {LR"(V "a""b c")", {L"V", LR"(a"b)", L"c"}},
        {LR"(V """""")", {L"V", LR"("")"}},
        {LR"(V x""y 100% %PATH%)", {L"V", L"xy", L"100%", L"%PATH%"}},
        {L"V a\tb  c ", {L"V", L"a", L"b", L"c"}},
        {L"\"unterminated name", {L"unterminated name"}},
        {LR"("C:\dir\"x)", {LR"(C:\dir\)", L"x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split_windows_command_line(c.line), c.expected) << path_to_utf8(c.line);
    }
    // UTF-8 text, split by its bytes, gives the same words. (The text stays in the BMP, so each
    // wide character is one code point on every system.)
    const auto utf8 = [](std::wstring_view wide) {
        // Encodes one to three bytes per character, which is enough up to 0xFFFF. For 0xE9 the top
        // bits give 0xC0 | 3 = 0xC3 and the low six 0x80 | 0x29 = 0xA9. The encoder is written out
        // here so that the expected bytes do not come from the code being tested.
        std::string out;
        for (const wchar_t c : wide) {
            const auto u = static_cast<std::uint32_t>(c);
            if (u < 0x80) {
                out += static_cast<char>(u);
            } else if (u < 0x800) {
                out += static_cast<char>(0xC0 | (u >> 6));
                out += static_cast<char>(0x80 | (u & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (u >> 12));
                out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        return out;
    };
    // Puts non-ASCII letters next to a quote, a blank, a tab and a backslash. In UTF-8 the bytes
    // of such letters are 0x80 or higher, so none can be mistaken for one of the characters that
    // split words.
    const std::wstring line = L"\"C:\\Gr\u00FCn \u65E5\u672C\\V.exe\" \u00E9\"\u00E9 \u00E9\"\t\u65E5\\\"x";
    std::vector<std::string> utf8_words;
    for (const auto& word : split_windows_command_line(line)) utf8_words.push_back(utf8(word));
    EXPECT_EQ(split_windows_command_line(utf8(line)), utf8_words);
    // The quoted blank joins the second word and the tab ends it: the program, the word with three
    // accented letters, and the last one.
    EXPECT_EQ(utf8_words.size(), 3u);
    // Kept in a variable of its own, so the text lives at least as long as the result taken from
    // it.
    const std::string utf8_line = utf8(line);
    const auto rest = windows_command_line_from(utf8_line, 2);
    ASSERT_TRUE(rest);
    // The rest still has the backslash before the quote, which splitting would have removed.
    EXPECT_EQ(*rest, "\xE6\x97\xA5\\\"x");
}

#ifdef _WIN32
// Windows' own splitting is the reference: the rest of a line from word k, put behind any program
// name, splits into exactly the words k, k+1, ... of the whole line.
TEST(WindowsCommandLine, AgreesWithWindowsOnItsOwnLines) {
    // Mixes quotes that open in the middle of a word, doubled and tripled quotes, and odd and even
    // runs of backslashes, the places where splitting rules tend to differ.
    const std::wstring lines[] = {
        LR"("C:\Program Files\V.exe" --run "C:\Games\gbfr.exe" -a "b c")",
        LR"(V.exe "--code x" "" a\"b --run cmd %PATH% 100%)",
        LR"(V.exe a\\"b c" d\\\"e "f""g h" i"""j k """""" l)",
        L"V.exe \t a\t\t\"b\tc\"  d  ",
        LR"("C:\dir\"x y\\ "z\\\\" \\server\share\)",
        LR"(V.exe "a"b"c" d""e """" f)",
    };
    for (const std::wstring& line : lines) {
        int count = 0;
        wchar_t** words = ::CommandLineToArgvW(line.c_str(), &count);
        ASSERT_NE(words, nullptr);
        // Copies the words out before the block Windows allocated for them is freed.
        const std::vector<std::wstring> windows(words, words + count);
        ::LocalFree(words);
        EXPECT_EQ(split_windows_command_line(line), windows) << path_to_utf8(line);
        // Starts at 1 because the program's name follows rules of its own: a backslash does not
        // escape its closing quote.
        for (std::size_t first = 1; first < windows.size(); ++first) {
            const auto rest = windows_command_line_from(line, first);
            ASSERT_TRUE(rest) << path_to_utf8(line) << " from word " << first;
            // Windows reads the first word by the program name's rules, so a dummy name goes in
            // front and is dropped again below.
            const std::wstring again = L"P " + std::wstring(*rest);
            // Reuses count, which is fine because the words of the whole line have already been
            // copied.
            wchar_t** rest_words = ::CommandLineToArgvW(again.c_str(), &count);
            ASSERT_NE(rest_words, nullptr);
            const std::vector<std::wstring> split(rest_words + 1, rest_words + count);
            ::LocalFree(rest_words);
            EXPECT_EQ(split,
                      std::vector<std::wstring>(windows.begin() + static_cast<std::ptrdiff_t>(first), windows.end()))
                << path_to_utf8(line) << " from word " << first;
        }
        // One past the last word there is nothing left, even where the line ends in blanks.
        EXPECT_FALSE(windows_command_line_from(line, windows.size())) << path_to_utf8(line);
    }
}
#endif

//---------------------------------------------------------------------------------------------
// The real hand-over: run_wrapper --run stand_in_game ...

struct Ended {
    // Stays false when the system refused the start. A run stopped at the time limit has true here
    // but keeps exit_status at -1 and signal at 0, so it looks like neither an exit nor a signal.
    bool started = false;
    // Compared with the id the game records, to tell a replaced process from one started beside
    // it.
    std::uint64_t process_id = 0;
    int exit_status = -1;  // when it exited
    int signal = 0;        // POSIX: the signal that ended it
};

// Bounds each wait, so a child that hangs makes a test fail instead of blocking the whole run.
constexpr auto RUN_TIMEOUT = std::chrono::seconds(60);

#ifdef _WIN32

// Starts the program with exactly this command line and waits for it.
Ended run_line(const std::filesystem::path& program, std::wstring line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the function's own copy and not a
    // constant text. The null environment means the child inherits the variables the test has set.
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        return {};
    }
    ::CloseHandle(process.hThread);
    Ended ended{.started = true, .process_id = process.dwProcessId};
    // Dividing the limit by one millisecond gives the plain count the call expects, 60000. If it
    // runs out, the process is ended and waited for, so that it no longer holds its files when the
    // temporary folder is removed.
    if (::WaitForSingleObject(process.hProcess, static_cast<DWORD>(RUN_TIMEOUT / std::chrono::milliseconds(1))) !=
        WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 1);
        ::WaitForSingleObject(process.hProcess, INFINITE);
    } else {
        DWORD status = 0;
        ::GetExitCodeProcess(process.hProcess, &status);
        // Read only after a normal end; a run that was cut off keeps -1.
        ended.exit_status = static_cast<int>(status);
    }
    ::CloseHandle(process.hProcess);
    return ended;
}

// Paths are wide text on Windows, so going through one converts any UTF-8 argument, whether it is
// a path or not.
std::wstring wide(std::string_view utf8) { return path_from_utf8(utf8).native(); }

#else

// Starts the program with exactly these arguments after its name and waits for it.
Ended run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    // The program's own path goes first, since by custom argument 0 is the name.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, which must not be changed or moved until the
    // spawn has returned.
    for (auto& word : words) argv.push_back(word.data());
    // The list has no length of its own; the null pointer marks its end.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, and zero means the child is running. It does
    // not search PATH, so program must be a path.
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return {};
    Ended ended{.started = true, .process_id = static_cast<std::uint64_t>(pid)};
    const auto deadline = std::chrono::steady_clock::now() + RUN_TIMEOUT;
    int status = 0;
    // With WNOHANG the call returns 0 while the child still runs. Asking again every few
    // milliseconds leaves room for the time limit, which a blocking wait would not.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // Returns before the status is read, so the SIGKILL sent here is not reported as the
            // signal that ended the game.
            return ended;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child either exits or is ended by a signal, so at most one of the two fields leaves its
    // default.
    if (WIFEXITED(status)) ended.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    return ended;
}

#endif

// Shared by the hand-over tests: a fresh folder, the place where the game leaves its record, and
// the two helper programs, looked up by name. The tests pass the record's path to the game through
// the environment, which the wrapper hands on.
class HandOver : public testing::Test {
protected:
    // Must stay the first member: members are initialized in order of declaration, and record is
    // built from it.
    TempDir dir;
    std::filesystem::path record = dir / "record.json";
    std::filesystem::path wrapper = test::sibling_program("run_wrapper");
    std::filesystem::path game = test::sibling_program("stand_in_game");

    std::optional<test::StandInRecord> take_record() {
        auto read = test::read_stand_in_record(record);
        // Deleted once read, so that a later run which writes nothing cannot pass with the record
        // of the run before.
        std::filesystem::remove(record);
        return read;
    }
};

// Argument lists that a shell, a re-quoting or an expansion would change.
const std::vector<std::vector<std::string>> TRICKY_ARGUMENTS = {
    {},
    {"-dx11"},
    {"with space", "say \"hi\"", "100%", "%command%", "%PATH%"},
    {"", "empty around", ""},
    {"C:\\Games\\trailing backslash\\", "\\\"backslash then quote", "two\\\\"},
    {"$HOME", "`id`", "*", "a;b", "'single'", "tab\there"},
    {"Gr\xC3\xBCn \xE6\x97\xA5\xE6\x9C\xAC", "--apply", "--run"},
};

#ifndef _WIN32

TEST_F(HandOver, TheCommandBecomesThisProcessWithExactlyItsArguments) {
    // No exit value is asked for, and the runs below are expected to end with 0. The settings last
    // until the end of the test, so each run of the loop sees them.
    ScopedEnvironment environment{{test::STAND_IN_RECORD_VARIABLE, path_to_utf8(record)},
                                  {test::STAND_IN_EXIT_VARIABLE, std::nullopt}};
    for (const auto& arguments : TRICKY_ARGUMENTS) {
        // The words before --run belong to the wrapper; the comparison below fails if one of them
        // reaches the game.
        std::vector<std::string> line{"--code", "not for the game", "--run", game.string()};
        line.insert(line.end(), arguments.begin(), arguments.end());
        const Ended ended = run_program(wrapper, line);
        ASSERT_TRUE(ended.started);
        EXPECT_EQ(ended.exit_status, 0) << testing::PrintToString(arguments);
        const auto seen = take_record();
        ASSERT_TRUE(seen) << testing::PrintToString(arguments);
        // Compared as a whole list, so an argument that was split, joined or dropped shows up,
        // empty ones included.
        EXPECT_EQ(seen->arguments, arguments);
        // Replaced, not started beside it: Steam keeps following the same process.
        EXPECT_EQ(seen->process_id, ended.process_id);
    }
}

TEST_F(HandOver, TheExitStatusAndAnEndingSignalComeBack) {
    // An exit status has eight bits on POSIX, so 255 is the largest that can come back unchanged.
    for (const int status : {0, 1, 42, 255}) {
        ScopedEnvironment environment{{test::STAND_IN_RECORD_VARIABLE, path_to_utf8(record)},
                                      {test::STAND_IN_EXIT_VARIABLE, std::to_string(status)}};
        const Ended ended = run_program(wrapper, {"--run", game.string()});
        EXPECT_EQ(ended.exit_status, status);
        EXPECT_EQ(ended.signal, 0);
    }
    for (const int signal : {SIGTERM, SIGSEGV}) {
        // The value is the word "signal" and the number, "signal 15" for SIGTERM on Linux. The
        // game then ends itself that way instead of exiting.
        ScopedEnvironment environment{{test::STAND_IN_RECORD_VARIABLE, path_to_utf8(record)},
                                      {test::STAND_IN_EXIT_VARIABLE, "signal " + std::to_string(signal)}};
        const Ended ended = run_program(wrapper, {"--run", game.string()});
        // The signal shows directly on the process started here. A wrapper that stayed as a parent
        // would have to turn it into an exit status.
        EXPECT_EQ(ended.signal, signal);
        EXPECT_EQ(ended.exit_status, -1);
    }
}

TEST_F(HandOver, ANameWithoutASlashIsLookedForOnThePath) {
    const auto folder = dir.make_dir("bin dir");
    // The copy keeps the file's permissions, so it can be run. Its new name exists in this folder
    // alone and cannot be found elsewhere by chance.
    std::filesystem::copy_file(game, folder / "the-game");
    ScopedEnvironment environment{{test::STAND_IN_RECORD_VARIABLE, path_to_utf8(record)},
                                  {test::STAND_IN_EXIT_VARIABLE, "7"},
                                  {"PATH", path_to_utf8(dir / "missing") + ":" + path_to_utf8(folder)}};
    const Ended ended = run_program(wrapper, {"--run", "the-game", "x"});
    // The unusual status shows that the copy really ran, since a failed search would give another
    // one.
    EXPECT_EQ(ended.exit_status, 7);
    const auto seen = take_record();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->arguments, std::vector<std::string>{"x"});
}

TEST_F(HandOver, ACommandThatCannotStartGivesTheShellsStatus) {
    const auto text = dir.write("not a program", "plain text");
    const auto folder = dir.make_dir("a folder");
    struct Case {
        std::vector<std::string> line;
        int expected;
    };
    // A missing path and a name that is nowhere on PATH count as not found. The text file and the
    // folder do exist but cannot be executed, which has a status of its own. With --run alone
    // nothing is tried, and the wrapper itself ends with 2.
    const Case cases[] = {
        {{"--run", path_to_utf8(dir / "missing")}, COMMAND_NOT_FOUND_STATUS},
        {{"--run", "vantrell-no-such-program-on-the-path"}, COMMAND_NOT_FOUND_STATUS},
        {{"--run", path_to_utf8(text)}, COMMAND_NOT_RUNNABLE_STATUS},
        {{"--run", path_to_utf8(folder)}, COMMAND_NOT_RUNNABLE_STATUS},
        {{"--run"}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run_program(wrapper, c.line).exit_status, c.expected) << testing::PrintToString(c.line);
    }
}

#else

// The quoted form of an argument for a command line (the reverse of Windows' splitting),
// written out here so the test does not lean on the code it checks.
std::wstring quoted(const std::wstring& argument) {
    std::wstring out = L"\"";
    // Backslashes are held back until the next character shows what they mean, so they are written
    // a little later than they are read.
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote each backslash is doubled and one more escapes the quote: a\"b has one,
        // so three are written ahead of the quote. Before any other character the run is copied
        // unchanged.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

TEST_F(HandOver, TheRestOfTheCommandLineGoesOnAsWrittenAndTheStatusComesBack) {
    ScopedEnvironment environment{{test::STAND_IN_RECORD_VARIABLE, path_to_utf8(record)},
                                  {test::STAND_IN_EXIT_VARIABLE, std::nullopt}};
    // The stand-in also sits in a folder with spaces, as games do.
    const auto spaced = dir.make_dir("Granblue Fantasy Relink") / "granblue fantasy relink.exe";
    std::filesystem::copy_file(game, spaced);
    for (const auto& program : {game, spaced}) {
        for (const auto& arguments : TRICKY_ARGUMENTS) {
            // Built apart from the wrapper's own part of the line, because exactly this text must
            // arrive as the game's command line.
            std::wstring rest = quoted(program.native());
            for (const auto& argument : arguments) rest += L" " + quoted(wide(argument));
            const std::wstring line = quoted(wrapper.native()) + L" --code \"not for the game\" --run " + rest;
            const Ended ended = run_line(wrapper, line);
            ASSERT_TRUE(ended.started);
            EXPECT_EQ(ended.exit_status, 0);
            const auto seen = take_record();
            ASSERT_TRUE(seen) << testing::PrintToString(arguments);
            EXPECT_EQ(seen->arguments, arguments);
            // Stricter than comparing the words: two lines can split alike and still be written
            // differently, and here the text itself must be unchanged.
            EXPECT_EQ(seen->command_line, path_to_utf8(rest));
        }
    }
    // Text that re-quoting from the split words would have changed: unneeded quotes, doubled
    // quotes, runs of blanks, a trailing blank, percent signs.
    const std::wstring rest = quoted(game.native()) + LR"(  "-dx11"	x""y "a b"  %PATH% 100% )";
    // Taken as text after --run, so the blanks after the program and at the end of the line are
    // part of what must arrive.
    const Ended ended = run_line(wrapper, quoted(wrapper.native()) + L" --run " + rest);
    EXPECT_EQ(ended.exit_status, 0);
    const auto seen = take_record();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->command_line, path_to_utf8(rest));
    // The words show that the odd text still splits as intended: x""y gives xy, and %PATH% stays
    // as it is because no shell takes part.
    EXPECT_EQ(seen->arguments, (std::vector<std::string>{"-dx11", "xy", "a b", "%PATH%", "100%"}));

    // Windows keeps 32 bits of status, so 300 must come back whole; cut down to eight bits it
    // would be 44.
    for (const int status : {1, 42, 300}) {
        ScopedEnvironment exit{{test::STAND_IN_EXIT_VARIABLE, std::to_string(status)}};
        EXPECT_EQ(run_line(wrapper, quoted(wrapper.native()) + L" --run " + quoted(game.native())).exit_status, status);
    }
}

TEST_F(HandOver, ACommandThatCannotStartGivesTheShellsStatus) {
    const auto text = dir.write("not a program.exe", "plain text");
    const std::wstring me = quoted(wrapper.native());
    // Both names are quoted as the folder's path may hold blanks, and the second file does hold
    // one. A missing file and one that is no program must give different statuses.
    EXPECT_EQ(run_line(wrapper, me + L" --run " + quoted((dir / "missing.exe").native())).exit_status,
              COMMAND_NOT_FOUND_STATUS);
    EXPECT_EQ(run_line(wrapper, me + L" --run " + quoted(text.native())).exit_status, COMMAND_NOT_RUNNABLE_STATUS);
    EXPECT_EQ(run_line(wrapper, me + L" --run").exit_status, 2);
    // Blanks after --run are not a command, so this ends just like the line without them.
    EXPECT_EQ(run_line(wrapper, me + L" --run   ").exit_status, 2);
}

#endif

TEST_F(HandOver, TheStandInGameRecordsTheTablesItFinds) {
    const auto tables = dir.make_dir("tables");
    dir.write("tables/gem.tbl", std::string_view());
    // The length is given because the text holds zero bytes; read as a C string it would end after
    // the first byte. Eight bytes and the eight letters make 16.
    dir.write("tables/gacha_lot.tbl", std::string_view("\x02\0\0\0\0\0\0\0abcdefgh", 16));
    ScopedEnvironment environment{{test::STAND_IN_RECORD_VARIABLE, path_to_utf8(record)},
                                  {test::STAND_IN_TABLES_VARIABLE, path_to_utf8(tables)},
                                  {test::STAND_IN_EXIT_VARIABLE, std::nullopt}};
    // Starts the game directly, without the wrapper, to check the recorder that other tests can
    // rely on.
    ASSERT_FALSE(start_process(game, {"only"}));
    // The start gives back only an error code and nothing to wait on, so the appearance of the
    // record is the sign that the game has run. After the time limit the loop gives up, and the
    // missing record fails the test below.
    for (auto deadline = std::chrono::steady_clock::now() + RUN_TIMEOUT;
         !entry_exists(record) && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto seen = take_record();
    ASSERT_TRUE(seen);
    ASSERT_TRUE(seen->tables);
    for (std::size_t i = 0; i < TABLE_COUNT; ++i) {
        // The recorded tables stand in the order of the ids, so the index is the id.
        const auto id = static_cast<TableId>(i);
        const test::StandInTable& table = (*seen->tables)[i];
        if (id == TableId::Gem) {
            // XXH3-64 of no bytes.
            EXPECT_EQ(table, (test::StandInTable{"2d06800538d394c2", 0}));
        } else if (id == TableId::GachaLot) {
            EXPECT_EQ(table.size, 16u);
            // A 64-bit hash written in hexadecimal has 16 digits, whatever the size of the table.
            EXPECT_EQ(table.hash.size(), 16u);
            // Differs from the hash of no bytes, which shows that the content was read and not
            // just the size.
            EXPECT_NE(table.hash, "2d06800538d394c2");
        } else {
            // Tables without a file keep a default entry, so the two files written above must not
            // show up under another id.
            EXPECT_EQ(table, test::StandInTable{}) << table_file_name(id);
        }
    }
}

}  // namespace
}  // namespace vantrell::platform
