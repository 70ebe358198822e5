/*
 * Both conversions call Win32 twice with the same input and flags, first without a buffer to learn
 * the length, then to fill a string of exactly that length.
 */
#ifdef _WIN32

#include "platform/wide_text.h"

#include <windows.h>

namespace vantrell::platform {

std::wstring wide_from_utf8(std::string_view text) {
    // Win32 reports a zero length as an error, so empty text is answered before any call.
    if (text.empty()) return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::optional<std::string> utf8_from_wide(std::wstring_view wide, Surrogates surrogates) {
    if (wide.empty()) return std::string();
    const DWORD flags = surrogates == Surrogates::Refuse ? WC_ERR_INVALID_CHARS : 0;
    const int length =
        ::WideCharToMultiByte(CP_UTF8, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    // Zero means failure here, as with an unpaired surrogate under Refuse.
    if (length <= 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, flags, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                          nullptr);
    return text;
}

}  // namespace vantrell::platform

#endif
