#pragma once
// The native file-open dialog of the paths panel, with the one file type "exe".

#include <string>

namespace vantrell::platform {

struct FileDialogResult {
    enum class Outcome { Chosen, Cancelled, Unavailable };
    Outcome outcome = Outcome::Cancelled;
    std::string path;  // UTF-8, only for Chosen; characters that cannot be represented are replaced
};

// Modal: returns when the user has chosen or cancelled. On Linux it runs zenity, else kdialog;
// Unavailable when neither can be started.
FileDialogResult open_file_dialog();

// Well-formed UTF-8 with every malformed sequence replaced by U+FFFD.
std::string replace_invalid_utf8(std::string_view bytes);

}  // namespace vantrell::platform
