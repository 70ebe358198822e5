"""Reads a binary PPM (P6), as the real-window check saves its screenshots, with nothing beyond
Python itself."""


def read_ppm(path):
    """Returns (width, height, pixels): the pixels as RGB bytes, row after row."""
    data = open(path, "rb").read()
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
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


# The theme's accent fill (the add and apply buttons, a dialog's default button), as screenshots show it.
ACCENT = (139, 124, 240)


def colour_runs(pixels, width, y, colour, shortest):
    """The runs (start, end) of at least `shortest` pixels of exactly `colour` on line y."""
    row = pixels[y * width * 3:(y + 1) * width * 3]
    found, start = [], None
    for x in range(width + 1):
        inside = x < width and tuple(row[x * 3:x * 3 + 3]) == colour
        if inside and start is None:
            start = x
        elif not inside and start is not None:
            if x - start >= shortest:
                found.append((start, x))
            start = None
    return found
