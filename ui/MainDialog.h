#pragma once
// The window side of the stopwatch: turns clicks, key-downs, timer ticks and
// the close request into the core's commands, and implements what only a
// window has (system menu, icon, fonts, text colours, the secondary dialogs).

#include <memory>
#include <optional>
#include <vector>

#include "engine/RQZStopwatchDlg.h"
#include "ui/BuildVariant.h"
#include "ui/Dialog.h"
#include "ui/GpsReader.h"
#include "ui/Handles.h"
#include "ui/PrognoseWindow.h"
#include "ui/WindowPlatform.h"

namespace lapwatch {

// How much larger the window came out than at 96 DPI, as a fraction.
struct WindowScale {
    int now = 1;
    int design = 1;
    int Of(int pixels) const { return MulDiv(pixels, now, design); }
    bool IsOne() const { return now == design; }
};

class MainDialog final : public Dialog {
public:
    MainDialog(HINSTANCE instance, const BuildVariant& build);

private:
    // A click on a control runs either a command of the stopwatch or one of the window's own.
    struct CommandRoute {
        int id;
        void (CRQZStopwatchDlg::*coreCommand)();
        void (MainDialog::*windowCommand)();
    };
    using CommandMap = std::vector<CommandRoute>;
    static CommandMap MakeCommandMap();

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInit() override;
    bool SetUp();
    bool OnCommand(int code, int id, HWND control) override;
    void OnTimer(UINT_PTR timerId) override;
    bool OnClose() override;
    bool OnSysCommand(WPARAM command) override;
    bool OnPaint() override;
    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override;
    HICON OnQueryDragIcon() override { return m_hIcon; }
    bool PreTranslateMessage(MSG& message) override;

    void AddSystemMenuItems();
    void SetWindowIcons();
    void SetStartButtonIcon();
    void SetUpSecondsBar();
    void SetSpinRanges();
    // Sizes in pixels are for the window at 96 DPI and grow as much as the window did.
    void SetDisplayFonts(WindowScale scale);
    void ScaleLogo(WindowScale scale);
    void WidenCheckBoxes(WindowScale scale);
    std::optional<COLORREF> TextColorOf(int id) const;

    void StartGpsReader();
    void OnGpsSentences();
    bool IsOwnWindow(HWND window) const;

    void OnBnClickedCalculator();
    void OnBnClickedRules();
    void OnBnClickedAbout();

    const BuildVariant& m_build;
    const CommandMap m_commands;
    WindowPlatform m_platform;
    CRQZStopwatchDlg m_core;
    PrognoseWindow m_prognoseWindow;
    HICON m_hIcon;
    FontHandle m_fontClock;
    FontHandle m_fontSetTime;
    FontHandle m_fontTarget;
    BitmapHandle m_logo;  // the logo enlarged for the window's DPI; empty at 96
    std::unique_ptr<GpsReader> m_gpsReader;  // with a receiver set in [gps]; ends before the core
};

}  // namespace lapwatch
