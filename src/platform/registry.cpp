// Reading the Windows registry (only the current user's text values); nothing on other systems.

#include "platform/platform.h"
#include "platform/wide_text.h"

#ifdef _WIN32
#include <windows.h>

#include <cwchar>

namespace vantrell::platform {
namespace {

// A registry value is small; anything larger is not the path we want.
constexpr DWORD MAX_VALUE_BYTES = 64 * 1024;

}  // namespace

std::optional<std::string> user_registry_text(std::string_view key, std::string_view value_name) {
    const std::wstring wide_key = wide_from_utf8(key);
    const std::wstring wide_name = wide_from_utf8(value_name);
    const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    DWORD bytes = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, wide_key.c_str(), wide_name.c_str(), flags, nullptr, nullptr, &bytes) !=
            ERROR_SUCCESS ||
        bytes > MAX_VALUE_BYTES) {
        return std::nullopt;
    }
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (::RegGetValueW(HKEY_CURRENT_USER, wide_key.c_str(), wide_name.c_str(), flags, nullptr, value.data(), &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.resize(::wcsnlen(value.data(), value.size()));
    return utf8_from_wide(value, Surrogates::Refuse);
}

}  // namespace vantrell::platform

#else

namespace vantrell::platform {

std::optional<std::string> user_registry_text(std::string_view, std::string_view) { return std::nullopt; }

}  // namespace vantrell::platform

#endif
