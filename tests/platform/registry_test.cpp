/*
 * Checks reading text values from the current user's registry and the limit on listing a folder.
 * On Windows a fixture writes values of known types under a test key before each test and deletes
 * the key afterwards; elsewhere the lookup must simply find nothing. An empty text and a missing
 * value are kept apart as "" and std::nullopt. The folder test likewise keeps an empty list apart
 * from a folder that is not there.
 */
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vantrell {
namespace {

#ifdef _WIN32

// A key of our own under the current user, removed again at the end.
class RegistryKey : public ::testing::Test {
protected:
    // The tests spell the same key again as narrow text, so a change here must be made there too.
    static constexpr const wchar_t* KEY = L"Software\\VantrellTest";

    void SetUp() override {
        const std::wstring path = L"C:\\Program Files (x86)\\St\u00e9am \u30b9\u30c1\u30fc\u30e0";
        // The size is in bytes and includes the closing zero, hence one character more than the
        // path's length. The call creates the key if it is not there yet.
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, KEY, L"SteamPath", REG_SZ, path.c_str(),
                                    static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        const DWORD number = 7;
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, KEY, L"Number", REG_DWORD, &number, sizeof number),
                  ERROR_SUCCESS);
        // Holds just the closing zero, so the value exists and its text is empty.
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, KEY, L"Empty", REG_SZ, L"", sizeof(wchar_t)), ERROR_SUCCESS);
    }
    // Also runs when an assertion in SetUp fails, so a half-written key does not stay behind.
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, KEY); }
};

TEST_F(RegistryKey, TextValuesComeBackAsUtf8) {
    EXPECT_EQ(platform::user_registry_text("Software\\VantrellTest", "SteamPath"),
              "C:\\Program Files (x86)\\St\xC3\xA9"
              "am \xE3\x82\xB9\xE3\x83\x81\xE3\x83\xBC\xE3\x83\xA0");
    EXPECT_EQ(platform::user_registry_text("Software\\VantrellTest", "Empty"), "");
    // A number is not turned into the text "7": a value of another type counts as no text.
    EXPECT_EQ(platform::user_registry_text("Software\\VantrellTest", "Number"), std::nullopt);
    EXPECT_EQ(platform::user_registry_text("Software\\VantrellTest", "Missing"), std::nullopt);
    EXPECT_EQ(platform::user_registry_text("Software\\VantrellTestMissing", "SteamPath"), std::nullopt);
}

#else

TEST(Registry, NoneOutsideWindows) {
    EXPECT_EQ(platform::user_registry_text("Software\\Valve\\Steam", "SteamPath"), std::nullopt);
}

#endif

TEST(ListDirectory, StopsAtTheLimit) {
    test::TempDir dir;
    for (int i = 0; i < 5; ++i) dir.make_dir(std::to_string(i));
    // Which three of the five come back is left open, as folders are listed in no fixed order.
    EXPECT_EQ(platform::list_directory(dir.path(), 3)->size(), 3u);
    EXPECT_EQ(platform::list_directory(dir.path(), 10)->size(), 5u);
    // A limit of zero gives an empty list, not std::nullopt, which is kept for a folder that
    // cannot be read.
    EXPECT_EQ(platform::list_directory(dir.path(), 0)->size(), 0u);
    EXPECT_EQ(platform::list_directory(dir / "missing", 3), std::nullopt);
}

}  // namespace
}  // namespace vantrell
