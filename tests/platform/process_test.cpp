/*
 * Checks how child programs are started: the quoting of a Windows command line, the arguments that
 * really arrive, and the errors when a start fails. The quoting is compared as text and so runs on
 * each system, while the start tests launch a helper that records what it was given. A start
 * reports through an error code, where false means success. The texts made from such codes are
 * checked for a form that fits into a longer message.
 */
#include "fixtures/recorded_args.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace vantrell::platform {
namespace {

using test::TempDir;

TEST(WindowsCommandLine, QuotesOnlyWhereTheStandardParserNeedsIt) {
    struct Case {
        std::vector<std::wstring> arguments;
        std::wstring expected;
    };
    const std::wstring exe = LR"(C:\Reloaded II\Reloaded-II.exe)";
    // The program's path stands in quotes in each case, while an argument gets them only when it
    // is empty or holds a blank, a line break or a quote. With a\"b the backslash before the quote
    // is doubled and one more escapes the quote, giving three. A trailing backslash is doubled
    // only if a closing quote follows it.
    const Case cases[] = {
        {{}, LR"("C:\Reloaded II\Reloaded-II.exe")"},
        {{L"--launch", LR"(C:\Games\gbfr.exe)"}, LR"("C:\Reloaded II\Reloaded-II.exe" --launch C:\Games\gbfr.exe)"},
        {{LR"(C:\Program Files\Granblue\gbfr.exe)"},
         LR"("C:\Reloaded II\Reloaded-II.exe" "C:\Program Files\Granblue\gbfr.exe")"},
        {{L""}, LR"("C:\Reloaded II\Reloaded-II.exe" "")"},
        {{L"a", L"", L"b"}, LR"("C:\Reloaded II\Reloaded-II.exe" a "" b)"},
        {{LR"(say "hi")"}, LR"("C:\Reloaded II\Reloaded-II.exe" "say \"hi\"")"},
        {{LR"(a"b)"}, LR"("C:\Reloaded II\Reloaded-II.exe" "a\"b")"},
        // Backslashes are literal unless a quote follows; then they are doubled.
        {{LR"(C:\Games\)"}, LR"("C:\Reloaded II\Reloaded-II.exe" C:\Games\)"},
        {{LR"(C:\My Games\)"}, LR"("C:\Reloaded II\Reloaded-II.exe" "C:\My Games\\")"},
        {{LR"(C:\My Games\\)"}, LR"("C:\Reloaded II\Reloaded-II.exe" "C:\My Games\\\\")"},
        {{LR"(a\"b)"}, LR"("C:\Reloaded II\Reloaded-II.exe" "a\\\"b")"},
        {{LR"(a\\"b c)"}, LR"("C:\Reloaded II\Reloaded-II.exe" "a\\\\\"b c")"},
        {{LR"(\\server\share\x y)"}, LR"("C:\Reloaded II\Reloaded-II.exe" "\\server\share\x y")"},
        {{L"tab\there", L"line\nbreak"}, L"\"C:\\Reloaded II\\Reloaded-II.exe\" \"tab\there\" \"line\nbreak\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windows_command_line(exe, c.arguments), c.expected);
    }
}

// Argument lists whose every element must arrive unchanged and as exactly one argument.
const std::vector<std::vector<std::string>> ARGUMENT_LISTS = {
    {},
    {"--launch", "C:\\Games\\Granblue Fantasy Relink\\granblue_fantasy_relink.exe"},
    {"--launch", "C:\\Games\\trailing backslash\\"},
    {"--launch", "C:\\Games\\two trailing\\\\"},
    {"--launch", "C:\\Games\\no_space\\"},
    {"--launch", "with \"quotes\" inside"},
    {"--launch", "\\\"backslash then quote"},
    {"", "empty before", ""},
    {"--launch", "D:\\Spiele\\Gr\xC3\xBCn \xE6\x97\xA5\xE6\x9C\xAC\\game.exe"},
};

TEST(StartProcess, TheChildReceivesExactlyTheArguments) {
    TempDir dir;
    for (std::size_t i = 0; i < ARGUMENT_LISTS.size(); ++i) {
        // The program itself sits in a folder with spaces and non-ASCII letters.
        const auto folder = dir / ("run " + std::to_string(i) + " R\xC3\xA9loaded");
        const auto program = test::install_record_args(folder, "Reloaded-II");
        ASSERT_FALSE(start_process(program, ARGUMENT_LISTS[i])) << i;
        // The start does not hand back the child's output, so the test waits for the record kept
        // for this program's path.
        EXPECT_EQ(test::wait_for_recorded_args(program), ARGUMENT_LISTS[i]) << i;
    }
}

TEST(StartProcess, FailsWithTheOperatingSystemsErrorWhenNothingCanBeStarted) {
    TempDir dir;
    dir.make_dir("a folder");
    // The .exe ending must not be enough: the content is no executable, so the system itself has
    // to refuse it.
    const auto not_a_program = dir.write("not a program.exe", "plain text, not an executable");
    for (const auto& path : {dir / "missing.exe", dir / "a folder", not_a_program}) {
        const auto error = start_process(path, {"--launch", "x"});
        // Missing file, folder and plain text must all be reported by the start itself, not by a
        // child that dies later.
        EXPECT_TRUE(error) << path_to_utf8(path);
        EXPECT_FALSE(error_text(error).empty());
    }
}

TEST(ErrorText, IsOneLineWithoutAClosingFullStop) {
    TempDir dir;
    // Three sources: a failed write, a failed start and a code from the standard library's generic
    // category, so the form must hold for more than the system's own messages.
    const std::error_code errors[] = {
        write_file(dir / "missing/file.txt", std::string_view("x")),
        start_process(dir / "missing.exe", {}),
        std::make_error_code(std::errc::permission_denied),
    };
    for (const auto& error : errors) {
        ASSERT_TRUE(error);
        const std::string text = error_text(error);
        ASSERT_FALSE(text.empty());
        // Windows ends its system messages with a full stop and a line break, which would split a
        // sentence the text is put into.
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
        EXPECT_NE(text.back(), '.') << text;
        // A blank can be left over once the line break and full stop are cut off.
        EXPECT_NE(text.back(), ' ') << text;
    }
#ifndef _WIN32
    EXPECT_EQ(error_text(std::error_code(ENOENT, std::system_category())), "No such file or directory");
#endif
}

}  // namespace
}  // namespace vantrell::platform
