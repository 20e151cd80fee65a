#pragma once
// The Prognose window: a top-level window of its own, owned by the main
// window but not modal, that shows the core's PrognoseView in digits as large
// as the window allows, for a second screen or a tablet by the driver. It
// shows what the core decides and nothing else, in three static controls (so
// that a screen reader, and the window test, read it as text), on a
// background of the band's colour; its place, size and "always on top" are
// kept in stopwatch.ini's [prognose]. It opens beside the main window, never
// over its clock.

#include <windows.h>

#include <functional>
#include <optional>

#include "base/Platform.h"
#include "prognose/PrognoseView.h"
#include "prognose/PrognoseWindowPlace.h"
#include "ui/Handles.h"
#include "ui/Window.h"

namespace lapwatch {

class PrognoseWindow final : public Window {
public:
    // viewNow: what to show, asked only while the window is open.
    PrognoseWindow(HINSTANCE instance, Platform& settings, std::function<PrognoseView()> viewNow);
    ~PrognoseWindow() override;

    // Hidden until opened, where stopwatch.ini had it.
    void Create(HWND owner);
    // Opened from the menu it comes to the front; opened by itself it leaves
    // the activation (and the take-time keys) where they are.
    void Open(bool activate);
    // Asks for the view and changes what changed.
    void Refresh();

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void CreateTexts();
    void AddSystemMenuItem();
    void Place();
    void KeepPlace();
    void SetOnTop(bool onTop);
    void OnDpiChanged(UINT dpi, const RECT& suggested);
    void Show(const PrognoseView& view, bool whole);
    void LayOut();
    int Scaled(int pixelsAt96Dpi) const { return MulDiv(pixelsAt96Dpi, static_cast<int>(m_dpi), 96); }

    HINSTANCE m_instance;
    Platform& m_settings;
    std::function<PrognoseView()> m_viewNow;
    HWND m_digits = nullptr;
    HWND m_word = nullptr;
    HWND m_line = nullptr;
    UINT m_dpi = 96;
    bool m_onTop = false;
    std::optional<WindowRect> m_kept;  // in pixels: where it was moved to or kept, if anywhere
    PrognoseView m_shown;
    BrushHandle m_background;  // of the band shown
    FontHandle m_digitsFont;
    FontHandle m_wordFont;
    FontHandle m_lineFont;
};

}  // namespace lapwatch
