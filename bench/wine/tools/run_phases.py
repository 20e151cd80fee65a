#!/usr/bin/env python3
"""Runs the Wine benchmarks' phases with the driver, under the display and
prefix that the calling shell has set up (scripts/wine-env.sh), and samples the
CPU time of the programs, the Wine server and the X server from /proc at the
marks that the driver prints during the cost phase.

    run_phases.py <out-dir> <driver.exe> <lapwatch.exe> <reference.exe> <sounds-dir>

Writes <out-dir>/<phase>.csv, cpu.csv and machine.json.
"""

import datetime
import json
import os
import re
import subprocess
import sys

PHASES = ["startup", "press", "ticks", "cost"]
# The program each cost subject runs, by the file name in its command line.
COST_PROGRAMS = {"stopwatch-aids": "lapwatch.exe", "reference": "lapwatch-reference.exe"}
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def windows_path(path):
    return subprocess.run(["winepath", "-w", path], check=True, capture_output=True,
                          text=True).stdout.strip()


def read(path, mode="r"):
    try:
        with open(path, mode) as f:
            return f.read()
    except OSError:
        return b"" if "b" in mode else ""


def processes():
    """(pid, command line, environment) of every process we may look at."""
    for name in os.listdir("/proc"):
        if name.isdigit():
            yield int(name), read(f"/proc/{name}/cmdline", "rb"), read(f"/proc/{name}/environ", "rb")


def in_our_prefix(environ):
    return ("WINEPREFIX=" + os.environ["WINEPREFIX"]).encode() + b"\0" in environ + b"\0"


def program_file(cmdline):
    """The file name of the program that a Wine process runs, from its command
    line, whose first element Wine sets to the Windows path of the program."""
    first = cmdline.split(b"\0")[0].lower()
    if b".exe" not in first:
        return b""
    return re.split(rb"[\\/]", first.split(b".exe")[0] + b".exe")[-1]


def find_wine_process(file_name):
    for pid, cmdline, environ in processes():
        if program_file(cmdline) == file_name.lower().encode() and in_our_prefix(environ):
            return pid
    return None


def find_wineserver():
    for pid, cmdline, environ in processes():
        if os.path.basename(cmdline.split(b"\0")[0]).startswith(b"wineserver") and in_our_prefix(environ):
            return pid
    return None


def find_x_server():
    """The Xvfb that scripts/wine-env.sh started from the shell that started us."""
    for pid, _, _ in processes():
        stat = read(f"/proc/{pid}/stat")
        if stat.startswith(f"{pid} (Xvfb)") and int(stat.rsplit(")", 1)[1].split()[1]) == os.getppid():
            return pid
    return None


def cpu_ms(pid):
    """User plus system time of every thread of the process, in milliseconds."""
    fields = read(f"/proc/{pid}/stat").rsplit(")", 1)[1].split() if pid else []
    if len(fields) < 13:
        return None
    return (int(fields[11]) + int(fields[12])) * 1000.0 / CLOCK_TICKS


def sample(subject):
    return {
        "program": cpu_ms(find_wine_process(COST_PROGRAMS[subject])),
        "wineserver": cpu_ms(find_wineserver()),
        "xserver": cpu_ms(find_x_server()),
    }


def run_phase(phase, out_dir, exes, cpu_rows):
    command = ["wine", exes["driver"], phase, windows_path(os.path.join(out_dir, phase + ".csv")),
               windows_path(os.path.join(out_dir, "work")), windows_path(exes["lapwatch"]),
               windows_path(exes["reference"]), windows_path(exes["sounds"])]
    started = {}
    with subprocess.Popen(command, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True) as driver:
        for line in driver.stdout:
            words = line.split()
            if len(words) != 4 or words[0] != "MARK":
                continue
            _, event, subject, round_ = words
            now = sample(subject)
            if event == "begin":
                started[(subject, round_)] = now
                continue
            before = started.pop((subject, round_))
            for part, value in now.items():
                spent = None if value is None or before[part] is None else value - before[part]
                cpu_rows.append(f"{subject},{round_},{part},{'' if spent is None else f'{spent:.0f}'}")
    if driver.returncode != 0:
        sys.exit(f"run_phases: the driver's {phase} phase failed (status {driver.returncode})")


def machine():
    cpu_model = next((line.split(":", 1)[1].strip() for line in read("/proc/cpuinfo").splitlines()
                      if line.startswith("model name")), "unknown")
    wine = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
    return {"nproc": os.cpu_count(), "cpu": cpu_model, "wine": wine,
            "date": datetime.datetime.now().strftime("%Y-%m-%d %H:%M"),
            "loadavg_before": read("/proc/loadavg").split()[:3]}


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    out_dir = os.path.abspath(sys.argv[1])
    exes = dict(zip(["driver", "lapwatch", "reference", "sounds"], map(os.path.abspath, sys.argv[2:])))
    info = machine()
    cpu_rows = ["subject,round,part,cpu_ms"]
    for phase in PHASES:
        print(f"bench: {phase}", flush=True)
        run_phase(phase, out_dir, exes, cpu_rows)
    info["loadavg_after"] = read("/proc/loadavg").split()[:3]
    with open(os.path.join(out_dir, "cpu.csv"), "w") as f:
        f.write("\n".join(cpu_rows) + "\n")
    with open(os.path.join(out_dir, "machine.json"), "w") as f:
        json.dump(info, f, indent=1)


if __name__ == "__main__":
    main()
