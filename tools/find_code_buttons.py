#!/usr/bin/env python3
"""Prints the centres "x y" of "Copy code" and "Paste code" in a screenshot of the window, one
per line, as "Copy code" first.

They are the two rightmost buttons of the row under the title, when it is one row (the window is
wide enough). Buttons are found by their fill, the inactive widget colour: the lines of the
window's top part where at least three runs of it lie side by side are the row's buttons (the
presets combo and "Delete" may be disabled, hence dimmed). Reads a binary PPM (P6)."""
import sys

from ppm import colour_runs, read_ppm

FILL = (40, 44, 56)


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    # The row lies within the first 200 points; the title and logo above hold no such fill.
    lines = [y for y in range(min(height, int(200 * scale)))
             if len(colour_runs(pixels, width, y, FILL, int(20 * scale))) >= 3]
    if not lines:
        sys.exit("no row of buttons found under the title")
    top = lines[0]
    # Lines through the labels may be cut into more runs; the row is at most 40 points high.
    bottom = max(y for y in lines if y - top < 40 * scale)
    # Near the top edge the text does not cut the fill apart.
    buttons = colour_runs(pixels, width, top + max(2, int(3 * scale)), FILL, int(20 * scale))
    if len(buttons) < 2:
        sys.exit("the row has fewer than two buttons")
    middle = (top + bottom) // 2
    for start, end in buttons[-2:]:
        print((start + end) // 2, middle)


main()
