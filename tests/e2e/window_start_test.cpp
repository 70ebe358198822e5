// The real executable started without a desktop to show its window on.
#ifndef _WIN32

#include "child_process.h"
#include "fixtures/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantrell {
namespace {

TEST(WindowStart, WithoutADisplayItSaysWhyAndEndsWithAFailure) {
    test::TempDir dir;
    const std::filesystem::path exe = dir.path() / "Vantrell";
    // The program keeps its log and settings in its own folder, so it runs from a copy in the temp
    // folder.
    std::filesystem::copy_file(VANTRELL_EXE_PATH, exe);
    // Both variables are blanked because either one could lead to a real desktop, where the window
    // might open instead of failing.
    const test::ChildRun run = test::run_child(exe, {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, 60);
    ASSERT_TRUE(run.started);
    EXPECT_NE(run.exit_code, 0);
    // The match stops at "(X11: " so that the reason after it may differ between systems.
    EXPECT_NE(run.output.find("Vantrell could not open a window: no desktop to show it on was found (X11: "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("run \"Vantrell --apply\" to apply the saved picks without a window "
                              "(\"Vantrell --remove\" takes its tables out)."),
              std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace vantrell

#endif
