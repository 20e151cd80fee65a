// A font handle is of no use in another process, so the font of a read-out
// is told from its ink: the read-out is given "88", and the driver finds the
// height at which its own drawing of "88" in the control's face covers the
// same rows and columns. The longest texts are then measured in that font
// against the control's text area. The About box and the rules excerpt keep
// their texts; their statics are measured in the font their template names.

#include "TextsFit.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "Canvas.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

constexpr wchar_t kDialogFace[] = L"MS Sans Serif";
constexpr wchar_t kDisplayFace[] = L"Arial";
constexpr LONG kThinWeight = 100;
constexpr int kSecondaryDialogPoints = 8;  // the About and rules templates' font
constexpr int kIdPauseLabel = 1054;
constexpr wchar_t kProbeText[] = L"88";
constexpr LONG kLargestHeight = 400;  // pixels, far beyond any of the fonts
constexpr int kInkTolerance = 2;      // rows and columns together: the screen's smoothing against ours

struct FontFace {
    const wchar_t* face;
    LONG weight;
};
constexpr FontFace kDialogFont{kDialogFace, FW_DONTCARE};
constexpr FontFace kClockFont{kDisplayFace, kThinWeight};
constexpr FontFace kDisplayFont{kDisplayFace, FW_DONTCARE};

struct Readout {
    int id;
    FontFace font;
    std::vector<std::wstring> texts;  // the longest it can show
};

// A segment restarts its clock after an hour, so a time or a deviation stays
// below one; the totals add six confirmation laps.
const std::vector<std::wstring> kSegmentTexts{L"59:59.99", L"l\u00E4uft..."};
const std::vector<std::wstring> kDeviationTexts{L"-3599.99", L"+3599.99"};
const std::vector<std::wstring> kAverageTexts{L"499999.9", L">500000", L"N/A"};

std::vector<Readout> Readouts() {
    std::vector<Readout> readouts;
    for (const Segment& segment : kSegments) {
        const bool setTime = segment.kind == SegmentKind::SetTime;
        readouts.push_back({segment.field, setTime ? kDisplayFont : kDialogFont, kSegmentTexts});
        if (segment.kind != SegmentKind::Confirmation) continue;
        readouts.push_back({segment.deviationField, kDialogFont, kDeviationTexts});
        readouts.push_back({segment.penaltyField, kDialogFont, {L"35999.9"}});
    }
    readouts.insert(readouts.end(),
                    {
                        {kIdDeviationTotal, kDialogFont, {L"21599.94"}},
                        {kIdPenaltyTotal, kDialogFont, {L"215999.4"}},
                        {kIdAvgSpeedTimed, kDialogFont, kAverageTexts},
                        {kIdAvgSpeedRoaming, kDialogFont, kAverageTexts},
                        {kIdTotalTime, kDialogFont, {L"99h:59m:59s (5999)"}},  // up to 100 hours
                        {kIdKeyLockReadout, kDialogFont, {L"Tastensperre aktiv!\n(-59:59)"}},
                        {kIdPauseLabel, kDialogFont, {L"ZWISCHENSTOPP:"}},
                        {kIdClock, kClockFont, {L"59:59.99"}},
                        {kIdCountdownReadout, kClockFont, {L"59:59", L"GO!"}},
                        {kIdSecondsToTarget, kDisplayFont, {L"-3600", L"0"}},
                    });
    return readouts;
}

class Font {
public:
    Font(const FontFace& face, LONG height) {
        LOGFONTW logFont{};
        logFont.lfHeight = height;
        logFont.lfWeight = face.weight;
        logFont.lfCharSet = DEFAULT_CHARSET;
        wcscpy(logFont.lfFaceName, face.face);
        m_font = CreateFontIndirectW(&logFont);
    }
    ~Font() { DeleteObject(m_font); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT Handle() const { return m_font; }

private:
    HFONT m_font;
};

// A device context with the font selected.
class FontDc {
public:
    explicit FontDc(const Font& font) : m_dc(CreateCompatibleDC(nullptr)), m_previous(SelectObject(m_dc, font.Handle())) {}
    ~FontDc() {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// At least half covered: our black text on white.
bool IsBlackInk(DWORD pixel) { return (pixel & 0xFF) < 128; }

LONG Width(const RECT& rect) { return rect.right - rect.left; }
LONG Height(const RECT& rect) { return rect.bottom - rect.top; }

std::wstring Describe(LONG width, LONG height) { return std::to_wstring(width) + L" x " + std::to_wstring(height); }

// Where the font's drawing of the text leaves ink; the height is the font's
// cell height, which sizes the picture.
RECT InkOfDrawing(const Font& font, const std::wstring& text, LONG height) {
    Canvas canvas(height * static_cast<LONG>(text.size() + 2), height * 2);
    PatBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), WHITENESS);
    const HGDIOBJ previous = SelectObject(canvas.Dc(), font.Handle());
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    TextOutW(canvas.Dc(), height / 2, height / 2, text.c_str(), static_cast<int>(text.size()));
    const RECT ink = canvas.InkBox(IsBlackInk);
    SelectObject(canvas.Dc(), previous);
    return ink;
}

// What a text needs in the font. A static that breaks lines needs room for
// its lines as it breaks them, cell by cell. A single line needs its extent,
// and as many rows as its ink: a display font's cell is taller than its read-out
// by design, the digits are not.
SIZE Needed(const Font& font, const std::wstring& text, LONG areaWidth, UINT alignment, bool breaksLines) {
    const FontDc dc(font);
    if (breaksLines) {
        RECT needed{0, 0, areaWidth, 0};
        DrawTextW(dc.Dc(), text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | alignment);
        return SIZE{Width(needed), Height(needed)};
    }
    SIZE extent{};
    GetTextExtentPoint32W(dc.Dc(), text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Dc(), &metrics);
    return SIZE{extent.cx, Height(InkOfDrawing(font, text, metrics.tmHeight))};
}

// The probe's ink by face and height: the same for every read-out of a face,
// and drawing it is most of the check's time.
RECT ProbeInk(const FontFace& face, LONG height) {
    static std::map<std::tuple<std::wstring, LONG, LONG>, RECT> drawn;
    const auto key = std::make_tuple(std::wstring(face.face), face.weight, height);
    const auto found = drawn.find(key);
    if (found != drawn.end()) return found->second;
    const Font font(face, -height);
    return drawn[key] = InkOfDrawing(font, kProbeText, height);
}

RECT InkOnScreen(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    Canvas canvas(client.right, client.bottom);
    canvas.CopyFromScreen(origin);
    return canvas.InkBox(canvas.InkOnBackground());
}

bool SetText(HWND control, const std::wstring& text) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                               timeout::kMessageAnswered, &result) != 0;
}

// The ink of the control's text once two looks in a row agree.
std::optional<RECT> SettledInk(HWND control) {
    RECT last{};
    RECT now{};
    const bool settled = WaitUntil(
        [&] {
            last = now;
            now = InkOnScreen(control);
            return Width(now) > 0 && EqualRect(&now, &last);
        },
        timeout::kVisibleEffect);
    return settled ? std::optional<RECT>(now) : std::nullopt;
}

// The character height (negative, as the dialog manager asks for it) at which
// the face draws the probe text with the ink seen on screen; the largest such,
// or 0 when none does.
LONG ObservedHeight(HWND control, const FontFace& face) {
    if (!control || !SetText(control, kProbeText)) return 0;
    const std::optional<RECT> shown = SettledInk(control);
    if (!shown) return 0;
    LONG best = 0;
    int bestMiss = kInkTolerance + 1;
    // The ink grows with the height; the search ends where it has grown past.
    for (LONG height = 4; height <= kLargestHeight; ++height) {
        const RECT drawn = ProbeInk(face, height);
        if (Height(drawn) > Height(*shown) + kInkTolerance) break;
        const int miss = std::abs(Width(drawn) - Width(*shown)) + std::abs(Height(drawn) - Height(*shown));
        if (miss > bestMiss) continue;
        bestMiss = miss;
        best = -height;
    }
    return best;
}

bool IsEdit(HWND control) {
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    return std::wstring(className) == L"Edit";
}

// An edit shows one line; a static breaks its text into lines unless it centres one line vertically.
bool BreaksLines(HWND control) { return !IsEdit(control) && !(GetWindowLongW(control, GWL_STYLE) & SS_CENTERIMAGE); }

// Where the control draws its text: an edit within its formatting rectangle,
// a static within its client area.
RECT TextArea(HWND control) {
    RECT area{};
    GetClientRect(control, &area);
    if (!IsEdit(control)) return area;
    DWORD_PTR result = 0;
    RECT formatting{};
    if (SendMessageTimeoutW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&formatting), SMTO_ABORTIFHUNG,
                            timeout::kMessageAnswered, &result))
        return formatting;
    return area;
}

// The texts that do not fit, with what they need; empty when all fit.
std::wstring TextsNotFitting(const Font& font, const std::vector<std::wstring>& texts, HWND control, UINT alignment) {
    const RECT area = TextArea(control);
    std::wstring misfits;
    for (const std::wstring& text : texts) {
        const SIZE needed = Needed(font, text, Width(area), alignment, BreaksLines(control));
        if (needed.cx <= Width(area) && needed.cy <= Height(area)) continue;
        misfits += L"\"" + text + L"\" needs " + Describe(needed.cx, needed.cy) + L"; ";
    }
    return misfits.empty() ? misfits : misfits + L"it has " + Describe(Width(area), Height(area));
}

// The height of the read-out's font, or 0 when it cannot be told.
LONG CheckReadout(TestRun& run, const Readout& readout, const std::wstring& what) {
    const HWND control = GetDlgItem(run.window, readout.id);
    const std::wstring name = what + L": read-out " + std::to_wstring(readout.id);
    const LONG height = ObservedHeight(control, readout.font);
    if (!run.report.Check(height != 0, name + L": its font is told from its ink",
                          L"no height of " + std::wstring(readout.font.face) + L" draws \"88\" as shown"))
        return 0;
    const Font font(readout.font, height);
    const std::wstring misfits = TextsNotFitting(font, readout.texts, control, DT_CENTER);
    run.report.Check(misfits.empty(), name + L" holds its longest texts whole",
                     misfits + L" (font " + std::to_wstring(-height) + L" pixels)");
    return height;
}

RECT RectInClient(HWND control, HWND dialog) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void CheckInsideClient(TestRun& run, HWND dialog, HWND control, const std::wstring& name) {
    RECT client{};
    GetClientRect(dialog, &client);
    const RECT rect = RectInClient(control, dialog);
    run.report.Check(control && rect.left >= 0 && rect.top >= 0 && rect.right <= client.right &&
                         rect.bottom <= client.bottom,
                     name + L" lies inside the window",
                     L"it reaches " + Describe(rect.right, rect.bottom) + L", the window's client area is " +
                         Describe(client.right, client.bottom));
}

HWND LogoOf(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) return child;
    return nullptr;
}

bool IsTextStatic(HWND control) {
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    const LONG type = GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK;
    return std::wstring(className) == L"Static" && (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
}

UINT AlignmentOf(HWND control) {
    switch (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) {
    case SS_CENTER:
        return DT_CENTER;
    case SS_RIGHT:
        return DT_RIGHT;
    default:
        return DT_LEFT;
    }
}

bool IsCheckBox(HWND control) {
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    return std::wstring(className) == L"Button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
}

// The width of a check box's mark at the DPI: the system grows it with the
// DPI in steps of its own, not with the dialog's font. The call exists from
// Windows 10 on; before, the mark keeps its size at the system's DPI.
int CheckMarkWidth(int dpi) {
    using ForDpi = int(WINAPI*)(int, UINT);
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    const FARPROC found = user ? GetProcAddress(user, "GetSystemMetricsForDpi") : nullptr;
    if (!found) return GetSystemMetrics(SM_CXMENUCHECK);
    return reinterpret_cast<ForDpi>(reinterpret_cast<void (*)()>(found))(SM_CXMENUCHECK, static_cast<UINT>(dpi));
}

// A check box draws its mark, a gap of half an average character and its
// label on one line: all of it lies within the control.
void CheckCheckBoxLabels(TestRun& run, int dpi, LONG dialogFontHeight, const std::wstring& what) {
    const Font font(kDialogFont, dialogFontHeight);
    const FontDc dc(font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Dc(), &metrics);
    const LONG mark = CheckMarkWidth(dpi) + metrics.tmAveCharWidth / 2;
    for (HWND child = GetWindow(run.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsCheckBox(child)) continue;
        const std::wstring label = Caption(child);
        SIZE extent{};
        GetTextExtentPoint32W(dc.Dc(), label.c_str(), static_cast<int>(label.size()), &extent);
        RECT client{};
        GetClientRect(child, &client);
        run.report.Check(mark + extent.cx <= client.right,
                         what + L": the check box \"" + label + L"\" shows its whole label",
                         L"its mark and label need " + std::to_wstring(mark) + L" + " + std::to_wstring(extent.cx) +
                             L" pixels; it has " + std::to_wstring(client.right) + L" (font " +
                             std::to_wstring(-dialogFontHeight) + L" pixels)");
    }
}

// Every static of the dialog shows its whole text, its lines broken as the
// static breaks them, and lies inside the dialog.
void CheckDialogStatics(TestRun& run, const SecondaryDialog& which, int dpi, const std::wstring& what) {
    const HWND dialog = OpenDialog(run, which);
    if (!dialog) return;
    const Font font(kDialogFont, -MulDiv(kSecondaryDialogPoints, dpi, 72));
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsTextStatic(child)) continue;
        const std::wstring text = Caption(child);
        const std::wstring name =
            what + L": \"" + which.caption + L"\": the static \"" + text.substr(0, text.find(L'\n')) + L"\"";
        const std::wstring misfit = TextsNotFitting(font, {text}, child, AlignmentOf(child));
        run.report.Check(misfit.empty(), name + L" shows its whole text", misfit);
        CheckInsideClient(run, dialog, child, name);
    }
    CloseDialog(run, dialog);
}

}  // namespace

void CheckTextsFit(TestRun& run, int dpi, const std::wstring& what) {
    // The read-outs in the dialog's font tell its height, which the check boxes share.
    LONG dialogFontHeight = 0;
    for (const Readout& readout : Readouts()) {
        const LONG height = CheckReadout(run, readout, what);
        if (readout.font.face == kDialogFont.face && readout.font.weight == kDialogFont.weight && height != 0)
            dialogFontHeight = height;
    }
    if (run.report.Check(dialogFontHeight != 0, what + L": the dialog's font is told from a read-out"))
        CheckCheckBoxLabels(run, dpi, dialogFontHeight, what);
    CheckInsideClient(run, run.window, LogoOf(run.window), what + L": the logo");
    CheckInsideClient(run, run.window, GetDlgItem(run.window, run.build.secondsBar), what + L": the seconds bar");
    CheckDialogStatics(run, kAboutDialog, dpi, what);
    CheckDialogStatics(run, kRulesDialog, dpi, what);
}

}  // namespace lapwatch::uitest
