#!/usr/bin/env python3
"""Turns the raw observations of a bench run into bench/RESULTS.md and its plots.

    report.py <out-dir> <bench-dir>

Reads from <out-dir> what run_phases.py and the host benchmark left there
(press.csv, ticks.csv, cost.csv, cpu.csv, startup.csv, host.json,
machine.json and the programs' log files under work/), and writes
<bench-dir>/RESULTS.md, press-error.svg and tick-intervals.svg.
"""

import collections
import csv
import json
import math
import os
import re
import statistics
import sys

import svgplot

STOPWATCH, PRECISE, AIDS, REFERENCE = "stopwatch", "stopwatch-precise", "stopwatch-aids", "reference"
PRESS_SUBJECTS = [STOPWATCH, PRECISE, REFERENCE]
NAMES = {
    STOPWATCH: "stopwatch, today's mode",
    PRECISE: "stopwatch, precise=1",
    AIDS: "stopwatch, every aid on",
    REFERENCE: "reference",
}
BIN_MS = 10  # one hundredth, the resolution of every recorded time
TIME = re.compile(rb"(\d{2}):(\d{2})\.(\d{2})")
LOG_SEGMENT = re.compile(rb"^[^:]+:\s+(\d{2}:\d{2}\.\d{2})")


# ---- figures ----------------------------------------------------------------

def percentile(values, q):
    """Linear interpolation between closest ranks (numpy's default)."""
    ordered = sorted(values)
    position = (len(ordered) - 1) * q
    low = math.floor(position)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (position - low)


def spread(values):
    return {"min": min(values), "median": statistics.median(values), "p99": percentile(values, 0.99),
            "max": max(values)}


def ms(value, digits=1):
    return f"{value:.{digits}f}"


def quartet(figures, digits=1):
    return " / ".join(ms(figures[k], digits) for k in ("min", "median", "p99", "max"))


def read_csv(out_dir, name):
    with open(os.path.join(out_dir, name), newline="") as f:
        return list(csv.DictReader(f))


def hundredths(text):
    match = TIME.search(text.encode())
    minutes, seconds, hundredths_ = (int(g) for g in match.groups())
    return (minutes * 60 + seconds) * 100 + hundredths_


# ---- press-to-record error --------------------------------------------------

def stopwatch_log(folder):
    """Segment hundredths by (session, segment), from RQZ_Logfile.txt."""
    with open(os.path.join(folder, "RQZ_Logfile.txt"), "rb") as f:
        text = f.read()
    logged = {}
    for session, block in enumerate(text.split(b"Start Session:")[1:], 1):
        segment = 0
        for line in block.split(b"\r\n"):
            match = LOG_SEGMENT.match(line)
            if match:
                segment += 1
                logged[(session, segment)] = hundredths(match.group(1).decode())
    return logged


def reference_log(folder):
    """Segment hundredths by (trial, the reference's own segment number): the
    reference is started afresh for each trial and numbers its segments from 1."""
    logged = {}
    trial = 0
    with open(os.path.join(folder, "reference-log.txt"), "rb") as f:
        for line in f.read().split(b"\r\n"):
            if line.strip():
                number, time = line.split(b" ", 1)
                trial += int(number) == 1
                logged[(trial, int(number))] = hundredths(time.decode())
    return logged


def press_errors(out_dir):
    """Per subject, in the order pressed: trial, segment, true ms, and the hundredths
    recorded in the window and in the log (None when the log lacks the segment)."""
    rows = read_csv(out_dir, "press.csv")
    samples = collections.defaultdict(list)
    for subject in PRESS_SUBJECTS:
        folder = os.path.join(out_dir, "work", "press-" + subject)
        if subject == REFERENCE:
            logged = reference_log(folder)
        else:
            logged = stopwatch_log(folder)
        for row in (r for r in rows if r["subject"] == subject):
            number = int(row["shown"].split()[0]) if subject == REFERENCE else int(row["segment"])
            key = (int(row["trial"]), number)
            samples[subject].append({"trial": int(row["trial"]), "segment": int(row["segment"]),
                                     "true": float(row["true_ms"]), "after": float(row["shown_after_ms"]),
                                     "window": hundredths(row["shown"]),
                                     "log": logged.get(key)})
    return samples


def beyond_bin(error):
    """The part of true - recorded that truncation to hundredths does not explain."""
    return error - min(max(error, 0.0), BIN_MS)


def error_figures(samples, source):
    pairs = [(s["true"], s[source]) for s in samples if s[source] is not None]
    raw = [t - BIN_MS * h for t, h in pairs]
    return {
        "n": len(pairs),
        "raw": raw,
        "error": spread(raw),
        "truncated": spread([BIN_MS * math.floor(t / BIN_MS) - BIN_MS * h for t, h in pairs]),
        "beyond": spread([abs(beyond_bin(e)) for e in raw]),
        "exact": sum(1 for t, h in pairs if math.floor(t / BIN_MS) == h),
    }


# ---- ticks, cost, start-up, host -------------------------------------------

def windows(rows, time_key, text_key):
    """(subject, round) -> (begin, end) of the measured spans."""
    spans = collections.defaultdict(dict)
    for row in rows:
        if row[text_key] in ("#begin", "#end", "begin", "end"):
            spans[(row["subject"], row["round"])][row[text_key].lstrip("#")] = float(row[time_key])
    return {key: (span["begin"], span["end"]) for key, span in spans.items()}


def tick_figures(out_dir):
    rows = read_csv(out_dir, "ticks.csv")
    spans = windows(rows, "t_ms", "text")
    intervals, changes, seconds = collections.defaultdict(list), collections.Counter(), collections.Counter()
    for (subject, round_), (begin, end) in spans.items():
        instants = [float(r["t_ms"]) for r in rows if r["subject"] == subject and r["round"] == round_
                    and not r["text"].startswith("#") and begin <= float(r["t_ms"]) <= end]
        intervals[subject] += [b - a for a, b in zip(instants, instants[1:])]
        changes[subject] += len(instants)
        seconds[subject] += (end - begin) / 1000
    return {s: {"intervals": intervals[s], "spread": spread(intervals[s]), "per_second": changes[s] / seconds[s]}
            for s in intervals}


def cost_figures(out_dir, ticks):
    spans = windows(read_csv(out_dir, "cost.csv"), "t_ms", "event")
    seconds = collections.Counter()
    for (subject, _), (begin, end) in spans.items():
        seconds[subject] += (end - begin) / 1000
    spent = collections.defaultdict(collections.Counter)
    missing = set()
    for row in read_csv(out_dir, "cpu.csv"):
        if row["cpu_ms"] == "":
            missing.add((row["subject"], row["part"]))
        else:
            spent[row["subject"]][row["part"]] += float(row["cpu_ms"])
    figures = {}
    for subject, parts in spent.items():
        tick_count = ticks[subject]["per_second"] * seconds[subject]
        figures[subject] = {
            "seconds": seconds[subject],
            "ticks": tick_count,
            "parts": {part: None if (subject, part) in missing else parts[part]
                      for part in ("program", "wineserver", "xserver")},
        }
        program, server = figures[subject]["parts"]["program"], figures[subject]["parts"]["wineserver"]
        figures[subject]["per_tick"] = None if None in (program, server) else (program + server) / tick_count
    return figures


def startup_figures(out_dir):
    runs = collections.defaultdict(list)
    warmup = {}
    for row in read_csv(out_dir, "startup.csv"):
        if row["run"] == "0":
            warmup[row["subject"]] = float(row["ms"])
        else:
            runs[row["subject"]].append(float(row["ms"]))
    return {s: {"runs": v, "median": statistics.median(v), "min": min(v), "max": max(v), "warmup": warmup.get(s)}
            for s, v in runs.items()}


def host_figures(out_dir):
    with open(os.path.join(out_dir, "host.json")) as f:
        data = json.load(f)
    return [(b["name"], b["real_time"], b["cpu_time"], b["time_unit"], b["iterations"]) for b in data["benchmarks"]
            if "real_time" in b]  # complexity rows (BigO, RMS) carry no times


def host_real_ms(out_dir, names):
    """The real times of the named host benchmarks, in ms, in that order; None if any is missing."""
    with open(os.path.join(out_dir, "host.json")) as f:
        data = json.load(f)
    real = {b["name"]: b["real_time"] * {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
            for b in data["benchmarks"] if "real_time" in b}
    if any(name not in real for name in names):
        return None
    return tuple(real[name] for name in names)


def replay_figures(out_dir):
    """The replay of a long trial and its reference, in ms."""
    return host_real_ms(out_dir, ("ReplayLongTrial", "ReplayLongTrialReference"))


def prognose_figures(out_dir):
    """One fix's Prognose, steady and after a dropout, and the clock tick's core work, in µs."""
    times = host_real_ms(out_dir, ("PrognoseFix", "PrognoseFixAfterDropout", "ClockTick"))
    return times and tuple(1000.0 * value for value in times)


# The phases of the Wine session with every aid on that the host benchmarks
# ClockTick and WindowCallsPerTick run from the start-up on, by their names there.
HOST_PHASES = {"set_time_1": "set time 1", "lap_1A": "lap 1A", "past_countdown": "lap 1A after the countdown's GO!"}


def tick_phases(out_dir):
    """Per phase: the core's CPU time of a tick in microseconds, and the calls that
    reach the window in one tick (counted behind the control mirror)."""
    with open(os.path.join(out_dir, "host.json")) as f:
        data = json.load(f)
    phases = collections.defaultdict(dict)
    for b in data["benchmarks"]:
        match = re.match(r"(ClockTick|WindowCallsPerTick)/(\w+)", b["name"])
        if not match or match.group(2) not in HOST_PHASES:
            continue
        figures = phases[match.group(2)]
        if match.group(1) == "ClockTick":
            figures["tick_us"] = b["cpu_time"] * {"ms": 1e3, "us": 1.0, "ns": 1e-3}[b["time_unit"]]
        else:
            figures["calls"] = b["window_calls_per_tick"]
    return {p: phases[p] for p in HOST_PHASES if {"tick_us", "calls"} <= phases[p].keys()}


def window_calls_text(phases):
    if not phases:
        return "n/a"
    return ("; ".join(f"{HOST_PHASES[p]} {f['calls']:.2f}" for p, f in phases.items())
            + " (host benchmark WindowCallsPerTick, from the start-up on, with the stopwatch.ini of the Wine session:"
            " every aid on)")


# ---- the page ---------------------------------------------------------------

def verdict(value, limit):
    return "met" if value <= limit else f"**missed** ({value / limit:.2f}x the limit)"


def goals_table(press, ticks, cost, startup, replay, phases, prognose):
    rows = []

    def ratio_goal(name, subject_value, reference_value, limit, unit, facts):
        ratio = subject_value / reference_value
        rows.append((name, f"{ms(subject_value, 3 if unit == 'ms CPU' else 1)} vs {ms(reference_value, 3 if unit == 'ms CPU' else 1)} {unit}",
                     f"{ratio:.2f}x", f"<= {limit}x", verdict(ratio, limit), facts))

    def per_tick(subject):
        value = cost[subject]["per_tick"]
        return "n/a" if value is None else ms(value, 2)

    sw_cost, ref_cost = cost[AIDS], cost[REFERENCE]
    if sw_cost["per_tick"] is not None and ref_cost["per_tick"] is not None:
        p = {s: {k: (v / cost[s]["ticks"] if v is not None else None) for k, v in cost[s]["parts"].items()}
             for s in (AIDS, REFERENCE)}
        ratio_goal("CPU per tick (program + Wine server)", sw_cost["per_tick"], ref_cost["per_tick"], 1.2, "ms CPU",
                   f"program {ms(p[AIDS]['program'], 3)} vs {ms(p[REFERENCE]['program'], 3)} ms per tick, "
                   f"Wine server {ms(p[AIDS]['wineserver'], 3)} vs {ms(p[REFERENCE]['wineserver'], 3)} ms per tick")
    ratio_goal("Tick interval p99", ticks[AIDS]["spread"]["p99"], ticks[REFERENCE]["spread"]["p99"], 1.1, "ms",
               f"median {ms(ticks[AIDS]['spread']['median'])} vs {ms(ticks[REFERENCE]['spread']['median'])} ms; "
               f"{ms(ticks[AIDS]['per_second'])} vs {ms(ticks[REFERENCE]['per_second'])} read-out changes per second; "
               f"CPU per tick (program + Wine server) {per_tick(AIDS)} vs {per_tick(REFERENCE)} ms "
               "against a timer period of 10 ms")
    today, ref = press[STOPWATCH]["window"], press[REFERENCE]["window"]
    ratio_goal("Press-to-record error p99, today's mode (window)", today["error"]["p99"], ref["error"]["p99"], 1.1,
               "ms", f"median {ms(today['error']['median'])} vs {ms(ref['error']['median'])} ms; "
               f"recorded hundredths equal the true interval's truncated in {today['exact']} of {today['n']} "
               f"vs {ref['exact']} of {ref['n']} segments; press to read-out shown p99 "
               f"{ms(press[STOPWATCH]['after']['p99'])} vs {ms(press[REFERENCE]['after']['p99'])} ms; "
               f"segments closed with the previous segment's time {press[STOPWATCH]['repeated']} vs "
               f"{press[REFERENCE]['repeated']}")
    ratio_goal("Start-up, median of 5", startup[STOPWATCH]["median"], startup[REFERENCE]["median"], STARTUP_GOAL, "ms",
               f"fastest {ms(startup[STOPWATCH]['min'], 0)} vs {ms(startup[REFERENCE]['min'], 0)} ms")
    precise = press[PRECISE]["window"]
    value = precise["beyond"]["p99"]
    rows.append(("Precise mode: error beyond the recorded hundredth, p99 (window)", f"{ms(value)} ms", "",
                 "<= 2 ms", verdict(max(value, 1e-9), 2.0),
                 f"recorded hundredths equal the true interval's truncated in {precise['exact']} of {precise['n']} "
                 f"segments; true - recorded median {ms(precise['error']['median'])}, p99 "
                 f"{ms(precise['error']['p99'])} ms; segments closed with the previous segment's time "
                 f"{press[PRECISE]['repeated']}"))
    if replay:
        trial, reference = replay
        rows.append(("Replay of a 3.5-hour trial (host, `lapwatch-replay`'s whole run)",
                     f"{ms(trial, 0)} vs {ms(reference, 0)} ms", f"{trial / reference:.2f}x", "< 1000 ms",
                     verdict(trial, 1000.0), "host benchmarks ReplayLongTrial and ReplayLongTrialReference: "
                     "1.26 million ticks; the reference only shows the clock's text each tick"))
    if prognose:
        fix, after_dropout, tick = prognose
        worst = max(fix, after_dropout)
        rows.append(("Prognose: one fix's delta (host, 20.8 km set lap traced at 25 Hz)",
                     f"{worst:.2f} vs {tick:.2f} µs", f"{worst / tick:.1f}x", "< 50 µs", verdict(worst, 50.0),
                     f"host benchmarks PrognoseFix ({fix:.2f} µs, fix after fix), PrognoseFixAfterDropout "
                     f"({after_dropout:.2f} µs, each fix 5 s after the last) and ClockTick (the tick's core work)"))
    lines = ["| goal | stopwatch vs reference | ratio | goal | result | measured facts |",
             "|---|---|---|---|---|---|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    lines.append(f"| Window-system calls per tick | {window_calls_text(phases)} | | | | |")
    return lines, {row[0] for row in rows if row[4] != "met"}


# Why each goal may be missed, shown only for the goals a run misses; each
# reason states the figures of this run that it rests on.

def cpu_reason(f):
    phases, cost = f["phases"], f["cost"]
    if not phases:
        return []
    program = cost[AIDS]["parts"]["program"]
    program_per_tick = "n/a" if program is None else ms(program / cost[AIDS]["ticks"], 3)
    return [
        "- *CPU per tick.* From the start-up on with the Wine session's settings, the stopwatch's tick makes "
        + ", ".join(f"{v['calls']:.2f} window calls in {HOST_PHASES[p]}"
                    for p, v in phases.items())
        + " (host benchmark WindowCallsPerTick). The core's own work of a tick "
        "takes " + ", ".join(f"{v['tick_us']:.2f} µs in {HOST_PHASES[p]}" for p, v in phases.items())
        + f" on the host (ClockTick), against {program_per_tick} ms of the program's CPU per tick under Wine: "
        "the rest is Wine's handling of the timer message and of those calls."]


def tick_reason(f):
    cost, machine = f["cost"], f["machine"]
    if cost[AIDS]["per_tick"] is None or cost[REFERENCE]["per_tick"] is None:
        return []
    return [f"- *Tick interval and press-to-record error.* Both follow a tick's cost: the stopwatch's tick costs "
            f"{ms(cost[AIDS]['per_tick'], 3)} ms of CPU (program + Wine server) against the reference's "
            f"{ms(cost[REFERENCE]['per_tick'], 3)} ms, which leaves it less of the timer period on a busy machine "
            f"(load average {' '.join(machine['loadavg_before'])} before the Wine phases, "
            f"{' '.join(machine['loadavg_after'])} after)."]


def precise_reason(f):
    after = f["press"][PRECISE]["after"]
    return [f"- *Precise mode.* The program reads the clock when it handles the key-down, not when the driver posts "
            f"it: from posting a press to seeing its read-out took {ms(after['median'])} ms (median) and "
            f"{ms(after['p99'])} ms (p99), and a segment carries the wait of both its presses."]


def startup_reason(f):
    fastest = {s: f["startup"][s]["min"] for s in (STOPWATCH, REFERENCE)}
    ratio = fastest[STOPWATCH] / fastest[REFERENCE]
    verdict_text = ("misses the goal as well, so the load of the machine does not explain the miss"
                    if ratio > STARTUP_GOAL else "meets the goal, so the median's miss comes with the load of this run")
    return [f"- *Start-up.* The fastest start, {ms(fastest[STOPWATCH], 0)} vs {ms(fastest[REFERENCE], 0)} ms "
            f"({ratio:.2f}x), {verdict_text}."]


STARTUP_GOAL = 1.3
MISSED_GOAL_REASONS = [
    ({"CPU per tick (program + Wine server)"}, cpu_reason),
    ({"Tick interval p99", "Press-to-record error p99, today's mode (window)"}, tick_reason),
    ({"Precise mode: error beyond the recorded hundredth, p99 (window)"}, precise_reason),
    ({"Start-up, median of 5"}, startup_reason),
]


def press_section(press):
    lines = ["| program | source | segments | true - recorded, ms: min / median / p99 / max "
             "| truncated true - recorded, ms: min / median / p99 / max "
             "| beyond the hundredth, ms: min / median / p99 / max "
             "| recorded = truncated true |",
             "|---|---|---|---|---|---|---|"]
    for subject in PRESS_SUBJECTS:
        for source in ("window", "log"):
            f = press[subject][source]
            lines.append(f"| {NAMES[subject]} | {source} | {f['n']} | {quartet(f['error'])} | {quartet(f['truncated'])} "
                         f"| {quartet(f['beyond'])} | {f['exact']} of {f['n']} |")
    lines += ["", "From posting a press to seeing the closed segment's read-out (polled about every millisecond; "
              "includes the program's handling of the press):", "",
              "| program | min / median / p99 / max, ms |", "|---|---|"]
    lines += [f"| {NAMES[s]} | {quartet(press[s]['after'])} |" for s in PRESS_SUBJECTS]
    return lines


def agreement(samples):
    return sum(1 for s in samples if s["window"] == s["log"]), len(samples)


def repeated_times(samples):
    """Segments recorded with the time of the segment before, though their true
    lengths differ by more than a hundredth: no tick ran between the two presses."""
    return sum(1 for a, b in zip(samples, samples[1:])
               if a["trial"] == b["trial"] and a["window"] == b["window"] and abs(a["true"] - b["true"]) > BIN_MS)


def write_page(bench_dir, machine, press, samples, ticks, cost, startup, host, replay, phases, prognose):
    lines = [
        "# Benchmarks under Wine",
        "",
        "Written by `bash scripts/bench.sh` (figures of one run; rerun to refresh). The stopwatch",
        "(`build/win/ui/lapwatch.exe`) is compared with a reference program built the same way",
        "(`bench/wine/reference`: a dialog whose one static a 10 ms window timer rewrites, which closes a",
        "segment on Space with the last tick's value, like the stopwatch) in the same run, under Wine in a",
        "virtual display. The driver (`bench/wine/driver`) operates both from outside with the toolkit that the",
        "window tests use (`tests/wine`).",
        "",
        f"Machine: {machine['nproc']} processors, {machine['cpu']}; {machine['wine']}; {machine['date']}. "
        f"Load average before the Wine phases {' '.join(machine['loadavg_before'])}, after "
        f"{' '.join(machine['loadavg_after'])} (the machine is shared; every ratio compares programs measured "
        "in the same run, alternating).",
        "",
        "## Goals",
        "",
    ]
    table, missed = goals_table(press, ticks, cost, startup, replay, phases, prognose)
    lines += table
    figures = {"press": press, "cost": cost, "startup": startup, "phases": phases, "machine": machine}
    reasons = [reason(figures) for goals, reason in MISSED_GOAL_REASONS if missed & goals]
    if reasons:
        lines += ["", "Why a goal is missed, as far as the code and these figures show it:", ""]
        lines += [line for reason in reasons for line in reason]
    lines += [
        "",
        "## Press-to-record error",
        "",
        "The driver posts `WM_KEYDOWN` of `VK_SPACE` to the focused control at instants of its own",
        "`QueryPerformanceCounter` clock, 10 trials of 12 presses with segments of 50 ms to 3 s (log-uniform, the",
        "same fixed pattern for every program, each press after a tick of the program's clock), key lock off,",
        "logging on and the clock in hundredths. The programs take turns trial by",
        "trial, each started afresh for its trial, and both are read the same way: the read-outs asked from the",
        "program with `WM_GETTEXT`, about every millisecond, until the press shows. Each closed segment's read-out",
        "(window) and log line (log) is compared with the interval between the two presses as the driver",
        "measured it. Recorded times are hundredths, truncated: a true interval of 1234.9 ms recorded as",
        "12.34 s is an error of 4.9 ms, all of it truncation. *Truncated true - recorded* compares with the true",
        "interval truncated to hundredths (0 is a perfect record); *beyond the hundredth* is how far the true",
        "interval lies outside the 10 ms that the recorded hundredth stands for (0 when truncation explains the",
        "whole error), a lower bound of the error in milliseconds of the program's own measurement.",
        "",
    ]
    lines += press_section(press)
    lines.append("")
    for subject in PRESS_SUBJECTS:
        same, total = agreement(samples[subject])
        lines.append(f"- {NAMES[subject]}: log and window agree in {same} of {total} segments; "
                     f"{press[subject]['repeated']} segments show the time of the segment before them "
                     "although the true lengths differ (no tick ran between the two presses).")
    lines += ["", "![true - recorded, window](press-error.svg)", "",
              "## Tick regularity", "",
              "Two alternating rounds per program of a 30 s session with every aid on (stopwatch: countdown, key",
              "lock, seconds bar, sound, clock in hundredths; see `bench/wine/driver/AidsSession.h`). The driver",
              "polls the clock read-out's text about every millisecond with `InternalGetWindowText`: under Wine",
              "this asks the Wine server, which holds a copy of every window text, so no message reaches the",
              "program and its thread does no extra work; the cost is one server request per poll, the same for",
              "both programs. An interval is the time between two observed changes of the read-out (resolution",
              "about 1 ms).",
              "",
              "| program | intervals | p50, ms | p99, ms | max, ms | changes per second |",
              "|---|---|---|---|---|---|"]
    for subject in (AIDS, REFERENCE):
        t = ticks[subject]
        lines.append(f"| {NAMES[subject]} | {len(t['intervals'])} | {ms(t['spread']['median'])} | "
                     f"{ms(t['spread']['p99'])} | {ms(t['spread']['max'])} | {ms(t['per_second'])} |")
    lines += ["", "![tick intervals](tick-intervals.svg)", "",
              "## Cost", "",
              "The same sessions, unobserved, two alternating rounds per program, 30 s each; CPU time (user +",
              "system, all threads) from `/proc/<pid>/stat` of the program's Wine process, of the Wine server",
              "and of the X server (Xvfb) between the driver's marks. Ticks = measured span x the program's read-out",
              "changes per second from the tick regularity run.",
              "",
              "| program | span, s | program CPU, ms | Wine server CPU, ms | X server CPU, ms | ticks | "
              "program + Wine server per tick, ms | CPU share of one core |",
              "|---|---|---|---|---|---|---|---|"]
    for subject in (AIDS, REFERENCE):
        c = cost[subject]
        parts = c["parts"]

        def shown(v):
            return "n/a" if v is None else ms(v, 0)

        total = None if c["per_tick"] is None else (parts["program"] + parts["wineserver"]) / (c["seconds"] * 10)
        lines.append(f"| {NAMES[subject]} | {ms(c['seconds'])} | {shown(parts['program'])} | "
                     f"{shown(parts['wineserver'])} | {shown(parts['xserver'])} | {c['ticks']:.0f} | "
                     f"{'n/a' if c['per_tick'] is None else ms(c['per_tick'], 3)} | "
                     f"{'n/a' if total is None else ms(total) + ' %'} |")
    lines += [f"| Window-system calls per tick | {window_calls_text(phases)} | | | | | | |",
              "", "## Start-up", "",
              "From just before `CreateProcess` to the main window being visible (polled every millisecond),",
              "alternating, after one warm-up start of each (shown apart).", "",
              "| program | median, ms | min, ms | max, ms | runs, ms | warm-up, ms |", "|---|---|---|---|---|---|"]
    for subject in (STOPWATCH, REFERENCE):
        s = startup[subject]
        lines.append(f"| {NAMES[subject]} | {ms(s['median'], 0)} | {ms(s['min'], 0)} | {ms(s['max'], 0)} | "
                     f"{', '.join(ms(v, 0) for v in s['runs'])} | {ms(s['warmup'], 0)} |")
    lines += ["", "## Core on the host", "",
              "`build/host/bench/lapwatch_bench` (Google Benchmark, native, simulated platform).", "",
              "| benchmark | real time | CPU time | iterations |", "|---|---|---|---|"]
    for name, real, cpu, unit, iterations in host:
        lines.append(f"| {name} | {real:.1f} {unit} | {cpu:.1f} {unit} | {iterations} |")
    with open(os.path.join(bench_dir, "RESULTS.md"), "w") as f:
        f.write("\n".join(lines) + "\n")



def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out_dir, bench_dir = sys.argv[1:]
    with open(os.path.join(out_dir, "machine.json")) as f:
        machine = json.load(f)
    samples = press_errors(out_dir)
    press = {s: {"window": error_figures(samples[s], "window"), "log": error_figures(samples[s], "log"),
                 "after": spread([sample["after"] for sample in samples[s]]), "repeated": repeated_times(samples[s])}
             for s in PRESS_SUBJECTS}
    ticks = tick_figures(out_dir)
    cost = cost_figures(out_dir, ticks)
    startup = startup_figures(out_dir)
    write_page(bench_dir, machine, press, samples, ticks, cost, startup, host_figures(out_dir), replay_figures(out_dir),
               tick_phases(out_dir), prognose_figures(out_dir))
    # The few segments closed without a tick since the press lie hundreds of
    # milliseconds out; the table has them, the plot shows the bulk.
    errors = [e for s in PRESS_SUBJECTS for e in press[s]["window"]["raw"]]
    with open(os.path.join(bench_dir, "press-error.svg"), "w") as f:
        f.write(svgplot.cdf_svg([(NAMES[s], press[s]["window"]["raw"]) for s in PRESS_SUBJECTS],
                                "Press-to-record error (window read-out)",
                                "true interval - recorded time, ms (axis from -10; lower values drawn at its edge)",
                                (-10, max(errors))))
    with open(os.path.join(bench_dir, "tick-intervals.svg"), "w") as f:
        f.write(svgplot.cdf_svg([(NAMES[s], ticks[s]["intervals"]) for s in (AIDS, REFERENCE)],
                                "Intervals between clock read-out changes", "interval, ms"))


if __name__ == "__main__":
    main()
