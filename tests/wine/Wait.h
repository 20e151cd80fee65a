#pragma once
// Waiting for a condition by polling, with a generous limit: nothing in the
// driver relies on the machine being fast.

#include <windows.h>

#include <functional>

namespace lapwatch::uitest {

namespace timeout {
constexpr DWORD kWindowAppears = 60000;  // the first start in a fresh prefix is slow
constexpr DWORD kVisibleEffect = 20000;  // a click, a key, a clock tick
constexpr DWORD kProcessEnds = 30000;
constexpr DWORD kMessageAnswered = 5000;  // a sent message, such as WM_GETTEXT
}  // namespace timeout

// Polls the condition until it holds or the time is up; returns its last result.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

}  // namespace lapwatch::uitest
