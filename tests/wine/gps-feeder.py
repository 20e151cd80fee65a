#!/usr/bin/env python3
"""A GPS receiver on a COM port of a Wine prefix, for the window tests.

Makes a pseudo-terminal, links its terminal side as $WINEPREFIX/dosdevices/comN
(the program opens \\\\.\\COMN as on Windows) and writes the sentences of an NMEA
file to it in real time: each at its own time of day after the first one's.

    gps-feeder.py DRIVE.nmea --port com7 [--prefix DIR] [--report FILE]
                  [--control FILE] [--unplug AT:FOR ...] [--garbage AT ...]

--prefix   the Wine prefix; default $WINEPREFIX.
--report   one line per event, flushed at once, so that a test can wait for
           them: "<monotonic seconds> <event> [<drive seconds> [<sentence>]]".
           Events: linked, started, sent, dropped (the terminal's buffer was
           full: nobody reads the port), garbage, unplugged, replugged, stopped,
           ended.
--control  a file the feeder watches for lines of commands: "start" begins
           the drive (without --control it begins at once), "stop" ends the
           feeder early. A test appends to it.
--unplug   AT:FOR, seconds of the drive: at AT the receiver goes away (the
           terminal is closed, the link removed) and comes back FOR seconds
           later as a new terminal under the same name. Sentences due meanwhile
           are lost, as from a receiver that is unplugged.
--garbage  AT, seconds of the drive: bytes a receiver sends after a reset or
           in a binary protocol are written before the sentence due then.

The feeder ends at the end of the drive, at "stop", or when killed; it removes
its link at the end.
"""

import argparse
import os
import sys
import time
import tty

# What a receiver can send besides sentences: binary protocol bytes, a line cut
# by a reset, a sentence with a wrong checksum, noise; ends with a line break
# so that the next sentence arrives whole.
GARBAGE = (b"\xb5\x62\x01\x07\x5c\x00\x10\x27\x00\x00\xe3\x07\x01\x01\xff\x00"
           b"$GPRMC,0942"
           b"\r\n$GPGGA,094200.00,5020.1360,N,00656.8500,E,1,08,0.9,1.0,M,,M,,*00\r\n"
           b"\x00\x00\xff\xfe$$**,,\x80\x81\x82 noise\r\n")

POLL_SECONDS = 0.05


def log(report, event, detail=""):
    if report:
        report.write(f"{time.monotonic():.6f} {event}{' ' + detail if detail else ''}\n")
        report.flush()


def time_of_day(sentence):
    """Seconds since midnight of an RMC or GGA sentence, else None."""
    fields = sentence.split(",")
    if len(fields) < 2 or not fields[0].startswith("$") or fields[0][3:] not in ("RMC", "GGA"):
        return None
    stamp = fields[1]
    try:
        return int(stamp[0:2]) * 3600 + int(stamp[2:4]) * 60 + float(stamp[4:])
    except ValueError:
        return None


def timed_sentences(path):
    """(drive seconds, bytes) for each line of the file, in its order; a line
    without a time goes with the one before; a drive across midnight goes on."""
    timed, first, day, last = [], None, 0.0, None
    with open(path, "rb") as file:
        for raw in file:
            line = raw.rstrip(b"\r\n")
            if not line:
                continue
            seconds = time_of_day(line.decode("ascii", "replace"))
            if seconds is not None:
                if last is not None and seconds + day < last - 43200:
                    day += 86400
                last = seconds + day
                if first is None:
                    first = last
            at = 0.0 if last is None else last - first
            timed.append((at, line + b"\r\n"))
    return timed


class Receiver:
    """The pseudo-terminal behind the COM port's link."""

    def __init__(self, link):
        self.link = link
        self.master = self.terminal = None

    def plug(self):
        self.master, self.terminal = os.openpty()
        # Raw: no echo back into the master, no change to CR LF.
        tty.setraw(self.terminal)
        os.set_blocking(self.master, False)
        if os.path.lexists(self.link):
            os.remove(self.link)
        os.symlink(os.ttyname(self.terminal), self.link)

    def unplug(self):
        if os.path.lexists(self.link):
            os.remove(self.link)
        for fd in (self.master, self.terminal):
            if fd is not None:
                os.close(fd)
        self.master = self.terminal = None

    def write(self, data):
        """False when the bytes did not fit: nobody reads the port."""
        try:
            return os.write(self.master, data) == len(data)
        except BlockingIOError:
            return False


class Control:
    """The commands appended to the control file, read as they come."""

    def __init__(self, path):
        self.path, self.offset = path, 0

    def commands(self):
        if not self.path or not os.path.exists(self.path):
            return []
        with open(self.path, "r", encoding="ascii", errors="replace") as file:
            file.seek(self.offset)
            text = file.read()
        complete = text[:text.rfind("\n") + 1]
        self.offset += len(complete)
        return complete.split()


def parse_pair(text):
    at, _, length = text.partition(":")
    return float(at), float(length)


def wait_for_start(control):
    if not control.path:
        return True
    while True:
        commands = control.commands()
        if "stop" in commands:
            return False
        if "start" in commands:
            return True
        time.sleep(POLL_SECONDS)


def sleep_until(instant, control):
    """False when "stop" came meanwhile."""
    while True:
        if "stop" in control.commands():
            return False
        left = instant - time.monotonic()
        if left <= 0:
            return True
        time.sleep(min(left, POLL_SECONDS))


def feed(sentences, receiver, control, report, unplugs, garbage_at):
    start = time.monotonic()
    log(report, "started")
    unplugs, garbage_at = sorted(unplugs), sorted(garbage_at)
    back_at = 0.0
    for at, sentence in sentences:
        if not sleep_until(start + at, control):
            log(report, "stopped")
            return
        while garbage_at and garbage_at[0] <= at:
            receiver.write(GARBAGE)
            log(report, "garbage", f"{garbage_at.pop(0):.3f}")
        while unplugs and unplugs[0][0] <= at:
            unplug_at, length = unplugs.pop(0)
            receiver.unplug()
            log(report, "unplugged", f"{unplug_at:.3f}")
            if not sleep_until(start + unplug_at + length, control):
                log(report, "stopped")
                return
            receiver.plug()
            back_at = unplug_at + length
            log(report, "replugged", f"{back_at:.3f}")
        if at < back_at:
            continue
        event = "sent" if receiver.write(sentence) else "dropped"
        log(report, event, f"{at:.3f} {sentence.decode('ascii', 'replace').strip()}")
    log(report, "ended")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("drive")
    parser.add_argument("--port", default="com7")
    parser.add_argument("--prefix", default=os.environ.get("WINEPREFIX", ""))
    parser.add_argument("--report")
    parser.add_argument("--control")
    parser.add_argument("--unplug", action="append", default=[], type=parse_pair)
    parser.add_argument("--garbage", action="append", default=[], type=float)
    args = parser.parse_args()
    if not args.prefix:
        sys.exit("gps-feeder: no Wine prefix (--prefix or WINEPREFIX)")

    sentences = timed_sentences(args.drive)
    report = open(args.report, "a", encoding="ascii") if args.report else None
    control = Control(args.control)
    receiver = Receiver(os.path.join(args.prefix, "dosdevices", args.port.lower()))
    receiver.plug()
    log(report, "linked", os.ttyname(receiver.terminal))
    try:
        if wait_for_start(control):
            feed(sentences, receiver, control, report, args.unplug, args.garbage)
        else:
            log(report, "stopped")
    finally:
        receiver.unplug()


if __name__ == "__main__":
    main()
