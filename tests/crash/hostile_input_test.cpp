// Every file the program reads, replaced by something hostile: a named pipe, a link to an
// endless device, a folder, or a file far larger than any real one. Each --apply run ends (no
// hang), within a memory limit where the system can set one, with the exit status the rest of
// the folder calls for.

#include "crash_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace vantrell {
namespace {

using nlohmann::json;

// A run folder with Reloaded-II installed: the game is found through its application list, and
// the loader mod's manifest is there for the requirements check.
struct Installed : test::RunFolder {
    std::filesystem::path loader_config = appdata / "Reloaded-Mod-Loader-II" / "ReloadedII.json";
    std::filesystem::path app_config = root / "Reloaded-II/Apps/granblue_fantasy_relink.exe/AppConfig.json";
    std::filesystem::path loader_manifest = root / "Reloaded-II/Mods/gbfrelink.utility.manager/ModConfig.json";

    Installed() {
        const auto utf8 = [](const std::filesystem::path& p) { return platform::path_to_utf8(p); };
        root.write("appdata/Reloaded-Mod-Loader-II/ReloadedII.json",
                   json{{"LauncherPath", utf8(root / "Reloaded-II/Reloaded-II.exe")},
                        {"ApplicationConfigDirectory", utf8(root / "Reloaded-II/Apps")},
                        {"ModConfigDirectory", utf8(root / "Reloaded-II/Mods")}}
                       .dump());
        root.write("Reloaded-II/Apps/granblue_fantasy_relink.exe/AppConfig.json",
                   json{{"AppId", "granblue_fantasy_relink.exe"}, {"AppLocation", utf8(game_exe)}}.dump());
        root.write("Reloaded-II/Mods/gbfrelink.utility.manager/ModConfig.json", R"({"ModDependencies": []})");
    }
};

enum class Hostile { Pipe, EndlessDevice, Folder, Huge };

const char* name_of(Hostile kind) {
    switch (kind) {
    case Hostile::Pipe: return "named pipe";
    case Hostile::EndlessDevice: return "link to /dev/zero";
    case Hostile::Folder: return "folder";
    case Hostile::Huge: return "huge file";
    }
    return "";
}

// Puts the hostile thing where the file was. The huge file is the file as it was, grown sparse to
// a gigabyte: no disk is spent, but a program that reads it whole needs a gigabyte of memory.
bool make_hostile(const std::filesystem::path& path, Hostile kind) {
    std::filesystem::create_directories(path.parent_path());
    if (kind == Hostile::Huge) {
        if (!platform::entry_exists(path) && platform::write_file(path, std::string_view("{}"))) return false;
        std::filesystem::resize_file(path, std::uint64_t{1} << 30);
        return true;
    }
    std::filesystem::remove(path);
    switch (kind) {
    case Hostile::Folder: std::filesystem::create_directories(path / "inside"); return true;
#ifndef _WIN32
    case Hostile::Pipe: return ::mkfifo(path.c_str(), 0666) == 0;
    case Hostile::EndlessDevice: std::filesystem::create_symlink("/dev/zero", path); return true;
#endif
    default: return false;
    }
}

// AddressSanitizer reserves terabytes of address space at start: a sanitizer build of the program
// cannot start under the limit. GCC and Clang say they sanitize in different words.
#if defined(__SANITIZE_ADDRESS__)
#define VANTRELL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTRELL_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(_WIN32) && !defined(VANTRELL_ADDRESS_SANITIZER)
#define VANTRELL_MEMORY_LIMIT 1
#endif

// Runs --apply; where possible under an address-space limit far below what reading a hostile
// file whole would take. Gives the exit status, or -1 when it was killed or had to be stopped.
int apply_bounded(const test::RunFolder& folder) {
#ifdef VANTRELL_MEMORY_LIMIT
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit limit{512u << 20, 512u << 20};
        ::setrlimit(RLIMIT_AS, &limit);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::setenv("APPDATA", platform::path_to_utf8(folder.appdata).c_str(), 1);
        const std::string program = folder.exe.native();
        ::execl(program.c_str(), program.c_str(), "--apply", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
    return test::run_child(folder.exe, {"--apply"}, folder.environment(), 30).exit_code;
#endif
}

struct FileCase {
    const char* name;
    std::function<std::filesystem::path(const Installed&)> path;
    int exit_code;  // with that file hostile
};

TEST(HostileInput, EveryFileReadEndsTheRunWithTheRightStatus) {
    const FileCase files[] = {
        // Unreadable settings give the defaults and the discovered game: the apply goes through.
        {"picker_settings.json", [](const Installed& f) { return f.settings(); }, 0},
        // The game path is in the settings, so discovery failing costs nothing.
        {"ReloadedII.json", [](const Installed& f) { return f.loader_config; }, 0},
        {"AppConfig.json", [](const Installed& f) { return f.app_config; }, 0},
        {"the loader mod's ModConfig.json", [](const Installed& f) { return f.loader_manifest; }, 0},
        {"our ModConfig.json", [](const Installed& f) { return f.manifest(); }, 0},
        {"data.i", [](const Installed& f) { return f.game_exe.parent_path() / "data.i"; }, 1},
        {"data.0", [](const Installed& f) { return f.game_exe.parent_path() / "data.0"; }, 1},
    };
    for (const FileCase& file : files) {
        for (Hostile kind : {Hostile::Pipe, Hostile::EndlessDevice, Hostile::Folder, Hostile::Huge}) {
            SCOPED_TRACE(std::string(file.name) + " as a " + name_of(kind));
            Installed folder;
            // Unreadable settings give the default selection; otherwise the saved one applies.
            const bool settings_case = std::string_view(file.name) == "picker_settings.json";
            const Selection selection = settings_case ? Selection{} : test::one_pick(22);
            if (!settings_case) folder.save_selection(selection);
            if (!make_hostile(file.path(folder), kind)) continue;  // not on this system

            // A data.N larger than the index says is fine: only the chunks needed are read.
            const bool fine = kind == Hostile::Huge && std::string_view(file.name) == "data.0";
            // A folder in the settings file's place lets the tables be written but not the
            // selection saved, and a run that cannot save says so.
            const bool unsaved = settings_case && kind == Hostile::Folder;
            const int expected = fine ? 0 : unsaved ? 1 : file.exit_code;
            EXPECT_EQ(apply_bounded(folder), expected);
            if (expected == 0 || unsaved) {
                EXPECT_EQ(test::read_table_set(folder.tables()),
                          test::tables_as_generated(build_patch_picks(selection), true, all_traits_allowed()));
            }
        }
    }
}

}  // namespace
}  // namespace vantrell
