#!/usr/bin/env python3
"""Prints the centre "x y" of one of the window's buttons in a screenshot (a binary PPM, P6, as the
real-window check saves them): find_button.py BUTTON SCREENSHOT [SCALE].

BUTTON is one of:
  add    "+ Add unique sigils": the first of the topmost row of wide runs of the accent fill (the
         add buttons are 190 points wide).
  apply  "Apply Picks": the plain button 10 points left of "Apply & Run Game", the lowest row
         holding a wide run of the accent fill; it is 150 points wide.
  copy   "Copy code", and
  paste  "Paste code": the two rightmost buttons of the row under the title (when it is one
         row). They are found by their fill, the inactive widget colour: the lines of the
         window's top part where at least three runs of it lie side by side (the presets combo
         and "Delete" may be disabled, hence dimmed).
  load   "Load" of the "Load this code?" dialog: the page behind the modal dialog lies under a
         light veil, so the accent fill is left only in the dialog's default button."""
import sys

from ppm import ACCENT, colour_runs, read_ppm

# The inactive widget fill of the row under the title.
FILL = (40, 44, 56)


def pixel(pixels, width, x, y):
    return tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])


def find_add(width, height, pixels, scale):
    for y in range(height):
        runs = colour_runs(pixels, width, y, ACCENT, int(150 * scale))
        if runs:
            left, right = runs[0]
            # Walk down to the bottom of the button for its vertical middle.
            bottom = y
            while bottom + 1 < height and pixel(pixels, width, left + 3, bottom + 1) == ACCENT:
                bottom += 1
            return (left + right) // 2, (y + bottom) // 2
    sys.exit("no add button found")


def find_apply(width, height, pixels, scale):
    for y in range(height - 1, -1, -1):
        xs = [x for x in range(width) if pixel(pixels, width, x, y) == ACCENT]
        if len(xs) >= 100 * scale:
            left = min(xs)
            # Walk up to the top of the button to find its vertical middle.
            top = y
            while top > 0 and pixel(pixels, width, left + 5, top - 1) == ACCENT:
                top -= 1
            return int(left - (10 + 75) * scale), (top + y) // 2
    sys.exit("no accent button found")


def find_code_button(width, height, pixels, scale, which):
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
    start, end = buttons[-2:][which]
    return (start + end) // 2, (top + bottom) // 2


def find_load(width, height, pixels, scale):
    xs, ys = [], []
    for y in range(height):
        for x in range(width):
            if pixel(pixels, width, x, y) == ACCENT:
                xs.append(x)
                ys.append(y)
    if len(xs) < 200 * scale * scale:
        sys.exit("no accent button found in the dialog")
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


FINDERS = {
    "add": find_add,
    "apply": find_apply,
    "copy": lambda w, h, p, s: find_code_button(w, h, p, s, 0),
    "paste": lambda w, h, p, s: find_code_button(w, h, p, s, 1),
    "load": find_load,
}


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in FINDERS:
        sys.exit("usage: find_button.py {" + "|".join(FINDERS) + "} SCREENSHOT.ppm [SCALE]")
    width, height, pixels = read_ppm(sys.argv[2])
    scale = float(sys.argv[3]) if len(sys.argv) > 3 else 1.0
    x, y = FINDERS[sys.argv[1]](width, height, pixels, scale)
    print(x, y)


main()
