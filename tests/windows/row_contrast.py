#!/usr/bin/env python3
"""The contrast of the highlighted row of a list, read from two screenshots, as WCAG 2 counts it.

row_contrast.py BEFORE.ppm AFTER.ppm X Y W H

BEFORE and AFTER are screenshots (binary PPM) of the list in the box X Y W H before and after the
highlight moved. The rows of pixels that changed, and whose commonest colour is not the list's
own (the commonest colour of the box), are the highlighted row: its commonest colour is the
background drawn, and the pixel that differs most from it in luminance is the text, read where
that background spans, after the first third (the query is at the row's start, on a mark of
its own). Prints
"background R G B text R G B contrast C"; exits 1 when no such row is found.
"""
import sys
from collections import Counter


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit("FAIL: %s is not an 8-bit binary PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + 3 * width * height]


def luminance(rgb):
    """Relative luminance of an sRGB colour (WCAG 2)."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def main():
    before, after = read_ppm(sys.argv[1]), read_ppm(sys.argv[2])
    x0, y0, w, h = (int(v) for v in sys.argv[3:7])
    if before[:2] != after[:2]:
        sys.exit("FAIL: the screenshots differ in size")
    width = after[0]

    def pixel(image, x, y):
        i = 3 * (y * width + x)
        return tuple(image[2][i:i + 3])
    rows = [[pixel(after, x, y) for x in range(x0, x0 + w)] for y in range(y0, y0 + h)]
    own = Counter(p for row in rows for p in row).most_common(1)[0][0]
    band, band_rows = [], []
    for dy, row in enumerate(rows):
        changed = any(pixel(before, x0 + dx, y0 + dy) != p for dx, p in enumerate(row))
        if changed and Counter(row).most_common(1)[0][0] != own:
            band.extend(row)
            band_rows.append(row)
    if not band:
        print("FAIL: no highlighted row in the box (its own colour %s)" % (own,))
        sys.exit(1)
    background = Counter(band).most_common(1)[0][0]
    # Only what the background spans is the row (not the list's frame or scroll bar), and its
    # first third, where the query's match stands on its own mark, is left out.
    columns = [dx for dx in range(w) if any(row[dx] == background for row in band_rows)]
    first, last = columns[0] + (columns[-1] - columns[0]) // 3, columns[-1]
    inside = [row[dx] for row in band_rows for dx in range(first, last + 1)]
    text = max(inside, key=lambda p: abs(luminance(p) - luminance(background)))
    print("background %d %d %d text %d %d %d contrast %.2f" % (background + text +
                                                             (contrast(background, text),)))


main()
