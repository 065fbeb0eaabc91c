#!/usr/bin/env python3
"""Draws the program's icon (32x32 and 16x16, 16 colours): a calendar page
with three ruled rows, one for each year shown side by side."""
import struct
import sys

# The standard 16-colour palette (B, G, R, 0).
PALETTE = [
    (0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128), (128, 128, 0),
    (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255), (255, 0, 0),
    (255, 0, 255), (255, 255, 0), (255, 255, 255),
]
BLACK, DARK_GREEN, GREY, WHITE, GREEN, DARK_GREY = 0, 2, 7, 15, 10, 8


def draw(size):
    """Returns rows (top first) of palette indexes, None for transparent."""
    pixels = [[None] * size for _ in range(size)]
    m = max(1, size // 16)  # margin unit
    left, right, top, bottom = m, size - 1 - m, m * 2, size - 1 - m
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (top, bottom)
            pixels[y][x] = BLACK if edge else WHITE
    header = top + max(2, size // 6)
    for y in range(top + 1, header):
        for x in range(left + 1, right):
            pixels[y][x] = DARK_GREEN
    # Rings binding the page.
    for ring_x in (left + (right - left) // 4, right - (right - left) // 4):
        for y in range(top - m, top + m + 1):
            pixels[y][ring_x] = DARK_GREY
    # Three rows, one for each year, each with a green title mark.
    body = bottom - header
    for row in range(3):
        y0 = header + 1 + row * body // 3
        y1 = header + (row + 1) * body // 3
        if row > 0:
            for x in range(left + 1, right):
                pixels[y0 - 1][x] = GREY
        line_y = (y0 + y1) // 2
        for x in range(left + 2, left + 2 + max(2, size // 8)):
            for y in range(line_y - (m // 2), line_y + (m + 1) // 2):
                pixels[y][x] = GREEN
        for x in range(left + 3 + max(2, size // 8), right - 1):
            for y in range(line_y - (m // 2), line_y + (m + 1) // 2):
                pixels[y][x] = DARK_GREY if size > 16 else GREY
    return pixels


def image(size):
    pixels = draw(size)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor_rows, and_rows = [], []
    for row in reversed(pixels):  # bottom-up
        nibbles = [0 if p is None else p for p in row]
        data = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        xor_rows.append(data.ljust(xor_stride, b"\0"))
        bits = 0
        mask = bytearray(and_stride)
        for x, p in enumerate(row):
            if p is None:
                mask[x // 8] |= 0x80 >> (x % 8)
        and_rows.append(bytes(mask))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                         (xor_stride + and_stride) * size, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (b, g, r) in PALETTE)
    return header + palette + b"".join(xor_rows) + b"".join(and_rows)


def main(path):
    images = [image(32), image(16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/Zandrek.ico")
