"""Writes a compressed (or damaged, or not compressed) form of a file for the bootstrap's tests.

    MakeCompressed.py FORM SOURCE TARGET

FORM: gzip, gzip-two-members, bad-crc, bad-length, truncated, trailing-garbage, zlib, raw,
plain, zip-stored, zip-deflated, empty.
"""
import gzip
import io
import sys
import zipfile
import zlib


def make(form, data):
    if form == "gzip":
        return gzip.compress(data)
    if form == "gzip-two-members":
        half = len(data) // 2
        return gzip.compress(data[:half]) + gzip.compress(data[half:])
    if form == "bad-crc":
        packed = bytearray(gzip.compress(data))
        packed[-8] ^= 0x01
        return bytes(packed)
    if form == "bad-length":
        packed = bytearray(gzip.compress(data))
        packed[-4] ^= 0x01
        return bytes(packed)
    if form == "truncated":
        return gzip.compress(data)[:-5]
    if form == "trailing-garbage":
        return gzip.compress(data) + b"garbage!"
    if form == "zlib":
        return zlib.compress(data)
    if form == "raw":
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        return packer.compress(data) + packer.flush()
    if form == "plain":
        return data
    if form in ("zip-stored", "zip-deflated"):
        method = zipfile.ZIP_STORED if form == "zip-stored" else zipfile.ZIP_DEFLATED
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", method) as archive:
            archive.writestr("Trelvane.exe", data)
        return buffer.getvalue()
    if form == "empty":
        return b""
    raise SystemExit("unknown form " + form)


def main():
    form, source, target = sys.argv[1:4]
    with open(source, "rb") as f:
        data = f.read()
    with open(target, "wb") as f:
        f.write(make(form, data))


main()
