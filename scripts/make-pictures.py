#!/usr/bin/env python3
"""Draws the program's pictures and writes them as Windows .ico and .bmp files.

    scripts/make-pictures.py [outdir]        (default: ui/res next to this script)

Writes, byte for byte the same on every run:
  lapwatch.ico    icon 128: a stopwatch; 32x32 and 16x16 in 16 colours, 48x48 in 256 colours
  start.ico       icon 130: a stopwatch dial for the start button; 32x32 in 16 colours
  logo.bmp        bitmap 133 of the standard build: the maker's logo, 115x40, 256 colours
  logo-large.bmp  bitmap 133 of the large-print build: the same logo with a few pixels changed

The results are committed in ui/res, so the build never runs this script; run it again only
after changing a picture here. Plain Python 3, no imaging library.
"""

import math
import os
import struct
import sys

# The 16 colours of the Windows standard palette, in their usual order.
VGA16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, DARK_RED, DARK_GREEN, NAVY, SILVER, GRAY, RED, LIME, WHITE = (
    VGA16[0], VGA16[1], VGA16[2], VGA16[4], VGA16[7], VGA16[8], VGA16[9], VGA16[10], VGA16[15])


def palette256():
    """The 16 standard colours, a 6x6x6 colour cube and a ramp of 24 greys."""
    pal = list(VGA16)
    steps = [0, 51, 102, 153, 204, 255]
    pal += [(r, g, b) for r in steps for g in steps for b in steps]
    pal += [(8 + 10 * i,) * 3 for i in range(24)]
    assert len(pal) == 256
    return pal


def nearest(pal, rgb):
    return min(range(len(pal)),
               key=lambda i: sum((a - b) ** 2 for a, b in zip(pal[i], rgb)))


# ---- Shapes in a unit square (x to the right, y downwards) ---------------------------------

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def bar(p, q, width):
    """A line from p to q with round ends."""
    (px, py), (qx, qy) = p, q
    dx, dy = qx - px, qy - py
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - px) * dx + (y - py) * dy) / length2))
        return (x - px - t * dx) ** 2 + (y - py - t * dy) ** 2 <= (width / 2) ** 2
    return inside


def polar(cx, cy, r, degrees):
    """The point at radius r and the clock angle given (0 = twelve o'clock, clockwise)."""
    a = math.radians(degrees)
    return (cx + r * math.sin(a), cy - r * math.cos(a))


def sector(cx, cy, r, from_deg, to_deg):
    def inside(x, y):
        if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
            return False
        a = math.degrees(math.atan2(x - cx, cy - y)) % 360
        return from_deg <= a <= to_deg
    return inside


def render(layers, size, pal, samples=4):
    """Paints the layers (shape, colour), back to front, into size x size palette indices.

    Each pixel averages samples x samples points; a pixel that is less than half covered is
    transparent (None)."""
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc, hits = [0, 0, 0], 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    for inside, colour in reversed(layers):
                        if inside(x, y):
                            acc = [a + c for a, c in zip(acc, colour)]
                            hits += 1
                            break
            if hits * 2 < samples * samples:
                row.append(None)
            else:
                row.append(nearest(pal, [a / hits for a in acc]))
        pixels.append(row)
    return pixels


# ---- The pictures ---------------------------------------------------------------------------

def stopwatch(size):
    """Icon 128: a silver stopwatch with crown, side button, white face and a red hand."""
    small = size <= 16
    line = {16: 0.09, 32: 0.055}.get(size, 0.04)   # about 1.5 pixels wide
    cx, cy = 0.5, 0.57
    layers = [
        (rect(0.40, 0.01, 0.60, 0.11), BLACK),             # crown outline
        (rect(0.44, 0.04, 0.56, 0.09), SILVER),            # crown
        (rect(0.45, 0.10, 0.55, 0.20), BLACK),             # stem
        (bar(polar(cx, cy, 0.34, 45), polar(cx, cy, 0.48, 45), 0.14), BLACK),  # side button
        (bar(polar(cx, cy, 0.34, 45), polar(cx, cy, 0.46, 45), 0.07), SILVER),
        (circle(cx, cy, 0.42), BLACK),                     # case outline
        (circle(cx, cy, 0.385), SILVER),                   # case
        (circle(cx, cy, 0.32), GRAY),                      # bezel
        (circle(cx, cy, 0.295), WHITE),                    # face
    ]
    for hour in range(0, 12, 3 if small else 1):
        inner = 0.20 if hour % 3 == 0 else 0.23
        layers.append((bar(polar(cx, cy, inner, hour * 30), polar(cx, cy, 0.27, hour * 30),
                           line), BLACK))
    layers += [
        (bar((cx, cy), polar(cx, cy, 0.25, 60), line * 1.3), RED),                # hand
        (circle(cx, cy, 0.06 if small else 0.045), BLACK),                       # hub
    ]
    return layers


def dial():
    """Icon 130: a stopwatch dial whose red hand has swept a green sector since twelve."""
    c = 0.5
    layers = [
        (circle(c, c, 0.49), BLACK),
        (circle(c, c, 0.44), WHITE),
        (sector(c, c, 0.33, 0, 120), LIME),
    ]
    for hour in range(12):
        inner = 0.30 if hour % 3 == 0 else 0.35
        layers.append((bar(polar(c, c, inner, hour * 30), polar(c, c, 0.41, hour * 30),
                           0.07 if hour % 3 == 0 else 0.045), BLACK))
    layers += [
        (bar((c, c), polar(c, c, 0.36, 120), 0.075), RED),
        (circle(c, c, 0.075), BLACK),
    ]
    return layers


# A 5x7 pixel font, just the letters the logo needs.
FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'I': ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'Q': ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    'W': ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    'Z': ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    ' ': ["00000"] * 7,
}

LOGO_W, LOGO_H = 115, 40


def logo(pal):
    """Bitmap 133: a chequered flag, the maker's name and the program's name on white."""
    ix = {colour: pal.index(colour) for colour in (BLACK, NAVY, RED, GRAY, WHITE)}
    img = [[ix[WHITE]] * LOGO_W for _ in range(LOGO_H)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                img[y][x] = ix[colour]

    def text(s, x, y, scale, colour):
        for ch in s:
            for r, line in enumerate(FONT[ch]):
                for c, bit in enumerate(line):
                    if bit == "1":
                        fill(x + c * scale, y + r * scale, x + (c + 1) * scale,
                             y + (r + 1) * scale, colour)
            x += 6 * scale

    fill(4, 7, 30, 33, BLACK)                         # flag: 4x4 squares of 6 in a frame
    for row in range(4):
        for col in range(4):
            fill(5 + col * 6, 8 + row * 6, 11 + col * 6, 14 + row * 6,
                 WHITE if (row + col) % 2 == 0 else BLACK)
    text("TAVRIN", 38, 5, 2, NAVY)
    fill(38, 21, 108, 23, RED)
    text("RQZ STOPWATCH", 34, 27, 1, GRAY)
    return img


def logo_large(pal):
    """The large-print build's copy: the same logo with three corner pixels in grey."""
    img = [row[:] for row in logo(pal)]
    for x, y in ((LOGO_W - 1, LOGO_H - 1), (LOGO_W - 2, LOGO_H - 1), (LOGO_W - 1, LOGO_H - 2)):
        img[y][x] = pal.index(SILVER)
    return img


# ---- File formats ---------------------------------------------------------------------------

def dib(pixels, bpp, pal, with_mask):
    """A bottom-up device-independent bitmap: header, palette, colour bits and, for icons,
    the transparency mask (a set bit is transparent)."""
    h, w = len(pixels), len(pixels[0])
    stride = ((w * bpp + 31) // 32) * 4
    mask_stride = ((w + 31) // 32) * 4
    colours = 1 << bpp
    bits = bytearray()
    for row in reversed(pixels):
        line = bytearray(stride)
        for x, p in enumerate(row):
            v = 0 if p is None else p
            if bpp == 8:
                line[x] = v
            else:
                line[x // 2] |= v << (4 if x % 2 == 0 else 0)
        bits += line
    mask = bytearray()
    if with_mask:
        for row in reversed(pixels):
            line = bytearray(mask_stride)
            for x, p in enumerate(row):
                if p is None:
                    line[x // 8] |= 0x80 >> (x % 8)
            mask += line
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2 if with_mask else h, 1, bpp, 0,
                         len(bits) + len(mask), 0, 0, colours if bpp == 8 else 0, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in pal[:colours])
    table += bytes(4 * (colours - len(pal[:colours])))
    return header + table + bytes(bits) + bytes(mask)


def ico(images):
    """An icon file from (pixels, bits per pixel, palette) triples, in the order given."""
    blobs = [dib(p, bpp, pal, True) for p, bpp, pal in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (pixels, bpp, _), blob in zip(images, blobs):
        size = len(pixels)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 16 if bpp == 4 else 0, 0,
                           1, bpp, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blobs)


def bmp(pixels, pal):
    body = dib(pixels, 8, pal, False)
    return struct.pack("<2sIHHI", b"BM", 14 + len(body), 0, 0, 14 + 40 + 4 * 256) + body


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    print(f"{path}: {len(data)} bytes")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "ui", "res")
    os.makedirs(outdir, exist_ok=True)
    pal16, pal256 = VGA16, palette256()
    write(os.path.join(outdir, "lapwatch.ico"), ico([
        (render(stopwatch(32), 32, pal16), 4, pal16),
        (render(stopwatch(16), 16, pal16), 4, pal16),
        (render(stopwatch(48), 48, pal256), 8, pal256),
    ]))
    write(os.path.join(outdir, "start.ico"), ico([(render(dial(), 32, pal16), 4, pal16)]))
    write(os.path.join(outdir, "logo.bmp"), bmp(logo(pal256), pal256))
    write(os.path.join(outdir, "logo-large.bmp"), bmp(logo_large(pal256), pal256))


if __name__ == "__main__":
    main()
