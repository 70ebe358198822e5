// The Windows program under Wine (or Proton) and the native Linux one unpacked into one mod folder
// take one lock: while either holds the folder's lock file, the other waits. Runs in the Windows
// build under Wine, against the lock holder built for Linux from the same platform code.

#ifdef _WIN32

#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace vantrell::platform {
namespace {

using namespace std::chrono_literals;

// Wine's own mapping between its drives and the Unix file system; none outside Wine.
std::optional<std::string> unix_name(const std::filesystem::path& path) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto convert = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    char* name = convert ? convert(path.c_str()) : nullptr;
    if (name == nullptr) return std::nullopt;
    std::string text(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return text;
}

std::optional<std::filesystem::path> windows_name(const std::string& unix_path) {
    using DosName = WCHAR*(CDECL*)(LPCSTR);
    const auto convert = reinterpret_cast<DosName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
    WCHAR* name = convert ? convert(unix_path.c_str()) : nullptr;
    if (name == nullptr) return std::nullopt;
    std::filesystem::path path(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return path;
}

// What the native holder said, once it said it (it waits for the lock first).
std::optional<std::string> said(const std::filesystem::path& file, std::chrono::milliseconds wait = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (const FileBytes read = read_file(file, 64); read.ok()) return read.bytes;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

TEST(FileLockWithWine, AWindowsRunAndANativeRunWaitForEachOther) {
#ifndef VANTRELL_NATIVE_HOLD_LOCK
    GTEST_SKIP() << "no lock holder built for Linux";
#else
    const auto holder = windows_name(VANTRELL_NATIVE_HOLD_LOCK);
    if (!holder) GTEST_SKIP() << "not under Wine";
    test::TempDir dir;
    const auto lock_file = dir / "vantrell.lock";
    const auto native = [&](const char* wait_ms, const char* name) {
        const auto said_file = dir / (std::string(name) + ".said");
        const auto release = dir / (std::string(name) + ".release");
        const std::vector<std::string> arguments{*unix_name(lock_file), wait_ms,
                                                 *unix_name(dir.path()) + "/" + name + ".said",
                                                 *unix_name(dir.path()) + "/" + name + ".release"};
        EXPECT_FALSE(start_process(*holder, arguments));
        return std::pair(said_file, release);
    };

    // The native run holds it: this one finds it taken, and gets it once that one lets go.
    const auto [first_said, first_release] = native("0", "first");
    ASSERT_EQ(said(first_said), "locked");
    EXPECT_EQ(FileLock::acquire(lock_file, 300ms).outcome(), FileLock::Outcome::Busy);
    ASSERT_FALSE(write_file(first_release, "go"));
    std::optional<FileLock> held = FileLock::acquire(lock_file, 60s);
    ASSERT_TRUE(held->locked());

    // This one holds it: a native run finds it taken, and one that waits gets it once this one
    // lets go, not before.
    const auto [second_said, second_release] = native("300", "second");
    EXPECT_EQ(said(second_said), "busy");
    const auto [third_said, third_release] = native("60000", "third");
    EXPECT_EQ(said(third_said, 1500ms), std::nullopt);
    held.reset();
    EXPECT_EQ(said(third_said), "locked");
    ASSERT_FALSE(write_file(third_release, "go"));
    // And it is free again once the native run ended.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!FileLock::acquire(lock_file, 100ms).locked() && std::chrono::steady_clock::now() < deadline) {}
    EXPECT_LT(std::chrono::steady_clock::now(), deadline);
#endif
}

}  // namespace
}  // namespace vantrell::platform

#endif
