#include "Wait.h"

namespace lapwatch::uitest {

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() >= deadline) return condition();
        Sleep(20);
    }
    return true;
}

}  // namespace lapwatch::uitest
