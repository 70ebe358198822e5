#!/usr/bin/env python3
"""Prints the centre "x y" of the "Apply Picks" button in a screenshot of the window.

The apply row is the lowest row of the window holding a wide run of the accent fill (the
"Apply & Run Game" button); "Apply Picks" is the plain button to its left, 150 points wide,
10 points away. Reads a binary PPM (P6) so it needs nothing beyond Python itself."""
import sys

from ppm import ACCENT, read_ppm



def main():
    width, height, pixels = read_ppm(sys.argv[1])
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    best = None
    for y in range(height - 1, -1, -1):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        xs = [x for x in range(width) if tuple(row[x * 3:x * 3 + 3]) == ACCENT]
        if len(xs) >= 100 * scale:
            best = (y, min(xs))
            break
    if best is None:
        sys.exit("no accent button found")
    y, left = best
    # Walk up to the top of the button to find its vertical middle.
    top = y
    while top > 0:
        row = pixels[(top - 1) * width * 3:top * width * 3]
        if tuple(row[(left + 5) * 3:(left + 5) * 3 + 3]) != ACCENT:
            break
        top -= 1
    print(int(left - (10 + 75) * scale), (top + y) // 2)


main()
