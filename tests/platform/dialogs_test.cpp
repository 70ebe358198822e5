// The file dialog's helper programs on Linux, replaced by a stand-in that records its arguments.
#ifndef _WIN32

#include "platform/dialogs.h"
#include "fixtures/recorded_args.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantrell::platform {
namespace {

// Points PATH at one folder for as long as it lives.
class PathOnly {
public:
    explicit PathOnly(const std::filesystem::path& folder) : saved_(environment_variable("PATH")) {
        set_environment_variable("PATH", path_to_utf8(folder));
    }
    ~PathOnly() { set_environment_variable("PATH", saved_); }
    PathOnly(const PathOnly&) = delete;
    PathOnly& operator=(const PathOnly&) = delete;

private:
    std::optional<std::string> saved_;
};

struct HelperCase {
    const char* name;
    const char* installed;  // the one helper program on PATH
    std::uintptr_t owner;
    std::vector<std::string> arguments;
    std::string folder{};  // where the dialog is asked to open
};

void PrintTo(const HelperCase& c, std::ostream* os) { *os << c.name; }

class FileDialogHelperTest : public ::testing::TestWithParam<HelperCase> {};

TEST_P(FileDialogHelperTest, StartedWithTheFilterAndAttachedToTheOwner) {
    const HelperCase& c = GetParam();
    test::TempDir dir;
    const auto helper = test::install_record_args(dir.path(), c.installed);
    FileDialogResult result;
    {
        PathOnly path(dir.path());
        result = open_file_dialog(OwnerWindow{c.owner}, c.folder);
    }
    // The stand-in prints no file name: as if the player had cancelled.
    EXPECT_EQ(result.outcome, FileDialogResult::Outcome::Cancelled);
    const auto arguments = test::wait_for_recorded_args(helper, std::chrono::seconds(10));
    ASSERT_TRUE(arguments.has_value());
    EXPECT_EQ(*arguments, c.arguments);
}

// 0x2A00007 is 44040199: the helpers take the X11 window id in decimal.
INSTANTIATE_TEST_SUITE_P(
    Helpers, FileDialogHelperTest,
    ::testing::Values(
        HelperCase{"zenity_owned",
                   "zenity",
                   0x2A00007,
                   {"--file-selection", "--file-filter=exe | *.exe", "--modal", "--attach=44040199"}},
        HelperCase{"zenity_without_owner", "zenity", 0, {"--file-selection", "--file-filter=exe | *.exe"}},
        HelperCase{
            "kdialog_owned", "kdialog", 0x2A00007, {"--attach", "44040199", "--getopenfilename", "", "exe (*.exe)"}},
        // In the game's folder: zenity wants it with its closing slash to open in it.
        HelperCase{"zenity_in_folder",
                   "zenity",
                   0,
                   {"--file-selection", "--file-filter=exe | *.exe", "--filename=/games/GBFR/"},
                   "/games/GBFR"},
        HelperCase{
            "kdialog_in_folder", "kdialog", 0, {"--getopenfilename", "/games/GBFR", "exe (*.exe)"}, "/games/GBFR"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileDialog, UnavailableWithoutEitherHelper) {
    test::TempDir dir;
    PathOnly path(dir.path());
    EXPECT_EQ(open_file_dialog(OwnerWindow{7}).outcome, FileDialogResult::Outcome::Unavailable);
}

}  // namespace
}  // namespace vantrell::platform

#endif
