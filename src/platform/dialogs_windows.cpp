// Windows side of the dialogs: the shell's file-open dialog and a message box.
#ifdef _WIN32

#include "platform/dialogs.h"

#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

namespace vantrell::platform {
namespace {

std::string utf8_from_wide(const wchar_t* text) {
    const int wide_length = static_cast<int>(wcslen(text));
    if (wide_length == 0) return {};
    // Without WC_ERR_INVALID_CHARS, unpaired surrogates become U+FFFD.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, wide_length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wide_length, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring wide_from_utf8(std::string_view text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

std::vector<std::vector<std::string>> file_dialog_programs(OwnerWindow) { return {}; }  // the shell's dialog

FileDialogResult open_file_dialog(OwnerWindow owner) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    FileDialogResult result{FileDialogResult::Outcome::Unavailable, {}};
    IFileOpenDialog* dialog = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
        const COMDLG_FILTERSPEC filter{L"exe", L"*.exe"};
        dialog->SetFileTypes(1, &filter);
        dialog->SetDefaultExtension(L"exe");
        result.outcome = FileDialogResult::Outcome::Cancelled;
        IShellItem* item = nullptr;
        // With an owner the dialog is modal to it: the window takes no input until it closes.
        if (SUCCEEDED(dialog->Show(reinterpret_cast<HWND>(owner.handle))) && SUCCEEDED(dialog->GetResult(&item))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                result = {FileDialogResult::Outcome::Chosen, utf8_from_wide(path)};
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
