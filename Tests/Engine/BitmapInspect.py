"""Reads a 24-bit bitmap file and writes what it holds, one line: width, height, bits, compression,
then each pixel as RRGGBB in hex from the top row down, or "bad REASON".

    BitmapInspect.py FILE.bmp RESULT.txt
"""
import struct
import sys


def inspect(data):
    if len(data) < 54 or data[:2] != b"BM":
        return "bad header"
    file_size, _, _, offset = struct.unpack_from("<IHHI", data, 2)
    info_size, width, height, planes, bits, compression, image_size = struct.unpack_from("<IiiHHII", data, 14)
    if file_size != len(data) or info_size != 40 or planes != 1 or bits != 24 or width <= 0 or height <= 0:
        return "bad fields"
    row = (width * 3 + 3) // 4 * 4
    if offset + row * height != len(data) or image_size != row * height:
        return "bad size"
    pixels = []
    for y in range(height - 1, -1, -1):
        start = offset + row * y
        if any(data[start + width * 3:start + row]):
            return "bad padding"
        for x in range(width):
            b, g, r = data[start + 3 * x:start + 3 * x + 3]
            pixels.append("%02X%02X%02X" % (r, g, b))
    return " ".join([str(width), str(height), str(bits), str(compression)] + pixels)


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        result = inspect(f.read())
    with open(sys.argv[2], "w") as f:
        f.write(result + "\n")
