/*
 * The folder lives exactly as long as its TestFolder, so a path taken from it must not be used
 * after the object is gone.
 */
#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace vantrell {

class TestFolder {
public:
    TestFolder() {
        // Tells apart folders made by one process within the same clock tick.
        static std::atomic<unsigned> counter{0};
        std::random_device seed;
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        std::string name = "vantrell-app-" + std::to_string(seed()) + "-" + std::to_string(stamp) + "-" +
                           std::to_string(counter++);
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        // A destructor that throws ends the program, so a failed removal is ignored.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder a second time.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace vantrell
