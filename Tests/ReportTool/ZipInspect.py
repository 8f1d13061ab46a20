#!/usr/bin/env python3
"""Lists a zip archive as Python's zipfile reads it: one line per entry, in archive order,
"<name>\t<method>\t<size>\t<crc32 of the contents>". Exits 1 when an entry fails its check."""
import sys
import zipfile
import zlib

with zipfile.ZipFile(sys.argv[1]) as archive:
    if archive.testzip() is not None:
        sys.exit(1)
    for info in archive.infolist():
        data = archive.read(info)
        print("%s\t%d\t%d\t%d" % (info.filename, info.compress_type, len(data), zlib.crc32(data)))
