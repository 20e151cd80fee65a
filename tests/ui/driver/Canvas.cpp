/*
 * Keeps a picture in a DIB section, so that GDI draws into the same memory that the searches read
 * directly. Drawing through the device context or CopyFromScreen comes first; InkBox and
 * InkOnBackground then flush GDI and scan the pixels. InkOnBackground derives a test from the
 * picture itself, which can be handed to InkBox or InkRows.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace lapwatch::uitest {

namespace {

int Channel(DWORD pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The largest difference in a single channel, not the sum: 0x102030 against 0x152010 differs by 5,
// 0 and 32, giving 32.
int Difference(DWORD a, DWORD b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
    return most;
}

}  // namespace

Canvas::Canvas(LONG width, LONG height)
    : m_width(std::max(width, LONG{1})), m_height(std::max(height, LONG{1})), m_dc(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_width;
    // A negative height puts the top row first in memory, which Pixel's y * m_width + x relies on.
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_pixels = static_cast<const DWORD*>(bits);
    // Kept because the bitmap must be selected out of the context again before it can be deleted.
    m_previous = SelectObject(m_dc, m_bitmap);
}

Canvas::~Canvas() {
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

// The mask drops the unused top byte, so equal colours compare equal. The caller keeps x and y
// inside the picture.
DWORD Canvas::Pixel(LONG x, LONG y) const { return m_pixels ? m_pixels[y * m_width + x] & 0xFFFFFF : 0; }

void Canvas::CopyFromScreen(POINT origin) {
    const HDC screen = GetDC(nullptr);
    BitBlt(m_dc, 0, 0, m_width, m_height, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
}

RECT Canvas::InkBox(const InkTest& isInk) const {
    GdiFlush();
    // Starts inside out, so the first ink pixel sets all four sides. Right and bottom are
    // exclusive: a lone pixel at (3, 5) gives {3, 5, 4, 6}.
    RECT box{m_width, m_height, 0, 0};
    for (LONG y = 0; m_pixels && y < m_height; ++y) {
        for (LONG x = 0; x < m_width; ++x) {
            if (!isInk(Pixel(x, y))) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box.left < box.right ? box : RECT{};
}

int Canvas::InkRows(const InkTest& isInk) const {
    const RECT box = InkBox(isInk);
    return box.bottom - box.top;
}

InkTest Canvas::InkOnBackground() const {
    GdiFlush();
    std::map<DWORD, int> counts;
    for (LONG y = 0; m_pixels && y < m_height; ++y)
        for (LONG x = 0; x < m_width; ++x) ++counts[Pixel(x, y)];
    if (counts.empty()) return [](DWORD) { return false; };
    const DWORD background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    int most = 0;
    for (const auto& [pixel, count] : counts) most = std::max(most, Difference(pixel, background));
    // A largest difference of 255 gives 128. The minimum of 1 keeps a picture of one colour free
    // of ink, as the background differs from itself by 0.
    const int threshold = std::max(1, (most + 1) / 2);
    return [background, threshold](DWORD pixel) { return Difference(pixel, background) >= threshold; };
}

}  // namespace lapwatch::uitest
