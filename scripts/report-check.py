#!/usr/bin/env python3
"""The Auswertung page in a real browser.

Writes a log of several session shapes with the replay tool, the last one
driven on a synthetic track and timed by its GPS crossings with its receiver's
record beside the log, makes its page
with lapwatch-report, loads the page from its file in headless Chromium and
checks through the DevTools protocol (over --remote-debugging-pipe, so no
network and no packages) what a reader sees; then prints the page to PDF and
checks with pdftotext that no chart is cut by a page break.

  report-check.py <host-build-dir> [--screenshot PNG]

Prints one line per check, "PASS ..." or "FAIL ...".
"""
import base64
import fcntl
import json
import os
import re
import subprocess
import sys
import tempfile

# Laps of the trial used throughout the tests: intro, set time 1, 1A-3A, fuel
# laps, set time 2, 1B-3B, out lap (milliseconds).
TRIAL = [845370, 768200, 769050, 767900, 768200, 1633440, 775100, 775610, 774980, 775100, 902030]
TRIAL_DEVIATIONS = [85, -30, 0, 51, -12, 0]
# Another day: every lap off by a different amount, both signs in each half.
VARIED = [845370, 768200, 767000, 769500, 768400, 1633440, 775100, 774000, 775900, 775150, 902030]
VARIED_DEVIATIONS = [-120, 130, 20, -110, 80, 5]
# 1A a second fast, at the bottom of its chart's scale.
TO_THE_BOTTOM = [845370, 768200, 767200, 768300, 768200, 1633440, 775100, 775100, 775200, 775000, 902030]
TO_THE_BOTTOM_DEVIATIONS = [-100, 10, 0, 0, 10, -10]


def presses(laps):
    at, instants = 0, [0]
    for lap in laps:
        at += lap
        instants.append(at)
    return instants


def events(laps, ending=None):
    lines = [str(at) for at in presses(laps)]
    if ending:
        lines.append(f"{presses(laps)[-1] + 5000} {ending}")
    return lines


def corrected_trial():
    """Lap 1A taken back 30 ms after it closed and closed again 100 ms later."""
    instants = presses(TRIAL)
    lines = [str(at) for at in instants[:4]]
    lines.append(f"{instants[3] + 30} correct")
    lines += [str(at + 100) for at in instants[3:]]
    return lines


# (date, replay events, deviations the chart must show, session complete)
SESSIONS = [
    ("2011-07-05 09:42", events(TRIAL), TRIAL_DEVIATIONS, True),
    ("2011-07-06 10:05", events(TRIAL[:4], "stop"), TRIAL_DEVIATIONS[:2], False),
    ("2011-07-07 11:00", corrected_trial(), [95] + TRIAL_DEVIATIONS[1:], True),
    ("2011-07-08 12:00", events(TRIAL[:5], "reset"), TRIAL_DEVIATIONS[:3], False),
    ("2011-07-09 13:00", events(TRIAL[:8], "clear"), TRIAL_DEVIATIONS[:4], False),
    ("2011-07-10 14:00", events(VARIED), VARIED_DEVIATIONS, True),
    # Two sessions of one day.
    ("2011-07-10 17:30", events(TO_THE_BOTTOM), TO_THE_BOTTOM_DEVIATIONS, True),
    ("2011-07-11 15:00", events(TRIAL[:3]), TRIAL_DEVIATIONS[:1], False),  # the log ends in it
]
INJECTED = "<script>alert('x')</script><b>fett</b>"
# After the second session: a line of markup and a note saved as UTF-8.
FOREIGN_LINES = (INJECTED + "\r\n" + "Notiz: Regen in der Fuchsr\u00f6hre\r\n").encode("utf-8")


# The session with GPS: a synthetic drive whose first crossing the first press
# takes; the drive starts at 09:42 UTC, the log's PC is on summer time.
GPS_DATE = "2026-07-05 11:42"
GPS_DRIVE_START = 9 * 3600 + 42 * 60  # seconds of the day, UTC
GPS_LAPS = ["1A", "2A", "3A", "1B", "2B", "3B"]
# Seven hours later on the PC's clock, a session pressed by hand at the same
# instants, with no drive of its own in the record: its header fits the drive
# in a zone of +9 h, and the drive is the GPS session's.
LATER_DATE = "2026-07-05 18:42"
# After the sessions of SESSIONS: (date, deviations the chart must show, or None for any)
AFTER_SESSIONS = [(GPS_DATE, [0] * 6), (LATER_DATE, None)]
# Lines a receiver's record may hold besides its sentences.
GPS_BROKEN = b"$GNRMC,094210.00,A,50*7F\r\n\x00\xb5b\x01\x07<b>\r\n"
# Seconds after the first crossing: the receiver unplugged for a while, and later a fix at 0 N 0 E.
GPS_UNPLUGGED = (200.0, 4.0)
GPS_OUTLIER_AT = 260.1
# The record without that fix: the map drawn from it is the same.
GPS_WITHOUT_OUTLIER = "ohne-ausreisser.nmea"


def nmea_sentence(body):
    checksum = 0
    for byte in body.encode():
        checksum ^= byte
    return f"${body}*{checksum:02X}\r\n".encode()


def outlier_sentence(seconds_of_day):
    hours, rest = divmod(seconds_of_day, 3600)
    minutes, seconds = divmod(rest, 60)
    day = GPS_DATE[8:10] + GPS_DATE[5:7] + GPS_DATE[2:4]
    return nmea_sentence(f"GNRMC,{int(hours):02d}{int(minutes):02d}{seconds:06.3f},A,0000.0000000,N,00000.0000000,E,"
                         f"45.0,81.0,{day},,,A")


def write_log(build, folder):
    with open(os.path.join(folder, "stopwatch.ini"), "wb") as f:
        f.write(b"[init]\r\nlogging=1\r\nkeylock=0\r\n")
    for index, (date, lines, _, _) in enumerate(SESSIONS):
        subprocess.run([os.path.join(build, "lapwatch-replay"), "--at", date], input="\n".join(lines) + "\n",
                       text=True, cwd=folder, stdout=subprocess.DEVNULL, check=True)
        if index == 1:
            with open(os.path.join(folder, "RQZ_Logfile.txt"), "ab") as f:
                f.write(FOREIGN_LINES)
    write_gps_session(build, folder)


def sentence_seconds(line):
    """The time of day of a sentence, or None."""
    match = re.match(rb"\$\w\w(?:RMC|GGA),(\d\d)(\d\d)(\d\d(?:\.\d+)?),", line)
    return int(match[1]) * 3600 + int(match[2]) * 60 + float(match[3]) if match else None


def write_gps_session(build, folder):
    """A trial timed by crossings; its sentences from the first press to the last crossing go to RQZ_GPS.nmea."""
    drive = subprocess.run([os.path.join(build, "tests", "lapwatch-synthetic-drive"), "--track", "3000", "--laps",
                            "14", "--hz", "5"], capture_output=True, check=True)
    truth = drive.stderr.decode()
    line = re.search(r"^line=(.*)$", truth, re.M)[1]
    crossings = [float(c) for c in re.findall(r"^crossing (\S+)$", truth, re.M)]
    with open(os.path.join(folder, "stopwatch.ini"), "ab") as f:
        f.write(f"[gps]\r\nline={line}\r\n".encode())
    nmea = os.path.join(folder, "drive.nmea")
    with open(nmea, "wb") as f:
        f.write(drive.stdout)
    keys = os.path.join(folder, "keys.txt")
    with open(keys, "w") as f:
        f.write(f"{round(crossings[0] * 1000) + 50} take\n")  # the sentences arrive 50 ms late
    subprocess.run([os.path.join(build, "lapwatch-replay"), "--at", GPS_DATE, "--nmea", nmea, "--keys", keys],
                   cwd=folder, stdout=subprocess.DEVNULL, check=True)
    segment_ends = [crossings[lap] for lap in (0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12)]
    presses_by_hand = [str(round((end - segment_ends[0]) * 1000)) for end in segment_ends]
    subprocess.run([os.path.join(build, "lapwatch-replay"), "--at", LATER_DATE], input="\n".join(presses_by_hand) + "\n",
                   text=True, cwd=folder, stdout=subprocess.DEVNULL, check=True)
    first, last = GPS_DRIVE_START + crossings[0] + 0.05, GPS_DRIVE_START + crossings[12] + 0.3
    unplugged = GPS_DRIVE_START + crossings[0] + GPS_UNPLUGGED[0]
    kept = [s for s in drive.stdout.splitlines(keepends=True) if first <= (sentence_seconds(s) or 0) <= last
            and not unplugged <= sentence_seconds(s) < unplugged + GPS_UNPLUGGED[1]]
    middle = len(kept) // 2
    with open(os.path.join(folder, GPS_WITHOUT_OUTLIER), "wb") as f:
        f.write(b"".join(kept[:middle]) + GPS_BROKEN + b"".join(kept[middle:]))
    outlier_at = GPS_DRIVE_START + crossings[0] + GPS_OUTLIER_AT
    after = next(i for i, s in enumerate(kept) if sentence_seconds(s) > outlier_at)
    with open(os.path.join(folder, "RQZ_GPS.nmea"), "wb") as f:
        f.write(b"".join(kept[:after]) + outlier_sentence(outlier_at) + b"".join(kept[after:middle]) + GPS_BROKEN +
                b"".join(kept[middle:]))


class Browser:
    """Chromium's DevTools protocol over a pipe: JSON messages ended by a NUL."""

    def __init__(self, profile):
        to_chrome_read, self._to_chrome = self._high(os.pipe())
        self._from_chrome, from_chrome_write = self._high(os.pipe())

        def wire():
            os.dup2(to_chrome_read, 3)
            os.dup2(from_chrome_write, 4)

        self._process = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--hide-scrollbars", f"--user-data-dir={profile}", "--remote-debugging-pipe"],
            pass_fds=(3, 4), preexec_fn=wire, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_read)
        os.close(from_chrome_write)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self._session = None

    @staticmethod
    def _high(fds):
        """Out of the way of the descriptors 3 and 4 that the child gets."""
        moved = tuple(fcntl.fcntl(fd, fcntl.F_DUPFD, 10) for fd in fds)
        for fd in fds:
            os.close(fd)
        return moved

    def call(self, method, params=None, session=True):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self._session:
            message["sessionId"] = self._session
        os.write(self._to_chrome, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._receive()
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]
            self.events.append(reply)

    def wait_for(self, method):
        while not any(e.get("method") == method for e in self.events):
            self.events.append(self._receive())

    def wait_for_next_load(self):
        self.events = [e for e in self.events if e.get("method") != "Page.loadEventFired"]
        self.wait_for("Page.loadEventFired")

    def _receive(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._from_chrome, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser closed the pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def open_page(self, url):
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self._session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                  session=False)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable")
        self.call("Page.navigate", {"url": url})
        self.wait_for("Page.loadEventFired")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError(json.dumps(result["exceptionDetails"]))
        return result["result"]["value"]

    def console_errors(self):
        errors = []
        for e in self.events:
            params = e.get("params", {})
            if e.get("method") == "Runtime.exceptionThrown":
                errors.append(params["exceptionDetails"].get("text", "exception"))
            elif e.get("method") == "Runtime.consoleAPICalled" and params.get("type") == "error":
                errors.append(json.dumps(params.get("args")))
            elif e.get("method") == "Log.entryAdded" and params["entry"]["level"] == "error":
                errors.append(params["entry"]["text"])
        return errors

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except RuntimeError:
            pass
        self._process.wait(timeout=30)


# What the page shows, read from the laid-out page: the articles in order, and
# per chart the bars' geometry, the zero line and the top tick of the scale.
READ_PAGE = r"""
(() => {
  const box = e => { const r = e.getBoundingClientRect(); return {top: r.top, bottom: r.bottom, height: r.height}; };
  const readMap = figure => {
    if (!figure) return null;
    const svg = figure.querySelector('svg');
    const stroke = e => getComputedStyle(e).stroke;
    const drawn = [...svg.querySelectorAll('use')].map(u => u.getBoundingClientRect())
      .filter(r => r.width > 20 && r.height > 20);
    const laps = [...svg.querySelectorAll('polyline.runde')];
    const bar = svg.querySelector('g.massstab line');
    const notes = figure.nextElementSibling && figure.nextElementSibling.matches('p.notizen')
      ? figure.nextElementSibling : null;
    return {
      tracks: drawn.length,
      trackStretches: [...svg.querySelectorAll('defs polyline.strecke')].map(p => p.getAttribute('points')),
      notes: notes ? {text: notes.innerText, colour: getComputedStyle(notes).color,
                      weight: getComputedStyle(notes).fontWeight} : null,
      bodyColour: getComputedStyle(document.body).color,
      headerText: document.querySelector('header').innerText,
      trackStroke: stroke(svg.querySelector('polyline.strecke')),
      lineMarks: [...svg.querySelectorAll('line.ziellinie')].filter(l => l.getBoundingClientRect().height +
        l.getBoundingClientRect().width > 4 && stroke(l) !== 'none').length,
      laps: [...new Set(laps.map(p => p.dataset.runde))],
      lapStrokes: [...new Set(laps.map(stroke))],
      scale: bar ? {metres: parseFloat(bar.parentNode.dataset.meter), width: bar.getBoundingClientRect().width,
                    text: bar.parentNode.textContent} : null,
      legend: figure.querySelector('figcaption').innerText,
    };
  };
  return {
    scripts: document.scripts.length,
    text: document.body.innerText,
    sessions: [...document.querySelectorAll('article.sitzung')].map(a => {
      const svg = a.querySelector('figure.abweichungen svg');
      const ticks = [...svg.querySelectorAll('text')].filter(t => /^\+\d+\.\d\d$/.test(t.textContent))
        .map(t => ({value: parseFloat(t.textContent), y: (box(t).top + box(t).bottom) / 2}));
      const top = ticks.reduce((a, b) => (b.value > a.value ? b : a));
      return {
        heading: a.querySelector('h3').innerText,
        charts: a.querySelectorAll('figure.abweichungen svg').length,
        map: readMap(a.querySelector('figure.karte')),
        zero: box(svg.querySelector('line.achse')).top,
        top,
        bars: [...svg.querySelectorAll('rect')].map(r => ({
          lap: r.dataset.runde, ...box(r), fill: getComputedStyle(r).fill })),
      };
    }),
  };
})()
"""


# Every text of every chart and map, as laid out.
READ_LABELS = r"""
[...document.querySelectorAll('svg')].map(svg => ({
  chart: svg.getAttribute('aria-label') + ' in ' + (svg.closest('[id]') || document.body).id,
  labels: [...svg.querySelectorAll('text')].filter(t => t.textContent.trim()).map(t => {
    const r = t.getBoundingClientRect();
    return {text: t.textContent, left: r.left, right: r.right, top: r.top, bottom: r.bottom};
  }),
}))
"""

# The penalty chart: each point's value and the dates under it.
READ_TREND = r"""
(() => {
  const svg = document.querySelector('figure.verlauf svg');
  return {
    points: [...svg.querySelectorAll('circle')].map(c => c.querySelector('title').textContent),
    values: [...svg.querySelectorAll('text.wert')].map(t => t.textContent),
    dates: [...svg.querySelectorAll('text')].filter(t => t.querySelector('tspan'))
      .map(t => [...t.querySelectorAll('tspan')].map(s => s.textContent).join(' ')),
  };
})()
"""


class Checks:
    def __init__(self):
        self.failed = 0

    def check(self, ok, name, detail=""):
        print(("PASS " if ok else "FAIL ") + name + ("" if ok else f": {detail}"))
        self.failed += 0 if ok else 1


def check_bars(checks, number, shown, deviations):
    name = f"Sitzung {number}: "
    bars = shown["bars"]
    checks.check(len(bars) == len(deviations), name + f"{len(deviations)} bars", f"{len(bars)} drawn")
    if len(bars) != len(deviations):
        return
    pixels_per_second = (shown["zero"] - shown["top"]["y"]) / shown["top"]["value"]
    problems = []
    for bar, deviation in zip(bars, deviations):
        expected = abs(deviation) / 100 * pixels_per_second
        if abs(bar["height"] - expected) > 1.5:
            problems.append(f"{bar['lap']} {bar['height']:.1f}px for {deviation / 100:+.2f} s, expected {expected:.1f}")
        edge = bar["bottom"] if deviation > 0 else bar["top"]
        if deviation != 0 and abs(edge - shown["zero"]) > 1:
            problems.append(f"{bar['lap']} does not stand on the zero line on its side")
    checks.check(not problems, name + "bar heights on the labelled scale, slow up, fast down", "; ".join(problems))
    fast = {b["fill"] for b, d in zip(bars, deviations) if d < 0}
    slow = {b["fill"] for b, d in zip(bars, deviations) if d > 0}
    checks.check(len(fast) <= 1 and len(slow) <= 1 and not (fast & slow), name + "one colour fast, one slow",
                 f"fast {fast}, slow {slow}")


def check_map(checks, number, shown):
    name = f"Sitzung {number}: "
    drawn = shown["map"]
    if number != len(SESSIONS) + 1:
        checks.check(drawn is None, name + "no map without a drive of its own", "a map drawn")
        return
    checks.check(drawn is not None, name + "a map of the drive", "none")
    if drawn is None:
        return
    checks.check(drawn["tracks"] == len(GPS_LAPS), name + "the track drawn in each lap's panel", f"{drawn['tracks']}")
    checks.check(drawn["lineMarks"] == len(GPS_LAPS), name + "the timing line marked in each panel",
                 f"{drawn['lineMarks']}")
    checks.check(drawn["laps"] == GPS_LAPS, name + "each confirmation lap's path", f"{drawn['laps']}")
    coloured = drawn["lapStrokes"] and all(s not in ("none", drawn["trackStroke"]) for s in drawn["lapStrokes"])
    checks.check(coloured, name + "the laps coloured apart from the track",
                 f"{drawn['lapStrokes']} against {drawn['trackStroke']}")
    scale = drawn["scale"]
    checks.check(scale is not None and scale["width"] > 10 and re.fullmatch(r"\d+ k?m", scale["text"].strip()),
                 name + "a scale bar of a round length", f"{scale}")
    checks.check("Ziellinie" in drawn["legend"] and "langsamer" in drawn["legend"], name + "the map's legend",
                 drawn["legend"])
    checks.check(len(drawn["trackStretches"]) == 2, name + "the track breaks where the receiver was unplugged",
                 f"{len(drawn['trackStretches'])} polylines")
    notes = drawn["notes"] or {"text": "", "colour": "", "weight": ""}
    checks.check("1 Position weggelassen" in notes["text"], name + "the fix at 0 N 0 E left out and counted",
                 notes["text"])
    checks.check("RQZ_GPS.nmea: 2 Zeilen nicht erkannt" in notes["text"] and
                 notes["colour"] == drawn["bodyColour"] and notes["weight"] == "400" and
                 "RQZ_GPS.nmea" not in drawn["headerText"],
                 name + "the record's broken lines counted plainly under the map", f"{notes}, {drawn['headerText']}")


def check_outlier_changes_nothing(checks, shown, clean):
    """The page of the record without the outlier: the same scale bar, the same track."""
    def gps_map(page):
        return next((s["map"] for s in page["sessions"] if s["map"]), None)
    drawn, drawn_clean = gps_map(shown), gps_map(clean)
    same = drawn and drawn_clean and drawn["scale"] == drawn_clean["scale"] and \
        drawn["trackStretches"] == drawn_clean["trackStretches"]
    checks.check(bool(same), "a fix at 0 N 0 E changes neither the scale bar nor the drawn track",
                 f"{drawn and drawn['scale']} against {drawn_clean and drawn_clean['scale']}")


def overlap(a, b):
    """The boxes overlap by more than a hair both ways."""
    return min(a["right"], b["right"]) - max(a["left"], b["left"]) > 0.5 and \
        min(a["bottom"], b["bottom"]) - max(a["top"], b["top"]) > 0.5


def check_labels(checks, charts):
    touching = []
    for chart in charts:
        labels = chart["labels"]
        touching += [f"{chart['chart']}: '{a['text']}' on '{b['text']}'"
                     for i, a in enumerate(labels) for b in labels[i + 1:] if overlap(a, b)]
    checks.check(charts and not touching, f"no two labels overlap in {len(charts)} charts and maps",
                 "; ".join(touching[:8]))


def check_trend(checks, trend):
    complete = [s for s in SESSIONS if s[3]] + AFTER_SESSIONS
    checks.check(len(trend["points"]) == len(complete) and trend["values"] ==
                 [re.search(r": (\S+) Pkt\.", p)[1] for p in trend["points"]],
                 "each point of the penalty chart shows its value", f"{trend}")
    checks.check(len(trend["dates"]) == len(set(trend["dates"])) == len(complete),
                 "the penalty chart tells the sessions of one day apart", f"{trend['dates']}")


def check_page(checks, page):
    read = page["sessions"]
    numbers = [int(re.match(r"Sitzung (\d+):", s["heading"]).group(1)) for s in read]
    expected = list(range(len(SESSIONS) + len(AFTER_SESSIONS), 0, -1))
    checks.check(numbers == expected, "sessions newest first, numbered", f"{numbers} instead of {expected}")
    for shown in read:
        number = int(re.match(r"Sitzung (\d+):", shown["heading"]).group(1))
        check_map(checks, number, shown)
        date, _, deviations, complete = (SESSIONS + [(d, [], v, True) for d, v in AFTER_SESSIONS])[number - 1]
        day = f"{date[8:10]}.{date[5:7]}.{date[0:4]}, {date[11:16]} Uhr"
        checks.check(day in shown["heading"], f"Sitzung {number}: date and time", shown["heading"])
        checks.check(shown["charts"] == 1, f"Sitzung {number}: one chart", f"{shown['charts']} charts")
        if deviations is not None:
            check_bars(checks, number, shown, deviations)
    checks.check("2 Zeilen nicht erkannt" in page["text"], "unread lines counted on the page")
    checks.check(INJECTED in page["text"] and page["scripts"] == 0, "a line of markup shows as text",
                 f"{page['scripts']} scripts")
    checks.check("Vollst\u00e4ndig" in page["text"] and "Nicht beendet" in page["text"],
                 "complete and unfinished sessions said so")


# The Prognose window's colours, from the table both the window and the page are made from.
DELTA_BANDS = re.compile(r'\{DeltaBand::(\w+), "([\w-]+)", 0x([0-9a-fA-F]{6}), 0x[0-9a-fA-F]{6}, "[^"]*"\}')
# The charts' two directions and the window's bands they take their colour from.
CHART_DIRECTIONS = {"schnell": "FasterFar", "langsam": "SlowerFar"}

READ_LEGEND_COLOURS = r"""
(() => Object.fromEntries([...document.querySelectorAll('.legende span')]
  .map(s => [s.className, getComputedStyle(s).backgroundColor])))()
"""


def rgb_text(hex_colour):
    return "rgb({}, {}, {})".format(*(int(hex_colour[i:i + 2], 16) for i in (0, 2, 4)))


def check_legend_colours(checks, browser):
    """Each legend square shows the Prognose window's colour of its band."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "prognose", "DeltaBand.cpp")
    with open(source) as f:
        bands = {band: (css, rgb_text(colour)) for band, css, colour in DELTA_BANDS.findall(f.read())}
    expected = {css: colour for band, (css, colour) in bands.items() if band != "None"}
    expected.update({css: bands[band][1] for css, band in CHART_DIRECTIONS.items()})
    shown = browser.evaluate(READ_LEGEND_COLOURS)
    wrong = [f"{css}: {shown.get(css)} instead of {colour}" for css, colour in expected.items()
             if shown.get(css) != colour]
    unread = {"FasterFar", "Faster", "OnTime", "Slower", "SlowerFar"} - set(bands)
    checks.check(not unread and not wrong, "the legends' colours are the Prognose window's",
                 "; ".join(wrong) or f"{sorted(unread)} not read from {source}")


# (what, the text at its top, the text below its bottom, how many the page has)
PRINTED_CHARTS = [
    ("chart", "Abweichung in Sek.", "Abweichung von der Setzzeit in Sekunden", len(SESSIONS) + len(AFTER_SESSIONS)),
    ("map", "1A gegen Setzzeit 1", "Die Best\u00e4tigungsrunden auf der Strecke", 1),
]


def check_pdf(checks, pdf):
    """Each chart's and map's top text and its legend below on one page."""
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    pages = text.split("\f")
    for what, top_text, bottom_text, expected in PRINTED_CHARTS:
        marks = re.compile(re.escape(top_text) + "|" + re.escape(bottom_text))
        charts, cut = 0, []
        for index, page in enumerate(pages, 1):
            open_chart = False
            for mark in marks.finditer(page):
                top = mark.group(0) == top_text
                if top == open_chart:
                    cut.append(f"page {index}")
                open_chart = top
                charts += top
            if open_chart:
                cut.append(f"page {index}")
        checks.check(charts == expected, f"every {what} in the PDF", f"{charts} of {expected}")
        checks.check(not cut, f"no {what} cut across {len(pages) - 1} A4 pages", ", ".join(sorted(set(cut))))


def main():
    build = os.path.abspath(sys.argv[1])
    screenshot = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--screenshot" else None
    checks = Checks()
    with tempfile.TemporaryDirectory() as work:
        write_log(build, work)
        made = subprocess.run([os.path.join(build, "lapwatch-report")], cwd=work, capture_output=True, text=True)
        page_path = os.path.join(work, "RQZ_Auswertung.html")
        checks.check(made.returncode == 0 and os.path.exists(page_path), "lapwatch-report writes the page",
                     made.stderr)
        missing = subprocess.run([os.path.join(build, "lapwatch-report"), "nirgends.txt", "-o", "leer.html"],
                                 cwd=work, capture_output=True, text=True)
        checks.check(missing.returncode != 0 and "nicht gefunden" in missing.stderr
                     and not os.path.exists(os.path.join(work, "leer.html")),
                     "a missing log: a message, no page, non-zero exit", missing.stderr)
        browser = Browser(os.path.join(work, "profile"))
        try:
            browser.open_page("file://" + page_path)
            check_page(checks, browser.evaluate(READ_PAGE))
            check_legend_colours(checks, browser)
            check_labels(checks, browser.evaluate(READ_LABELS))
            check_trend(checks, browser.evaluate(READ_TREND))
            shown = browser.evaluate(READ_PAGE)
            clean_path = os.path.join(work, "ohne-ausreisser.html")
            subprocess.run([os.path.join(build, "lapwatch-report"), "--gps", os.path.join(work, GPS_WITHOUT_OUTLIER),
                            "-o", clean_path], cwd=work, capture_output=True, check=True)
            browser.call("Page.navigate", {"url": "file://" + clean_path})
            browser.wait_for_next_load()
            check_outlier_changes_nothing(checks, shown, browser.evaluate(READ_PAGE))
            browser.call("Page.navigate", {"url": "file://" + page_path})
            browser.wait_for_next_load()
            errors = browser.console_errors()
            checks.check(not errors, "no console error", "; ".join(errors))
            pdf = os.path.join(work, "page.pdf")
            printed = browser.call("Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})
            with open(pdf, "wb") as f:
                f.write(base64.b64decode(printed["data"]))
            check_pdf(checks, pdf)
            if screenshot:
                browser.call("Emulation.setDeviceMetricsOverride",
                             {"width": 760, "height": 2040, "deviceScaleFactor": 1, "mobile": False})
                shot = browser.call("Page.captureScreenshot", {"format": "png"})
                with open(screenshot, "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
        finally:
            browser.close()
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
