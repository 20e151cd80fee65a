#!/usr/bin/env python3
"""A GPS receiver on a COM port of a Wine prefix, for the window tests.

Makes a pseudo-terminal, links its terminal side as $WINEPREFIX/dosdevices/comN
(the program opens \\\\.\\COMN as on Windows) and writes the sentences of an NMEA
file to it in real time: each at its own time of day after the first one's.

    gps-feeder.py DRIVE.nmea --port com7 [--prefix DIR] [--report FILE]
                  [--control FILE] [--unplug AT:FOR ...] [--garbage AT ...]
                  [--receiver-baud B] [--receiver mediatek|ublox|deaf]
                  [--silent-for S] [--no-fix-for S] [--watch-opens NAME ...]

--prefix   the Wine prefix; default $WINEPREFIX.
--report   one line per event, flushed at once, so that a test can wait for
           them: "<monotonic seconds> <event> [<drive seconds> [<sentence>]]".
           Events: linked, started, sent, dropped (the terminal's buffer was
           full: nobody reads the port), garbage, garbled, unplugged, replugged,
           heard, rate, opened, stopped, ended.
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
--receiver-baud  B: the receiver sends at B baud. While the terminal runs at
           another speed (the program sets it with SetCommState, which Wine
           passes on to the terminal), its bytes arrive as a UART at the
           wrong rate makes them: bytes that hold no sentence ("garbled").
--receiver  a receiver that reads what the program writes to the port and
           answers as its maker's protocol description says: "mediatek" (PMTK
           commands), "ublox" (UBX frames) or "deaf" (ignores everything). It
           starts at 1 Hz with its maker's usual sentences, at --receiver-baud
           (default 9600), and sends only the drive's fixes its rate asks for;
           it changes rate, sentences and baud rate as told ("heard <command>",
           "rate <ms> <baud> <types>"), never more than its baud rate carries.
           Unplugged, it forgets what it was told, as a receiver without power.
--silent-for  S: the receiver is there but sends nothing for S seconds after
           "start"; the drive begins then.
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

    def read(self):
        """What the program wrote to the port since the last read."""
        try:
            return os.read(self.master, 4096)
        except (BlockingIOError, OSError):
            return b""


SPEEDS = {getattr(termios, f"B{baud}"): baud
          for baud in (1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600)
          if hasattr(termios, f"B{baud}")}


def garbled(data):
    """What a UART at the wrong rate reads of the bytes: as many, none of them
    printable, so that no sentence survives."""
    return bytes(0x80 | (byte ^ 0x55) for byte in data)


def nmea(body):
    """$body*hh CR LF."""
    checksum = 0
    for byte in body:
        checksum ^= byte
    return b"$" + body + b"*%02X\r\n" % checksum


def ubx(message_class, message_id, payload=b""):
    """A UBX frame: sync, class, id, length, payload, 8-bit Fletcher checksum."""
    covered = bytes([message_class, message_id]) + struct.pack("<H", len(payload)) + payload
    a = b = 0
    for byte in covered:
        a = (a + byte) & 0xFF
        b = (b + a) & 0xFF
    return b"\xb5\x62" + covered + bytes([a, b])


def ubx_frames(pending):
    """(whole frames as (class, id, payload), the bytes kept for the next read)."""
    frames = []
    while True:
        start = pending.find(b"\xb5\x62")
        if start < 0:
            return frames, pending[-1:] if pending.endswith(b"\xb5") else b""
        pending = pending[start:]
        if len(pending) < 8:
            return frames, pending
        length = struct.unpack_from("<H", pending, 4)[0]
        if len(pending) < 8 + length:
            return frames, pending
        frame = pending[:8 + length]
        if ubx(frame[2], frame[3], frame[6:6 + length]) == frame:
            frames.append((frame[2], frame[3], frame[6:6 + length]))
            pending = pending[8 + length:]
        else:
            pending = pending[1:]


def nmea_bodies(pending):
    """(bodies of whole sentences with a valid checksum, the rest)."""
    bodies = []
    while b"\r\n" in pending:
        line, pending = pending.split(b"\r\n", 1)
        start = line.rfind(b"$")
        if start >= 0 and line[start:].count(b"*") == 1:
            body = line[start + 1:line.rindex(b"*")]
            if nmea(body) == line[start:] + b"\r\n":
                bodies.append(body)
    return bodies, pending


# Sentence types in the order of PMTK314's fields, and UBX's NMEA ids for CFG-MSG.
TYPES = ("GLL", "RMC", "VTG", "GGA", "GSA", "GSV")
UBX_NMEA_IDS = {0x00: "GGA", 0x01: "GLL", 0x02: "GSA", 0x03: "GSV", 0x04: "RMC", 0x05: "VTG"}
DEFAULT_TYPES = {"mediatek": {"RMC", "VTG", "GGA", "GSA", "GSV"}, "ublox": set(TYPES), "deaf": {"RMC", "GGA", "GSA", "GSV"}}
# What the drive file does not hold: sentences of no use to the program.
OTHER_SENTENCES = {
    "GLL": b"GPGLL,5020.1360,N,00656.8500,E,,A,A",
    "VTG": b"GPVTG,0.00,T,,M,0.00,N,0.00,K,A",
    "GSA": b"GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,1.5,0.9,1.2",
    "GSV": b"GPGSV,2,1,08,01,40,083,46,02,17,308,41,03,07,344,39,04,22,228,45",
}
BAUDS = (4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600)


class AnsweringReceiver:
    """What a receiver of a maker does with the commands it hears; the
    terminal's side is the Receiver's."""

    def __init__(self, kind, baud):
        self.kind, self.start_baud = kind, baud
        self.restart()

    def restart(self):
        self.baud, self.interval_ms = self.start_baud, 1000
        self.types = set(DEFAULT_TYPES[self.kind])
        self.text = self.binary = b""
        self.sent_at = []  # (monotonic seconds, bytes) of the last second

    def state(self):
        return f"{self.interval_ms} {self.baud} {','.join(t for t in TYPES if t in self.types)}"

    def hear(self, data):
        """The replies to the bytes, and the commands heard for the report."""
        if self.kind == "deaf":
            return b"", []
        self.text += data
        self.binary += data
        bodies, self.text = nmea_bodies(self.text)
        frames, self.binary = ubx_frames(self.binary)
        if self.kind == "mediatek":
            answers = [(body.decode("ascii", "replace"), self.pmtk(body)) for body in bodies if body.startswith(b"PMTK")]
        else:
            answers = [(f"UBX {c:02X} {i:02X}", self.ubx(c, i, p)) for c, i, p in frames]
        return b"".join(reply for _, reply in answers), [heard for heard, _ in answers]

    def pmtk(self, body):
        fields = body.decode("ascii", "replace").split(",")
        command = fields[0][4:]
        ack = lambda flag: nmea(f"PMTK001,{command},{flag}".encode())
        if command == "605":
            return nmea(b"PMTK705,AXN_2.31_3339_13101700,5632,PA6H,1.0")
        if command == "314" and len(fields) == 20:
            self.types = {t for t, on in zip(TYPES, fields[1:7]) if on != "0"}
            return ack(3)
        if command == "220" and len(fields) == 2 and fields[1].isdigit():
            if not 100 <= int(fields[1]) <= 10000:
                return ack(0)
            self.interval_ms = int(fields[1])
            return ack(3)
        # Taken without an acknowledgement: the next bytes come at the new rate.
        if command == "251" and len(fields) == 2 and fields[1].isdigit() and int(fields[1]) in BAUDS:
            self.baud = int(fields[1])
            return b""
        return ack(1)

    def ubx(self, message_class, message_id, payload):
        ack = lambda done: ubx(0x05, 0x01 if done else 0x00, bytes([message_class, message_id]))
        if (message_class, message_id, payload) == (0x0A, 0x04, b""):
            return ubx(0x0A, 0x04, b"ROM CORE 3.01 (107888)".ljust(30, b"\0") + b"00080000".ljust(10, b"\0")
                       + b"PROTVER=18.00".ljust(30, b"\0"))
        if message_class != 0x06:
            return b""
        if message_id == 0x01 and len(payload) == 3 and payload[0] == 0xF0 and payload[1] in UBX_NMEA_IDS:
            (self.types.add if payload[2] else self.types.discard)(UBX_NMEA_IDS[payload[1]])
            return ack(True)
        if message_id == 0x00 and not payload:
            # UART 1, 8N1, UBX and NMEA in and out.
            return ubx(0x06, 0x00, struct.pack("<BBHIIHHHH", 1, 0, 0, 0x08D0, self.baud, 7, 3, 0, 0)) + ack(True)
        if message_id == 0x00 and len(payload) == 20:
            self.baud = struct.unpack_from("<I", payload, 8)[0]
            return ack(True)
        if message_id == 0x08 and len(payload) == 6:
            measure, cycles, _ = struct.unpack("<HHH", payload)
            if measure < 50 or cycles == 0:
                return ack(False)
            self.interval_ms = measure * cycles
            return ack(True)
        return ack(False)

    def fix_bytes(self, sentence, now):
        """What it sends of one of the drive's sentences: nothing when its rate
        skips that fix or the type is off or the line is full; an RMC brings
        the other sentences it sends along."""
        text = sentence.decode("ascii", "replace")
        seconds = time_of_day(text)
        kind = text[3:6]
        if seconds is None or kind not in self.types or round(seconds * 1000) % self.interval_ms:
            return b""
        data = sentence
        if kind == "RMC":
            data += b"".join(nmea(OTHER_SENTENCES[t]) for t in TYPES if t in self.types and t in OTHER_SENTENCES)
        self.sent_at = [(at, size) for at, size in self.sent_at if at > now - 1.0]
        if sum(size for _, size in self.sent_at) + len(data) > self.baud / 10:
            return b""
        self.sent_at.append((now, len(data)))
        return data


def serve(receiver, answering, report):
    """Answers what the program wrote; the receiver's baud rate follows."""
    # Heard at any speed of the terminal: the program may have switched it
    # since it wrote, and the feeder cannot tell.
    data = receiver.read()
    if not data or not answering:
        return
    before = answering.state()
    replies, heard = answering.hear(data)
    for command in heard:
        log(report, "heard", command)
    receiver.baud = answering.baud
    if replies:
        receiver.send(replies)
    if answering.state() != before:
        log(report, "rate", answering.state())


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


def wait_for_start(control, on_poll=lambda: None):
    if not control.path:
        return True
    give_up = time.monotonic() + START_WITHIN_SECONDS
    while time.monotonic() < give_up:
        on_poll()
        commands = control.commands()
        if "stop" in commands:
            return False
        if "start" in commands:
            return True
        time.sleep(POLL_SECONDS)
    return False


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


def sleep_until(instant, control, on_poll=lambda: None):
    """False when "stop" came meanwhile."""
    while True:
        on_poll()
        if "stop" in control.commands():
            return False
        left = instant - time.monotonic()
        if left <= 0:
            return True
        time.sleep(min(left, POLL_SECONDS))


def feed(sentences, receiver, control, report, unplugs, garbage_at, answering=None, silent_for=0.0):
    start = time.monotonic() + silent_for
    log(report, "started")
    unplugs, garbage_at = sorted(unplugs), sorted(garbage_at)
    back_at = 0.0
    serving = lambda: serve(receiver, answering, report)
    for at, sentence in sentences:
        if not sleep_until(start + at, control, serving):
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
            if answering:
                answering.restart()
                receiver.baud = answering.baud
                log(report, "rate", answering.state())
            receiver.plug()
            back_at = unplug_at + length
            log(report, "replugged", f"{back_at:.3f}")
        if at < back_at:
            continue
        data = answering.fix_bytes(sentence, time.monotonic()) if answering else sentence
        if data:
            event = receiver.send(data)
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
    parser.add_argument("--receiver-baud", type=int)
    parser.add_argument("--receiver", choices=sorted(DEFAULT_TYPES))
    parser.add_argument("--silent-for", type=float, default=0.0)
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
    answering = AnsweringReceiver(args.receiver, args.receiver_baud or 9600) if args.receiver else None
    receiver = Receiver(os.path.join(args.prefix, "dosdevices", args.port.lower()),
                        answering.baud if answering else args.receiver_baud)
    receiver.plug()
    log(report, "linked", os.ttyname(receiver.terminal))
    try:
        if wait_for_start(control, lambda: serve(receiver, answering, report)):
            feed(sentences, receiver, control, report, args.unplug, args.garbage, answering, args.silent_for)
        else:
            log(report, "stopped")
    finally:
        receiver.unplug()


if __name__ == "__main__":
    main()
