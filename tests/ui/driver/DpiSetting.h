#pragma once
// The pixels per inch that Wine reads when a program starts, set for the
// programs started from now on and put back as it was when the setting goes.

#include <windows.h>

#include <optional>

namespace lapwatch::uitest {

// The design's, then the common steps up.
constexpr int kTestedDpis[] = {96, 120, 144, 192};

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kLogPixels[] = L"LogPixels";

class DpiSetting {
public:
    DpiSetting() {
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, RRF_RT_REG_DWORD, nullptr,
                         &value, &size) == ERROR_SUCCESS)
            m_previous = value;
    }
    ~DpiSetting() {
        if (m_previous)
            Set(*m_previous);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels);
    }
    DpiSetting(const DpiSetting&) = delete;
    DpiSetting& operator=(const DpiSetting&) = delete;

    static bool Set(DWORD dpi) {
        return RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &dpi,
                               sizeof dpi) == ERROR_SUCCESS;
    }

private:
    std::optional<DWORD> m_previous;
};

}  // namespace lapwatch::uitest
