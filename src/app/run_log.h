#pragma once
// Vantrell.log in the mod folder: a few plain lines about this run (where the paths came from,
// whether the game's tables could be read, what happened to the settings, the result of every
// apply), so a player who asks for help has something to show. Rewritten by every run.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

inline constexpr std::string_view RUN_LOG_FILE_NAME = "Vantrell.log";
// One run's worth: the start-up lines stay, the oldest of the later ones give way.
inline constexpr std::size_t RUN_LOG_MAX_LINES = 200;
inline constexpr std::size_t RUN_LOG_MAX_LINE_BYTES = 1000;

struct RunLog {
    std::filesystem::path file;  // empty: nothing is written (tests that do not look at it)
    std::vector<std::string> lines;
    std::size_t start_lines = 0;  // lines that are never dropped
    bool unwritten = false;       // lines were added since the file was last written
};

// A log that rewrites mod_folder/Vantrell.log; the file is not touched until the first flush.
RunLog run_log_in(const std::filesystem::path& mod_folder);

// Adds "<local time>  <text>". The file is written by flush_log.
void log_line(RunLog& log, std::string_view text);

// Rewrites the file when lines were added since the last time: once per start-up, action or
// apply, not once per line. A failure to write changes nothing else.
void flush_log(RunLog& log);

// Lines logged so far are kept whatever comes later.
void keep_start_lines(RunLog& log);

}  // namespace vantrell
