"""Empirical distribution plots as standalone SVG, without extra packages."""

import html
import math

WIDTH, HEIGHT = 640, 360
LEFT, RIGHT, TOP, BOTTOM = 60, 20, 40, 50
COLOURS = ["#1f5fbf", "#d0461f", "#2a9d3a", "#7a3fb0"]


def nice_ticks(low, high, count=6):
    """Round values (1, 2 or 5 times a power of ten apart) that cover low..high."""
    raw = (high - low or 1.0) / count
    magnitude = 10 ** math.floor(math.log10(raw))
    step = next(m * magnitude for m in (1, 2, 5, 10) if m * magnitude >= raw)
    first = math.ceil(low / step - 1e-9)
    last = math.floor(high / step + 1e-9)
    return [round(i * step, 9) for i in range(first, last + 1)]


def cdf_svg(series, title, x_label, x_range=None):
    """series: list of (label, values). Returns the SVG text of their step CDFs.
    Values outside x_range (low, high) are drawn at its edges."""
    values = [v for _, vs in series for v in vs]
    low, high = x_range or (min(values + [0.0]), max(values + [1.0]))
    plot_w, plot_h = WIDTH - LEFT - RIGHT, HEIGHT - TOP - BOTTOM

    def x(value):
        return LEFT + (min(max(value, low), high) - low) / (high - low) * plot_w

    def y(fraction):
        return TOP + (1 - fraction) * plot_h

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
           f'font-family="sans-serif" font-size="12">',
           f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>',
           f'<text x="{WIDTH / 2}" y="22" text-anchor="middle" font-size="14">{html.escape(title)}</text>']
    for tick in nice_ticks(low, high):
        out.append(f'<line x1="{x(tick):.1f}" y1="{TOP}" x2="{x(tick):.1f}" y2="{TOP + plot_h}" stroke="#ddd"/>')
        out.append(f'<text x="{x(tick):.1f}" y="{TOP + plot_h + 16}" text-anchor="middle">{tick:g}</text>')
    for fraction in (0, 0.25, 0.5, 0.75, 0.99, 1):
        out.append(f'<line x1="{LEFT}" y1="{y(fraction):.1f}" x2="{LEFT + plot_w}" y2="{y(fraction):.1f}" stroke="#ddd"/>')
        out.append(f'<text x="{LEFT - 6}" y="{y(fraction) + 4:.1f}" text-anchor="end">{fraction:g}</text>')
    out.append(f'<rect x="{LEFT}" y="{TOP}" width="{plot_w}" height="{plot_h}" fill="none" stroke="#444"/>')
    out.append(f'<text x="{LEFT + plot_w / 2}" y="{HEIGHT - 12}" text-anchor="middle">{html.escape(x_label)}</text>')
    out.append(f'<text x="14" y="{TOP + plot_h / 2}" text-anchor="middle" '
               f'transform="rotate(-90 14 {TOP + plot_h / 2})">share of values at or below</text>')
    for index, (label, vs) in enumerate(series):
        colour = COLOURS[index % len(COLOURS)]
        ordered = sorted(vs)
        points = [(x(ordered[0]), y(0))]
        for rank, value in enumerate(ordered, 1):
            points.append((x(value), points[-1][1]))
            points.append((x(value), y(rank / len(ordered))))
        path = " ".join(f"{px:.1f},{py:.1f}" for px, py in points)
        out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="1.6"/>')
        legend_y = TOP + 16 + index * 16
        out.append(f'<line x1="{LEFT + plot_w - 190}" y1="{legend_y - 4}" x2="{LEFT + plot_w - 170}" '
                   f'y2="{legend_y - 4}" stroke="{colour}" stroke-width="2"/>')
        out.append(f'<text x="{LEFT + plot_w - 164}" y="{legend_y}">{html.escape(label)} (n={len(vs)})</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"
