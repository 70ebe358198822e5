#pragma once
// The program's dialogs with the player: the file-open dialog of the paths panel, owned by the
// window, and the message shown when the window cannot open at all. dialogs_windows.cpp and
// dialogs_posix.cpp are behind it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell::platform {

// A window of the program that a dialog belongs to: its HWND on Windows, its X11 window id on
// Linux; 0 for none.
struct OwnerWindow {
    std::uintptr_t handle = 0;
};

struct FileDialogResult {
    enum class Outcome { Chosen, Cancelled, Unavailable };
    Outcome outcome = Outcome::Cancelled;
    std::string path;  // UTF-8, only for Chosen; characters that cannot be represented are replaced
};

// Modal to the owner: returns when the player has chosen a file of the one type "exe" or
// cancelled. It opens in `folder` (UTF-8) when one is given, else where the system likes. On
// Linux it runs zenity, else kdialog; Unavailable when neither can be started.
FileDialogResult open_file_dialog(OwnerWindow owner, std::string_view folder = {});

// The helper programs tried in order, with their arguments, each attached to the owner (its
// transient child) when there is one and opening in the folder. Linux only: Windows has the
// shell's own dialog.
std::vector<std::vector<std::string>> file_dialog_programs(OwnerWindow owner, std::string_view folder = {});

// Tells the player why the program cannot go on: a message box on Windows, where the program
// has no console, and a line on standard error elsewhere.
void show_error_message(std::string_view text);

}  // namespace vantrell::platform
