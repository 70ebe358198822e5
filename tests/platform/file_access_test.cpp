/*
 * Exercises the platform layer's path conversion, directory listing, whole-file reads and writes,
 * atomic replacement, ranged reads and environment variables against the real system. Tests that
 * create files do so in a TempDir of their own, and written content is read back through the
 * fixture's file_content instead of read_file. Results have two opposite senses: write_file and
 * replace_file give an error code, so EXPECT_FALSE means success, while list_directory,
 * ReadOnlyFile::open, read_at and set_environment_variable are true on success.
 */
#include "fixtures/temp_dir.h"
#include "platform/platform.h"
#include "platform/read_only_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace vantrell::platform {
namespace {

using test::TempDir;

// Names a Windows build would mangle if it went through the ANSI code page.
constexpr std::string_view NON_ASCII_NAMES[] = {
    "Gr\xC3\xBCne Bl\xC3\xA4tter",                                        // Grüne Blätter
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",                               // 日本語
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x8E\xB2",  // Привет 🎲
};

// The round trip in the loop could pass with two conversions that are wrong in matching ways, so
// the names are also compared as the file system lists them.
TEST(Utf8Paths, NonAsciiNamesReachTheFileSystemAndComeBackUnchanged) {
    TempDir dir;
    for (const auto name : NON_ASCII_NAMES) {
        const auto path = dir.path() / path_from_utf8(name);
        ASSERT_FALSE(write_file(path, std::string_view("x"))) << name;
        EXPECT_EQ(path_to_utf8(path.filename()), name);
    }
    // Listed back from the file system, the names are the same text.
    auto listed = list_directory(dir.path());
    ASSERT_TRUE(listed);
    std::vector<std::string> names;
    for (const auto& entry : *listed) names.push_back(path_to_utf8(entry.filename()));
    // Listing order is unspecified, so both sides are sorted. By bytes the Cyrillic name (0xD0)
    // comes before the Japanese one (0xE6), unlike in the array.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected(std::begin(NON_ASCII_NAMES), std::end(NON_ASCII_NAMES));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST(Utf8Paths, SeparatorsAndEmptyText) {
    EXPECT_TRUE(path_from_utf8("").empty());
    EXPECT_EQ(path_to_utf8(path_from_utf8("a/b/c.json").filename()), "c.json");
    EXPECT_EQ(path_to_utf8(path_from_utf8("a/b/c.json").parent_path().filename()), "b");
}

TEST(ExecutablePath, NamesThisTestProgram) {
    const auto self = executable_path();
    ASSERT_TRUE(self);
    EXPECT_TRUE(self->is_absolute());
    EXPECT_TRUE(entry_exists(*self));
    // stem() drops the extension, so one expectation covers test_platform and test_platform.exe.
    // Renaming the test binary breaks it.
    EXPECT_EQ(path_to_utf8(self->stem()), "test_platform");
}

TEST(EntryExists, AnyKindOfEntryCountsAndNothingElse) {
    TempDir dir;
    dir.write("file.txt", "");
    dir.make_dir("folder");
    dir.write(NON_ASCII_NAMES[1], "");
    EXPECT_TRUE(entry_exists(dir / "file.txt"));
    EXPECT_TRUE(entry_exists(dir / "folder"));
    EXPECT_TRUE(entry_exists(dir / NON_ASCII_NAMES[1]));
    EXPECT_FALSE(entry_exists(dir / "missing.txt"));
    EXPECT_FALSE(entry_exists(dir / "missing/file.txt"));
    // Here the parent exists but is a regular file, which POSIX reports with a different error
    // (ENOTDIR) from a missing name. Both must count as absent.
    EXPECT_FALSE(entry_exists(dir / "file.txt/below"));
    EXPECT_FALSE(entry_exists(std::filesystem::path()));
}

TEST(ListDirectory, GivesFullPathsOfEveryEntryOrNothingForAFolderThatCannotBeListed) {
    TempDir dir;
    dir.write("a.json", "{}");
    dir.make_dir("sub");
    dir.write("sub/inner.txt", "not listed");
    auto listed = list_directory(dir.path());
    ASSERT_TRUE(listed);
    // Sorted because the system may list in any order. The result also shows that listing does not
    // descend: sub appears, sub/inner.txt does not.
    std::sort(listed->begin(), listed->end());
    EXPECT_EQ(*listed, (std::vector{dir / "a.json", dir / "sub"}));

    // An empty folder gives a list with no entries, which callers can tell from the missing value
    // of a failed listing.
    EXPECT_EQ(list_directory(dir.make_dir("empty")), std::vector<std::filesystem::path>{});
    EXPECT_FALSE(list_directory(dir / "missing"));
    EXPECT_FALSE(list_directory(dir / "a.json"));
}

TEST(ReadWriteFile, WholeFilesAreWrittenAndReadByteForByte) {
    TempDir dir;
    const auto path = dir / "data.bin";
    // The length is given because the text starts with a zero byte and would otherwise end there.
    // CR LF and 0x1A are bytes that Windows text mode would alter, so the file must be handled as
    // binary.
    const std::string binary("\0\x01\xFF\r\n\x1A end", 10);
    ASSERT_FALSE(write_file(path, binary));
    EXPECT_EQ(test::file_content(path), binary);

    // A shorter write replaces the whole file, nothing of the old content stays.
    ASSERT_FALSE(write_file(path, std::string_view("ab")));
    EXPECT_EQ(test::file_content(path), "ab");

    const std::array<std::uint8_t, 3> bytes{1, 2, 3};
    ASSERT_FALSE(write_file(path, bytes));
    EXPECT_EQ(test::file_content(path), std::string("\x01\x02\x03"));

    ASSERT_FALSE(write_file(path, std::string_view()));
    EXPECT_EQ(test::file_content(path), "");

    // 196,625 bytes: three blocks of 65,536 and a remainder of 17, so a lost last piece would
    // show.
    std::string large(3 * 65536 + 17, 'v');
    ASSERT_FALSE(write_file(path, large));
    EXPECT_EQ(test::file_content(path), large);
}

TEST(ReadWriteFile, FailuresGiveNoValueOrTheOperatingSystemsError) {
    TempDir dir;
    dir.make_dir("folder");
    EXPECT_EQ(read_file(dir / "missing.txt", 100).outcome, ReadOutcome::Missing);
    EXPECT_EQ(read_file(dir / "folder", 100).outcome, ReadOutcome::Unreadable);

    const auto error = write_file(dir / "missing/file.txt", std::string_view("x"));
    ASSERT_TRUE(error);
    // The category matters as much as the value, since the numbers below are the operating
    // system's own codes.
    EXPECT_EQ(error.category(), std::system_category());
#ifdef _WIN32
    EXPECT_EQ(error.value(), 3);  // ERROR_PATH_NOT_FOUND
#else
    EXPECT_EQ(error.value(), ENOENT);
#endif
    // Only the presence of an error is checked here, not its code.
    EXPECT_TRUE(write_file(dir / "folder", std::string_view("x")));
}

TEST(ReplaceFileAtomically, CreatesOrReplacesAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto path = dir / "picker_settings.json";
    ASSERT_FALSE(replace_file(path, "first version, rather long"));
    EXPECT_EQ(test::file_content(path), "first version, rather long");
    ASSERT_FALSE(replace_file(path, "second"));
    EXPECT_EQ(test::file_content(path), "second");
    EXPECT_EQ(list_directory(dir.path())->size(), 1u);
}

TEST(ReplaceFileAtomically, AFailedReplaceReportsTheErrorAndCleansUp) {
    TempDir dir;
    // A folder under the name cannot be replaced by a file.
    const auto target = dir.make_dir("settings.json");
    // The file inside makes the folder non-empty, and shows afterwards that the failed replace did
    // not clear it.
    dir.write("settings.json/keep.txt", "kept");
    EXPECT_TRUE(replace_file(target, "new"));
    EXPECT_EQ(test::file_content(dir / "settings.json/keep.txt"), "kept");
    // The count covers the top level only: settings.json itself, so a temporary left beside it
    // would make it 2.
    EXPECT_EQ(list_directory(dir.path())->size(), 1u);

    EXPECT_TRUE(replace_file(dir / "missing/settings.json", "new"));
    EXPECT_FALSE(entry_exists(dir / "missing"));
}

TEST(ReadOnlyFile, ReadsRangesAndRefusesReadsPastTheEnd) {
    TempDir dir;
    const auto path = dir.write("archive.bin", "0123456789");
    auto file = ReadOnlyFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10u);

    std::array<std::uint8_t, 4> out{};
    ASSERT_TRUE(file->read_at(3, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "3456");
    // Four bytes from offset 6 end exactly at the size, 10. From offset 7 they would need byte 10,
    // and the read is refused whole instead of returning the three bytes that exist.
    ASSERT_TRUE(file->read_at(6, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "6789");
    EXPECT_FALSE(file->read_at(7, out));
    EXPECT_FALSE(file->read_at(100, out));
    // An empty read at the offset equal to the size is still within range.
    EXPECT_TRUE(file->read_at(10, std::span<std::uint8_t>()));

    // Moving keeps the file usable.
    ReadOnlyFile moved = std::move(*file);
    ASSERT_TRUE(moved.read_at(0, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "0123");
}

TEST(ReadOnlyFile, DoesNotLockTheFileAgainstOtherWriters) {
    TempDir dir;
    const auto path = dir.write("archive.bin", "0123456789");
    auto file = ReadOnlyFile::open(path);
    ASSERT_TRUE(file);
    // write_file changes the existing file in place, so the handle opened earlier sees the new
    // bytes below. A replacement by rename would leave that handle on the old content on Linux.
    EXPECT_FALSE(write_file(path, std::string_view("abcdefghij")));
    std::array<std::uint8_t, 2> out{};
    ASSERT_TRUE(file->read_at(0, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "ab");
}

TEST(ReadOnlyFile, MissingFilesAndFoldersDoNotOpen) {
    TempDir dir;
    dir.make_dir("folder");
    EXPECT_FALSE(ReadOnlyFile::open(dir / "missing.bin"));
    // POSIX lets a folder be opened for reading, so a successful open call alone does not prove
    // that the path is a file.
    EXPECT_FALSE(ReadOnlyFile::open(dir / "folder"));
}

TEST(EnvironmentVariable, ReadsUnicodeValuesAndTellsUnsetFromEmpty) {
    const char* name = "VANTRELL_TEST_VARIABLE";
    const std::string value = "C:\\Users\\J\xC3\xBCrgen\\AppData\\Roaming \xE6\x97\xA5";
    ASSERT_TRUE(set_environment_variable(name, value));
    EXPECT_EQ(environment_variable(name), value);
    // Set but empty must read as an empty string, while std::nullopt, used next, removes the
    // variable and must read back as no value.
    ASSERT_TRUE(set_environment_variable(name, std::string()));
    EXPECT_EQ(environment_variable(name), "");
    ASSERT_TRUE(set_environment_variable(name, std::nullopt));
    EXPECT_EQ(environment_variable(name), std::nullopt);
#ifndef _WIN32
    // 0xFC cannot occur in UTF-8, so the variable is set and yet reads as no value.
    ASSERT_TRUE(set_environment_variable(name, std::string("Gr\xFCn")));
    EXPECT_EQ(environment_variable(name), std::nullopt);
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    set_environment_variable(name, std::nullopt);
#endif
}

}  // namespace
}  // namespace vantrell::platform
