#!/usr/bin/env python3
"""Prints the centre "x y" of "+ Add unique sigils" in a screenshot of the window.

The add buttons are the topmost row of the window holding a wide run of the accent fill (each is
190 points wide); "+ Add unique sigils" is the first of them. Reads a binary PPM (P6)."""
import sys

from ppm import read_ppm

ACCENT = (139, 124, 240)


def accent_runs(row, width, shortest):
    found, start = [], None
    for x in range(width + 1):
        inside = x < width and tuple(row[x * 3:x * 3 + 3]) == ACCENT
        if inside and start is None:
            start = x
        elif not inside and start is not None:
            if x - start >= shortest:
                found.append((start, x))
            start = None
    return found


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        runs = accent_runs(row, width, int(150 * scale))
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
