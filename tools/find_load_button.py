#!/usr/bin/env python3
"""Prints the centre "x y" of the "Load" button of the "Load this code?" dialog in a screenshot.

The dialog is modal: the page behind it is drawn under a light veil, so the accent fill is left
only in the dialog's default button. Reads a binary PPM (P6)."""
import sys

from ppm import ACCENT, read_ppm



def main():
    width, height, pixels = read_ppm(sys.argv[1])
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    xs, ys = [], []
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            if tuple(row[x * 3:x * 3 + 3]) == ACCENT:
                xs.append(x)
                ys.append(y)
    if len(xs) < 200 * scale * scale:
        sys.exit("no accent button found in the dialog")
    print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)


main()
