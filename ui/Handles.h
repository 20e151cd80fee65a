/*
 * Ties each Win32 handle type to the call that frees it through unique_ptr, which runs the deleter
 * once on reset or destruction and skips it for null.
 */
#pragma once
// Owning handles for the few system objects that the window side creates.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace lapwatch {

struct FontDeleter {
    // DeleteObject fails while the font is selected into a device context, so select another one
    // first.
    void operator()(HFONT font) const { DeleteObject(font); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using BitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

struct BrushDeleter {
    void operator()(HBRUSH brush) const { DeleteObject(brush); }
};
using BrushHandle = std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushDeleter>;

struct CursorDeleter {
    // Cursors are not GDI objects, so DeleteObject would not free them.
    void operator()(HCURSOR cursor) const { DestroyCursor(cursor); }
};
using CursorHandle = std::unique_ptr<std::remove_pointer_t<HCURSOR>, CursorDeleter>;

}  // namespace lapwatch
