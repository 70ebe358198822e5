// Windows side of the dialogs: the shell's file-open dialog and a message box.
#ifdef _WIN32

#include "platform/dialogs.h"
#include "platform/wide_text.h"

#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

namespace vantrell::platform {
std::vector<std::vector<std::string>> file_dialog_programs(OwnerWindow, std::string_view) {
    return {};  // the shell's dialog
}

FileDialogResult open_file_dialog(OwnerWindow owner, std::string_view folder) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    FileDialogResult result{FileDialogResult::Outcome::Unavailable, {}};
    IFileOpenDialog* dialog = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
        const COMDLG_FILTERSPEC filter{L"exe", L"*.exe"};
        dialog->SetFileTypes(1, &filter);
        dialog->SetDefaultExtension(L"exe");
        // In the folder asked for rather than the last one used (or an empty "Recent").
        IShellItem* start = nullptr;
        if (!folder.empty() &&
            SUCCEEDED(SHCreateItemFromParsingName(wide_from_utf8(folder).c_str(), nullptr, IID_PPV_ARGS(&start)))) {
            dialog->SetFolder(start);
            start->Release();
        }
        result.outcome = FileDialogResult::Outcome::Cancelled;
        IShellItem* item = nullptr;
        // With an owner the dialog is modal to it: the window takes no input until it closes.
        if (SUCCEEDED(dialog->Show(reinterpret_cast<HWND>(owner.handle))) && SUCCEEDED(dialog->GetResult(&item))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                result = {FileDialogResult::Outcome::Chosen,
                          utf8_from_wide(path, Surrogates::Replace).value_or(std::string())};
                CoTaskMemFree(path);
            }
            item->Release();
        }
        dialog->Release();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return result;
}

void show_error_message(std::string_view text) {
    MessageBoxW(nullptr, wide_from_utf8(text).c_str(), L"Vantrell", MB_OK | MB_ICONERROR);
}

}  // namespace vantrell::platform

#endif
