#pragma once
// A picture in the driver's memory: drawn into by the driver, or copied from
// the screen, and searched for the pixels of a text ("ink").

#include <windows.h>

#include <functional>

namespace lapwatch::uitest {

using InkTest = std::function<bool(DWORD pixel)>;

// A top-down 32-bit picture of the given size and the device context drawing into it.
class Canvas {
public:
    Canvas(LONG width, LONG height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc; }
    LONG Width() const { return m_width; }
    LONG Height() const { return m_height; }
    DWORD Pixel(LONG x, LONG y) const;

    // The screen's pixels from that point on, as far as the picture reaches.
    void CopyFromScreen(POINT origin);
    // The smallest rectangle around every pixel that passes the test; empty if none.
    RECT InkBox(const InkTest& isInk) const;
    // Rows in which some pixel passes the test, from the first to the last; 0 if none.
    int InkRows(const InkTest& isInk) const;
    // The colour most pixels have, and ink as what differs from it by at least
    // half as much as the pixel that differs most: the text's full colour on
    // whatever background, with its smoothed edges counted as far as they are
    // half covered.
    InkTest InkOnBackground() const;

private:
    LONG m_width;
    LONG m_height;
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    const DWORD* m_pixels = nullptr;
    HGDIOBJ m_previous = nullptr;
};

}  // namespace lapwatch::uitest
