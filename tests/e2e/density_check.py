#!/usr/bin/env python3
"""Judges a screenshot of the window drawn at a density above 1 against the 1x picture.

density_check.py SHOT.ppm PICTURE.ppm KEY_R KEY_G KEY_B DENSITY ROOT_R ROOT_G ROOT_B WX WY
    SMOOTH.ppm CAPTURE1X_BOX

Prints three figures, one a line: "cut-wrong N" (pixels whose cut differs from the 1x key mask
scaled by nearest neighbour, one pixel of slack at the edges), "fuchsia N" (window pixels within
two pixels of the outline nearer to RGB(255, 0, 255) than to every colour of the 1x picture) and
"edges SHOT SMOOTH" (mean gradient over the wheel's box in the capture and in a smooth upscale of
the 1x capture, SMOOTH.ppm, already cropped to that box at the same density; "-" leaves the
edges out).
"""
import sys


def read_ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    parts = []
    i = 0
    while len(parts) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b'#':
            while data[i:i + 1] != b'\n':
                i += 1
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        parts.append(data[i:j])
        i = j
    i += 1
    width, height = int(parts[1]), int(parts[2])
    return width, height, data[i:i + 3 * width * height]


def main():
    shot_path, picture_path = sys.argv[1], sys.argv[2]
    key = tuple(int(v) for v in sys.argv[3:6])
    density = float(sys.argv[6])
    root = tuple(int(v) for v in sys.argv[7:10])
    wx, wy = int(sys.argv[10]), int(sys.argv[11])
    smooth_path = sys.argv[12]
    bx, by, bw, bh = (int(v) for v in sys.argv[13].split())

    sw, sh, shot = read_ppm(shot_path)
    pw, ph, picture = read_ppm(picture_path)
    width, height = round(pw * density), round(ph * density)

    def shot_rgb(x, y):
        o = 3 * ((wy + y) * sw + wx + x)
        return shot[o], shot[o + 1], shot[o + 2]

    def picture_rgb(x, y):
        o = 3 * (y * pw + x)
        return picture[o], picture[o + 1], picture[o + 2]

    def drawn(x, y):
        # Nearest neighbour: the 1x pixel whose area holds this pixel's centre.
        sx = min(pw - 1, int((x + 0.5) / density))
        sy = min(ph - 1, int((y + 0.5) / density))
        return picture_rgb(sx, sy) != key

    inside = [[drawn(x, y) for x in range(width)] for y in range(height)]

    def near_edge(x, y, reach):
        here = inside[y][x]
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                nx, ny = x + dx, y + dy
                if 0 <= nx < width and 0 <= ny < height and inside[ny][nx] != here:
                    return True
        return False

    colours = set()
    for y in range(ph):
        for x in range(pw):
            c = picture_rgb(x, y)
            if c != key:
                colours.add(c)
    colours = list(colours)
    fuchsia = (255, 0, 255)

    def distance(a, b):
        return sum((p - q) ** 2 for p, q in zip(a, b))

    cut_wrong = 0
    tinted = 0
    for y in range(height):
        for x in range(width):
            c = shot_rgb(x, y)
            shown = c != root
            if shown != inside[y][x] and not near_edge(x, y, 1):
                cut_wrong += 1
            if shown and near_edge(x, y, 2):
                d = distance(c, fuchsia)
                if all(d < distance(c, p) for p in colours):
                    tinted += 1

    def edges(get, x0, y0, w, h):
        total = 0
        for y in range(y0, y0 + h - 1):
            for x in range(x0, x0 + w - 1):
                a, r, d = get(x, y), get(x + 1, y), get(x, y + 1)
                total += sum(abs(p - q) for p, q in zip(a, r)) + sum(abs(p - q) for p, q in zip(a, d))
        return total / max(1, (w - 1) * (h - 1))

    print('cut-wrong', cut_wrong)
    print('fuchsia', tinted)
    if smooth_path == '-':
        return
    smw, smh, smooth = read_ppm(smooth_path)

    def smooth_rgb(x, y):
        o = 3 * (y * smw + x)
        return smooth[o], smooth[o + 1], smooth[o + 2]

    x0, y0 = round(bx * density), round(by * density)
    w, h = min(smw, round(bw * density)), min(smh, round(bh * density))
    print('edges %.3f %.3f' % (edges(shot_rgb, x0, y0, w, h), edges(smooth_rgb, 0, 0, w, h)))


main()
