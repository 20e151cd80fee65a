#!/usr/bin/env python3
"""Packs a release folder into a zip whose bytes depend only on the files' contents.

    scripts/zip-release.py <folder> <out.zip>

Entries are named <folder name>/<path>, sorted, with one fixed date and time
(SOURCE_DATE_EPOCH, in UTC; the zip format cannot go below 1980) and fixed
permissions, so that two builds of the same commit give the same zip.
"""
import os
import sys
import time
import zipfile

ZIP_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC, the earliest time a zip entry can hold


def entries(folder):
    for parent, _subfolders, files in os.walk(folder):
        for name in files:
            path = os.path.join(parent, name)
            yield os.path.relpath(path, folder).replace(os.sep, "/"), path


def main(folder, out):
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", ZIP_EPOCH)), ZIP_EPOCH)
    date_time = time.gmtime(epoch)[:6]
    top = os.path.basename(os.path.normpath(folder))
    with zipfile.ZipFile(out + ".tmp", "w") as archive:
        for relative, path in sorted(entries(folder)):
            info = zipfile.ZipInfo(top + "/" + relative, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so that the permissions below are read
            info.external_attr = 0o644 << 16
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
