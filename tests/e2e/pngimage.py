"""Reads the harness's PNG screenshots into pixels (8-bit RGB or RGBA, not interlaced) with the
standard library alone, for pixel and bounds checks on what a player sees."""

import struct
import zlib


class Png:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("%s: not a PNG" % path)
        pos, chunks, header = 8, [], None
        while pos < len(data):
            (length,) = struct.unpack(">I", data[pos:pos + 4])
            kind = data[pos + 4:pos + 8]
            body = data[pos + 8:pos + 8 + length]
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                chunks.append(body)
            pos += 12 + length
        self.width, self.height, depth, colour, _, _, interlace = header
        if depth != 8 or colour not in (2, 6) or interlace:
            raise ValueError("%s: only 8-bit RGB or RGBA, not interlaced" % path)
        self.channels = 3 if colour == 2 else 4
        self.rows = self._unfilter(zlib.decompress(b"".join(chunks)))

    def _unfilter(self, raw):
        n, stride = self.channels, self.width * self.channels
        rows, previous, pos = [], bytearray(stride), 0
        for _ in range(self.height):
            kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
            pos += 1 + stride
            for i in range(stride):
                left = line[i - n] if i >= n else 0
                up = previous[i]
                corner = previous[i - n] if i >= n else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 0xFF
                elif kind == 2:
                    line[i] = (line[i] + up) & 0xFF
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 0xFF
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    guess = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                    line[i] = (line[i] + guess) & 0xFF
            rows.append(line)
            previous = line
        return rows

    def pixel(self, x, y):
        """(r, g, b) at a pixel."""
        row, i = self.rows[y], x * self.channels
        return row[i], row[i + 1], row[i + 2]

    def pixels(self, x1, y1, x2, y2):
        """Every (x, y, (r, g, b)) in the box, x2 and y2 not included."""
        for y in range(max(0, y1), min(self.height, y2)):
            for x in range(max(0, x1), min(self.width, x2)):
                yield x, y, self.pixel(x, y)


def luma(rgb):
    r, g, b = rgb
    return 0.299 * r + 0.587 * g + 0.114 * b
