#!/usr/bin/env python3
"""Checks gps-feeder.py's answering receivers without Wine: the feeder runs on
a pseudo-terminal in a scratch folder, and this script plays the program on
the terminal's side, setting each receiver up as the program's set-up does
and reading what comes back. It runs in real time, about a minute:

    tests/wine/gps-feeder-selftest.py

Prints one line per check; the exit code is 0 only when all passed.
"""

import os
import subprocess
import sys
import tempfile
import termios
import time
import tty
from importlib.machinery import SourceFileLoader

FEEDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gps-feeder.py")
sys.dont_write_bytecode = True  # no cache beside the sources
feeder = SourceFileLoader("gps_feeder", FEEDER).load_module()

DRIVE_SECONDS = 60
failures = 0


def check(ok, what, detail=""):
    global failures
    failures += not ok
    print(f"{'ok  ' if ok else 'FAIL'} {what}{'' if ok else ': ' + detail}")


def drive_file(path):
    """A standing car at 10 Hz: RMC and GGA each tenth of a second."""
    with open(path, "wb") as file:
        for tenth in range(DRIVE_SECONDS * 10):
            stamp = f"0842{tenth // 10:02d}.{tenth % 10}00" if tenth < 600 else f"0843{tenth // 10 - 60:02d}.{tenth % 10}00"
            file.write(feeder.nmea(f"GPRMC,{stamp},A,5020.1360,N,00656.8500,E,0.00,0.00,171226,,,A".encode()))
            file.write(feeder.nmea(f"GPGGA,{stamp},5020.1360,N,00656.8500,E,1,08,0.9,300.0,M,47.0,M,,".encode()))


class Port:
    """The program's side of the terminal."""

    def __init__(self, path):
        self.fd = os.open(path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        tty.setraw(self.fd)
        self.pending = b""

    def set_baud(self, baud):
        attributes = termios.tcgetattr(self.fd)
        speed = getattr(termios, f"B{baud}")
        attributes[4] = attributes[5] = speed
        termios.tcsetattr(self.fd, termios.TCSANOW, attributes)

    def write(self, data):
        os.write(self.fd, data)

    def read_for(self, seconds):
        """Everything that came within the time."""
        data, until = b"", time.monotonic() + seconds
        while time.monotonic() < until:
            try:
                data += os.read(self.fd, 4096)
            except BlockingIOError:
                time.sleep(0.02)
        return data

    def wait_for(self, wanted, seconds=3.0):
        """True when bytes holding wanted came within the time."""
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            self.pending += self.read_for(0.05)
            if wanted in self.pending:
                self.pending = self.pending[self.pending.index(wanted) + len(wanted):]
                return True
        return False


def types_and_rate(data, seconds):
    bodies, _ = feeder.nmea_bodies(data)
    kinds = sorted({body[2:5].decode() for body in bodies if body[:2] == b"GP"})
    rmc = sum(body[2:6] == b"RMC," for body in bodies)
    return kinds, rmc / seconds


class Feeder:
    def __init__(self, folder, *options):
        self.folder = folder
        os.makedirs(os.path.join(folder, "dosdevices"), exist_ok=True)
        drive_file(os.path.join(folder, "drive.nmea"))
        self.process = subprocess.Popen(
            [sys.executable, FEEDER, "drive.nmea", "--prefix", folder, "--control", "control.txt",
             "--report", "report.txt", *options], cwd=folder)
        link = os.path.join(folder, "dosdevices", "com7")
        until = time.monotonic() + 10
        while not os.path.lexists(link) and time.monotonic() < until:
            time.sleep(0.05)
        self.port = Port(link)
        self.port.set_baud(9600)
        with open(os.path.join(folder, "control.txt"), "a") as control:
            control.write("start\n")

    def report(self):
        with open(os.path.join(self.folder, "report.txt")) as report:
            return report.read()

    def stop(self):
        with open(os.path.join(self.folder, "control.txt"), "a") as control:
            control.write("stop\n")
        self.process.wait(10)


def check_mediatek(folder):
    run = Feeder(folder, "--receiver", "mediatek")
    port = run.port
    kinds, rate = types_and_rate(port.read_for(2.5), 2.5)
    check(kinds == ["GGA", "GSA", "GSV", "RMC", "VTG"] and rate <= 1.5, "MediaTek: 1 Hz with its usual sentences",
          f"{kinds} at {rate} Hz")
    port.write(feeder.nmea(b"PMTK605"))
    check(port.wait_for(b"$PMTK705,"), "MediaTek: answers PMTK605 with PMTK705")
    port.write(feeder.nmea(b"PMTK314,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"))
    check(port.wait_for(feeder.nmea(b"PMTK001,314,3")), "MediaTek: acknowledges PMTK314")
    port.write(feeder.nmea(b"PMTK999"))
    check(port.wait_for(feeder.nmea(b"PMTK001,999,1")), "MediaTek: calls an unknown command unsupported")
    port.write(feeder.nmea(b"PMTK220,100"))
    check(port.wait_for(feeder.nmea(b"PMTK001,220,3")), "MediaTek: acknowledges PMTK220")
    kinds, rate = types_and_rate(port.read_for(2.0), 2.0)
    check(kinds == ["GGA", "RMC"] and rate < 8.5, "MediaTek: at 9600 Bd the line carries no 10 Hz",
          f"{kinds} at {rate} Hz")
    port.write(feeder.nmea(b"PMTK251,38400"))
    time.sleep(0.01)
    port.set_baud(38400)
    port.read_for(0.5)
    kinds, rate = types_and_rate(port.read_for(2.0), 2.0)
    check(kinds == ["GGA", "RMC"] and rate >= 9, "MediaTek: RMC and GGA at 10 Hz after PMTK251,38400",
          f"{kinds} at {rate} Hz")
    port.set_baud(9600)
    port.read_for(0.3)
    kinds, _ = types_and_rate(port.read_for(1.5), 1.5)
    check(kinds == [] and "garbled" in run.report(), "MediaTek: a port at another rate reads garbage", f"{kinds}")
    run.stop()
    check("heard PMTK251,38400" in run.report() and "rate 100 38400 RMC,GGA" in run.report(),
          "MediaTek: the report names the commands and the new state")


def check_ublox(folder):
    run = Feeder(folder, "--receiver", "ublox")
    port = run.port
    kinds, rate = types_and_rate(port.read_for(2.5), 2.5)
    check(kinds == ["GGA", "GLL", "GSA", "GSV", "RMC", "VTG"] and rate <= 1.5, "u-blox: 1 Hz with its usual sentences",
          f"{kinds} at {rate} Hz")
    port.write(feeder.ubx(0x0A, 0x04))
    check(port.wait_for(b"\xb5\x62\x0a\x04\x46\x00ROM CORE"), "u-blox: answers the MON-VER poll")
    for message_id, rate_on in ((0x00, 1), (0x04, 1), (0x01, 0), (0x02, 0), (0x03, 0), (0x05, 0)):
        port.write(feeder.ubx(0x06, 0x01, bytes([0xF0, message_id, rate_on])))
        check(port.wait_for(feeder.ubx(0x05, 0x01, b"\x06\x01")), f"u-blox: acknowledges CFG-MSG for F0 {message_id:02X}")
    port.write(feeder.ubx(0x06, 0x08, bytes([10, 0, 1, 0, 0, 0])))
    check(port.wait_for(feeder.ubx(0x05, 0x00, b"\x06\x08")), "u-blox: refuses a CFG-RATE of 10 ms")
    port.write(feeder.ubx(0x06, 0x00))
    check(port.wait_for(b"\xb5\x62\x06\x00\x14\x00\x01"), "u-blox: answers the CFG-PRT poll for UART 1")
    port_payload = bytearray(b"\x01\x00\x00\x00\xd0\x08\x00\x00" + (38400).to_bytes(4, "little") + b"\x07\x00\x03\x00\x00\x00\x00\x00")
    port.write(feeder.ubx(0x06, 0x00, bytes(port_payload)))
    time.sleep(0.01)
    port.set_baud(38400)
    port.write(feeder.ubx(0x06, 0x08, bytes([100, 0, 1, 0, 0, 0])))
    check(port.wait_for(feeder.ubx(0x05, 0x01, b"\x06\x08")), "u-blox: acknowledges CFG-RATE at the new baud rate")
    port.read_for(0.5)
    kinds, rate = types_and_rate(port.read_for(2.0), 2.0)
    check(kinds == ["GGA", "RMC"] and rate >= 9, "u-blox: RMC and GGA at 10 Hz", f"{kinds} at {rate} Hz")
    run.stop()


def check_power_up(folder):
    run = Feeder(folder, "--receiver", "mediatek", "--unplug", "3:1")
    run.port.write(feeder.nmea(b"PMTK314,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0") + feeder.nmea(b"PMTK220,100"))
    check(run.port.wait_for(feeder.nmea(b"PMTK001,220,3")), "power-up: set to 10 Hz before the unplug")
    until = time.monotonic() + 10
    while "replugged" not in run.report() and time.monotonic() < until:
        time.sleep(0.05)
    run.port = Port(os.path.join(folder, "dosdevices", "com7"))
    run.port.set_baud(9600)
    kinds, rate = types_and_rate(run.port.read_for(2.5), 2.5)
    check(kinds == ["GGA", "GSA", "GSV", "RMC", "VTG"] and rate <= 1.5, "power-up: plugged back, as from the factory",
          f"{kinds} at {rate} Hz")
    run.stop()


def check_deaf(folder):
    run = Feeder(folder, "--receiver", "deaf")
    port = run.port
    port.write(feeder.nmea(b"PMTK605") + feeder.ubx(0x0A, 0x04))
    data = port.read_for(2.5)
    kinds, rate = types_and_rate(data, 2.5)
    check(b"PMTK" not in data and b"\xb5\x62" not in data and kinds == ["GGA", "GSA", "GSV", "RMC"] and rate <= 1.5,
          "deaf: no answer, 1 Hz as before", f"{kinds} at {rate} Hz")
    run.stop()
    check("heard" not in run.report(), "deaf: hears nothing")


def main():
    with tempfile.TemporaryDirectory() as scratch:
        for name, test in (("mediatek", check_mediatek), ("ublox", check_ublox), ("power-up", check_power_up),
                           ("deaf", check_deaf)):
            test(os.path.join(scratch, name))
    print(f"{'all passed' if not failures else f'{failures} failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
