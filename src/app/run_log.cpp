/*
 * Keeps a run's log lines in memory and rewrites the whole file from them at each flush. log_line
 * sets `unwritten` and flush_log clears it, so a flush with nothing new leaves the file alone.
 */
#include "app/run_log.h"

#include "platform/clock.h"
#include "platform/platform.h"

namespace vantrell {

RunLog run_log_in(const std::filesystem::path& mod_folder) {
    return RunLog{mod_folder / platform::path_from_utf8(RUN_LOG_FILE_NAME), {}, 0};
}

void log_line(RunLog& log, std::string_view text) {
    std::string line = platform::local_time_text() + "  ";
    // One line per entry, whatever the text holds (an OS message may end in a line break).
    for (const char c : text.substr(0, RUN_LOG_MAX_LINE_BYTES)) line += (c == '\n' || c == '\r') ? ' ' : c;
    if (text.size() > RUN_LOG_MAX_LINE_BYTES) line += "...";
    log.lines.push_back(std::move(line));
    if (log.lines.size() > RUN_LOG_MAX_LINES) {
        // With 40 start lines, the 201st line pushes out the one at index 40, the oldest that may
        // go.
        log.lines.erase(log.lines.begin() + static_cast<std::ptrdiff_t>(log.start_lines));
    }
    log.unwritten = true;
}

void flush_log(RunLog& log) {
    if (!log.unwritten || log.file.empty()) return;
    log.unwritten = false;
    std::string content;
    for (const std::string& l : log.lines) {
        content += l;
        content += '\n';
    }
    (void)platform::write_file(log.file, content);
}

// The cap of 100 start lines leaves log_line a later line to drop once the list is full.
void keep_start_lines(RunLog& log) { log.start_lines = std::min(log.lines.size(), RUN_LOG_MAX_LINES / 2); }

}  // namespace vantrell
