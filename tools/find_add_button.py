#!/usr/bin/env python3
"""Prints the centre "x y" of "+ Add unique sigils" in a screenshot of the window.

The add buttons are the topmost row of the window holding a wide run of the accent fill (each is
190 points wide); "+ Add unique sigils" is the first of them. Reads a binary PPM (P6)."""
import sys

from ppm import ACCENT, colour_runs, read_ppm


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    for y in range(height):
        runs = colour_runs(pixels, width, y, ACCENT, int(150 * scale))
        if runs:
            left, right = runs[0]
            # Walk down to the bottom of the button for its vertical middle.
            bottom = y
            middle_x = (left + right) // 2
            while bottom + 1 < height:
                below = pixels[(bottom + 1) * width * 3:(bottom + 2) * width * 3]
                if tuple(below[(left + 3) * 3:(left + 3) * 3 + 3]) != ACCENT:
                    break
                bottom += 1
            print(middle_x, (y + bottom) // 2)
            return
    sys.exit("no add button found")


main()
