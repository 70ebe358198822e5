#include "app/apply.h"
#include "app/start_up.h"
#include "app/words.h"

#include <gtest/gtest.h>

#include <new>

namespace vantrell {
namespace {

#ifndef _WIN32  // a windowed run reports it in a message box there
TEST(RunProgram, RunningOutOfMemoryEndsWithASentenceAndExitStatusOne) {
    testing::internal::CaptureStderr();
    const int status = run_program({"Vantrell"}, []() -> int { throw std::bad_alloc(); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(OUT_OF_MEMORY_STATUS) + "\n");
    EXPECT_EQ(status, 1);
}
#endif

TEST(RunProgram, WithoutApplyTheWindowRuns) {
    EXPECT_EQ(run_program({"Vantrell", "--verbose"}, [] { return 7; }), 7);
}

}  // namespace
}  // namespace vantrell
