"""What the level's picture scripts share: a point-in-polygon test and a PNG writer (8-bit
RGBA, rows already prefixed with their filter byte). Only the standard library is used, and
zopflipng (Debian's zopfli, which the page's build needs too) for the files the page ships."""
import struct
import subprocess
import zlib


def inside(poly, x, y):
    """Whether (x, y) lies inside the polygon (even-odd rule)."""
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def write_png(path, width, height, data):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(data, 9)))
        f.write(chunk(b"IEND", b""))


def write_shipped_png(path, width, height, data):
    """write_png, then the same pixels in the fewest bytes (zopflipng picks each row's filter and
    the colour type, and compresses with zopfli): a third less for the page to download."""
    write_png(path, width, height, data)
    subprocess.run(["zopflipng", "-y", "-m", path, path], check=True, stdout=subprocess.DEVNULL)
