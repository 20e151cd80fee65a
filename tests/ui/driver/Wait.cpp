/*
 * Polls a condition about every 20 ms, with one last look once the deadline has passed.
 */
#include "Wait.h"

namespace uitest {

bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() >= deadline) return condition();
        Sleep(20);
    }
    return true;
}

}  // namespace uitest
