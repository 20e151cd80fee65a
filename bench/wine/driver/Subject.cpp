/*
 * Drives one measured program from start to close through its process and main window. Start comes
 * first, then WaitForMainWindow, which finds the window handle that clock reads, key presses and
 * the closing message go to. Both return instants of the same clock, so their difference is the
 * start-up time. An object can be started again once its program has ended.
 */
#include "Subject.h"

#include "Clock.h"
#include "Layout.h"
#include "ReferenceIds.h"
#include "Wait.h"
#include "Window.h"
#include "WorkFolder.h"

namespace lapwatch::bench {

using namespace uitest;

namespace {

struct KindTraits {
    const wchar_t* captionStart;
    int clockId;
};

const KindTraits& TraitsOf(Kind kind) {
    static constexpr KindTraits kStopwatch{kCaptionStart, kIdClock};
    static constexpr KindTraits kReference{L"" REFERENCE_CAPTION, IDC_REFERENCE_CLOCK};
    return kind == Kind::Stopwatch ? kStopwatch : kReference;
}

}  // namespace

Subject::Subject(const SubjectSpec& spec, std::wstring exe, std::wstring folder, std::wstring soundsFolder)
    : m_spec(spec), m_exe(std::move(exe)), m_folder(std::move(folder)), m_soundsFolder(std::move(soundsFolder)) {}

Subject::~Subject() { Close(); }

std::optional<double> Subject::Start() {
    if (m_program && m_program->Running()) return std::nullopt;
    // A true result from PrepareFolder means failure. After one success it is skipped, so later
    // runs find the files that earlier ones left.
    if (!m_folderReady && PrepareFolder(m_folder, m_soundsFolder, m_spec.settings)) return std::nullopt;
    m_folderReady = true;
    // The handle belongs to the previous process.
    m_window = nullptr;
    m_program = std::make_unique<Program>();
    // Taken after the folder work, so that only process creation and what follows count.
    const double before = NowMs();
    if (!m_program->Start(m_exe, m_folder).empty()) return std::nullopt;
    return before;
}

std::optional<double> Subject::WaitForMainWindow() {
    if (!m_program) return std::nullopt;
    const CaptionTest isMain = CaptionStartsWith(TraitsOf(m_spec.kind).captionStart);
    const bool shown = WaitUntil(
        [&] {
            m_window = FindDialog(m_program->ProcessId(), isMain);
            return m_window && IsWindowVisible(m_window);
        },
        timeout::kWindowAppears, kMeasurePace);
    if (!shown) return std::nullopt;
    return NowMs();
}

// The stopwatch asks before it ends; any box that shows is answered Yes.
bool Subject::Close() {
    if (!m_program || !m_program->Running()) return true;
    if (m_window) PostMessageW(m_window, WM_CLOSE, 0, 0);
    const bool ended = WaitUntil(
        [&] {
            // The main window is itself found as a dialog, so it must be excluded or it would be
            // answered too.
            const HWND box = FindDialogWhere(m_program->ProcessId(), [&](HWND dialog) { return dialog != m_window; });
            if (box) AnswerDialog(box, IDYES);
            return !m_program->Running();
        },
        timeout::kProcessEnds, kMeasurePace);
    // A killed program still yields false, so callers stop measuring.
    if (!ended) m_program->Kill(timeout::kProcessEnds);
    return ended;
}

std::wstring Subject::ClockText() const { return ServerText(m_window, TraitsOf(m_spec.kind).clockId); }

double Subject::PressSpace() const { return PressKeyOnFocus(m_window, VK_SPACE); }

bool Subject::AnswerMessageBox(const wchar_t* caption, int answer) const {
    HWND box = nullptr;
    if (!WaitUntil([&] { return (box = FindDialogCaptioned(m_program->ProcessId(), caption)) != nullptr; },
                   timeout::kVisibleEffect, kMeasurePace))
        return false;
    AnswerDialog(box, answer);
    // True only once the box is gone, not merely answered.
    return WaitUntil([&] { return !IsWindow(box); }, timeout::kVisibleEffect, kMeasurePace);
}

}  // namespace lapwatch::bench
