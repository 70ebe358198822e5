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
