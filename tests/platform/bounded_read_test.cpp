// Reads of files the player (or anyone) can put in the program's way: only regular files are
// read, never more than the caller's limit, and nothing blocks.

#include "fixtures/temp_dir.h"
#include "platform/platform.h"
#include "platform/read_only_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrell::platform {
namespace {

using test::TempDir;

struct Entry {
    std::string name;
    std::filesystem::path path;
    ReadOutcome expected;
};

// Every kind of entry a file name can lead to, with the outcome a read with a limit of 1,000
// bytes must give.
std::vector<Entry> entries(const TempDir& dir) {
    std::vector<Entry> list{
        {"missing file", dir / "missing.json", ReadOutcome::Missing},
        {"missing folder on the way", dir / "gone/settings.json", ReadOutcome::Missing},
        {"folder", dir.make_dir("folder.json"), ReadOutcome::Unreadable},
        {"file one byte over", dir.write("over.json", std::string(1001, 'x')), ReadOutcome::TooLarge},
    };
    // A sparse file claiming a gigabyte: refused from its size, nothing is read.
    const auto sparse = dir.write("sparse.bin", "");
    std::filesystem::resize_file(sparse, std::uint64_t{1} << 30);
    list.push_back({"sparse gigabyte", sparse, ReadOutcome::TooLarge});
#ifdef _WIN32
    list.push_back({"NUL device", path_from_utf8("NUL"), ReadOutcome::Unreadable});
#else
    const auto fifo = dir / "fifo.json";
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    list.push_back({"named pipe without a writer", fifo, ReadOutcome::Unreadable});
    const auto zero = dir / "zero.json";
    std::filesystem::create_symlink("/dev/zero", zero);
    list.push_back({"link to /dev/zero", zero, ReadOutcome::Unreadable});
    list.push_back({"/dev/null", "/dev/null", ReadOutcome::Unreadable});
    const auto folder_link = dir / "folder-link.json";
    std::filesystem::create_directory_symlink(dir / "folder.json", folder_link);
    list.push_back({"link to a folder", folder_link, ReadOutcome::Unreadable});
    const auto dangling = dir / "dangling.json";
    std::filesystem::create_symlink(dir / "nowhere", dangling);
    list.push_back({"dangling link", dangling, ReadOutcome::Missing});
    // Reports a size of 0 but holds more: the limit is kept while reading, not only from the size.
    list.push_back({"file larger than its stated size", "/proc/self/maps", ReadOutcome::TooLarge});
    if (::geteuid() != 0) {  // root reads anything
        const auto locked = dir.write("locked.json", "{}");
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        list.push_back({"no permission", locked, ReadOutcome::Unreadable});
    }
#endif
    return list;
}

// Runs `work` on its own thread and says whether it ended within a few seconds. A pipe left
// blocking would otherwise hang the whole test program; opening it for writing releases it.
bool ends_quickly(const std::function<void()>& work, const std::filesystem::path& unblock) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
#ifndef _WIN32
    const int fd = ::open(unblock.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
#else
    (void)unblock;
#endif
    return false;
}

TEST(BoundedRead, OnlyRegularFilesWithinTheLimitAreReadAndNothingBlocks) {
    TempDir dir;
    for (const Entry& entry : entries(dir)) {
        FileBytes result;
        ASSERT_TRUE(ends_quickly([&] { result = read_file(entry.path, 1000); }, entry.path)) << entry.name;
        EXPECT_EQ(result.outcome, entry.expected) << entry.name;
        EXPECT_EQ(result.bytes, "") << entry.name;
    }
}

TEST(BoundedRead, AFileUpToTheLimitIsReadWhole) {
    TempDir dir;
    const std::string at_limit(1000, 'a');
    struct Case {
        std::string content;
        std::uint64_t limit;
    };
    const Case cases[] = {
        {"", 0},
        {"", 1000},
        {at_limit, 1000},
        {std::string("{}\0garbage", 10), 10},
        {std::string(3 * 65536 + 5, 'b'), 3 * 65536 + 5},  // several read chunks, the last one short
    };
    for (const Case& c : cases) {
        const auto path = dir.write("file.json", c.content);
        const FileBytes result = read_file(path, c.limit);
        EXPECT_EQ(result.outcome, ReadOutcome::Read) << c.content.size();
        EXPECT_EQ(result.bytes, c.content);
    }
}

TEST(BoundedRead, ReadOnlyFileOpensOnlyRegularFiles) {
    TempDir dir;
    for (const Entry& entry : entries(dir)) {
        if (entry.expected == ReadOutcome::TooLarge) continue;  // no limit here: these are files
        bool opened = true;
        ASSERT_TRUE(ends_quickly([&] { opened = ReadOnlyFile::open(entry.path).has_value(); }, entry.path))
            << entry.name;
        EXPECT_FALSE(opened) << entry.name;
    }
    // A file, however large it claims to be, opens; only what is asked for is read.
    auto sparse = ReadOnlyFile::open(dir / "sparse.bin");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->size(), std::uint64_t{1} << 30);
}

}  // namespace
}  // namespace vantrell::platform
