#!/usr/bin/env python3
"""A GPS receiver on a COM port of a Wine prefix, for the window tests.

Makes a pseudo-terminal, links its terminal side as $WINEPREFIX/dosdevices/comN
(the program opens \\\\.\\COMN as on Windows) and writes the sentences of an NMEA
file to it in real time: each at its own time of day after the first one's.

    gps-feeder.py DRIVE.nmea --port com7 [--prefix DIR] [--report FILE]
                  [--control FILE] [--unplug AT:FOR ...] [--garbage AT ...]
                  [--silent-for S] [--receiver-baud B] [--no-fix-for S]
                  [--watch-opens NAME ...]

--prefix   the Wine prefix; default $WINEPREFIX.
--report   one line per event, flushed at once, so that a test can wait for
           them: "<monotonic seconds> <event> [<drive seconds> [<sentence>]]".
           Events: linked, started, sent, dropped (the terminal's buffer was
           full: nobody reads the port), garbage, garbled, unplugged, replugged,
           opened, stopped, ended.
--control  a file the feeder watches for lines of commands: "start" begins
           the drive (without --control it begins at once; without "start"
           within five minutes the feeder ends), "stop" ends the feeder early.
           A test appends to it.
--unplug   AT:FOR, seconds of the drive: at AT the receiver goes away (the
           terminal is closed, the link removed) and comes back FOR seconds
           later as a new terminal under the same name. Sentences due meanwhile
           are lost, as from a receiver that is unplugged.
--garbage  AT, seconds of the drive: bytes a receiver sends after a reset or
           in a binary protocol are written before the sentence due then.
--silent-for  S: the receiver is there but sends nothing for S seconds after
           "start"; the drive begins then.
--receiver-baud  B: the receiver sends at B baud. While the terminal runs at
           another speed (the program sets it with SetCommState, which Wine
           passes on to the terminal), its bytes arrive as a UART at the
           wrong rate makes them: bytes that hold no sentence ("garbled").
--no-fix-for  S: the drive's first S seconds come without a position, as from
           a receiver without sky view.
--watch-opens  NAME: every opening of that file of the working folder is
           reported ("opened NAME"): Wine opens a sound file each time it
           plays it.

The feeder ends at the end of the drive, at "stop", or when killed; it removes
its link at the end.
"""

import argparse
import ctypes
import ctypes.util
import os
import struct
import sys
import termios
import threading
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
# A test that died before "start" leaves no feeder behind for long: Wine gives
# the test no handle on this process to end it with.
START_WITHIN_SECONDS = 300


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

    def __init__(self, link, baud=None):
        self.link, self.baud = link, baud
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

    def send(self, data):
        """The event of writing the bytes: sent, garbled (the terminal runs at
        another speed than the receiver) or dropped."""
        if self.baud and self.speed() != self.baud:
            return "garbled" if self.write(garbled(data)) else "dropped"
        return "sent" if self.write(data) else "dropped"

    def speed(self):
        """The terminal's input speed in baud, as the program set it; None if unknown."""
        return SPEEDS.get(termios.tcgetattr(self.terminal)[4])


SPEEDS = {getattr(termios, f"B{baud}"): baud
          for baud in (1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600)
          if hasattr(termios, f"B{baud}")}


def garbled(data):
    """What a UART at the wrong rate reads of the bytes: as many, none of them
    printable, so that no sentence survives."""
    return bytes(0x80 | (byte ^ 0x55) for byte in data)


def without_position(sentence):
    """An RMC or GGA of a receiver without a fix: status V, quality 0, no
    position; other sentences as they are."""
    body = sentence.rstrip(b"\r\n")
    if not body.startswith(b"$") or b"*" not in body:
        return sentence
    fields = body[1:body.rindex(b"*")].split(b",")
    kind = fields[0][2:]
    if kind == b"RMC" and len(fields) >= 10:
        fields[2] = b"V"
        fields[3:9] = [b""] * 6
    elif kind == b"GGA" and len(fields) >= 10:
        fields[2:10] = [b""] * 4 + [b"0", b"00", b"", b""]
    else:
        return sentence
    text = b",".join(fields)
    checksum = 0
    for byte in text:
        checksum ^= byte
    return b"$" + text + b"*%02X\r\n" % checksum


class OpenWatch(threading.Thread):
    """Reports each opening of files of the working folder, with inotify."""

    IN_OPEN = 0x20

    def __init__(self, names, report):
        super().__init__(daemon=True)
        self.report, self.watches = report, {}
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.fd = libc.inotify_init()
        for name in names:
            watch = libc.inotify_add_watch(self.fd, os.path.abspath(name).encode(), self.IN_OPEN)
            if watch >= 0:
                self.watches[watch] = name

    def run(self):
        while True:
            data = os.read(self.fd, 4096)
            while data:
                watch, _mask, _cookie, length = struct.unpack_from("iIII", data)
                if watch in self.watches:
                    log(self.report, "opened", self.watches[watch])
                data = data[16 + length:]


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
    give_up = time.monotonic() + START_WITHIN_SECONDS
    while time.monotonic() < give_up:
        commands = control.commands()
        if "stop" in commands:
            return False
        if "start" in commands:
            return True
        time.sleep(POLL_SECONDS)
    return False


def sleep_until(instant, control):
    """False when "stop" came meanwhile."""
    while True:
        if "stop" in control.commands():
            return False
        left = instant - time.monotonic()
        if left <= 0:
            return True
        time.sleep(min(left, POLL_SECONDS))


def feed(sentences, receiver, control, report, unplugs, garbage_at, silent_for=0.0):
    start = time.monotonic() + silent_for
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
        event = receiver.send(sentence)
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
    parser.add_argument("--silent-for", type=float, default=0.0)
    parser.add_argument("--receiver-baud", type=int)
    parser.add_argument("--no-fix-for", type=float, default=0.0)
    parser.add_argument("--watch-opens", action="append", default=[])
    args = parser.parse_args()
    if not args.prefix:
        sys.exit("gps-feeder: no Wine prefix (--prefix or WINEPREFIX)")

    sentences = [(at, without_position(sentence) if at < args.no_fix_for else sentence)
                 for at, sentence in timed_sentences(args.drive)]
    report = open(args.report, "a", encoding="ascii") if args.report else None
    if args.watch_opens:
        OpenWatch(args.watch_opens, report).start()
    control = Control(args.control)
    receiver = Receiver(os.path.join(args.prefix, "dosdevices", args.port.lower()), args.receiver_baud)
    receiver.plug()
    log(report, "linked", os.ttyname(receiver.terminal))
    try:
        if wait_for_start(control):
            feed(sentences, receiver, control, report, args.unplug, args.garbage, args.silent_for)
        else:
            log(report, "stopped")
    finally:
        receiver.unplug()


if __name__ == "__main__":
    main()
