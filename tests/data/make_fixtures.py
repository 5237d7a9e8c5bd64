#!/usr/bin/env python3
"""Writes the picture fixtures of the format tests into tests/data/formats.

Every file is written here from the formats' public descriptions, or by
Debian's ImageMagick where it writes the format (JPEG, TIFF, GIF). Most hold
the same 8 x 6 pattern of four colours so that one table of tests can read
them all back pixel for pixel:

    index(x, y) = (x // 2 + y) % 4

Run it from anywhere; it rewrites the folder's files.
"""
import os
import shutil
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "formats")
W, H = 8, 6
COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]
GREYS = [(0, 0, 0), (85, 85, 85), (170, 170, 170), (255, 255, 255)]
MONO = [(0, 0, 0), (255, 255, 255)]


def index(x, y, colours=4):
    return (x // 2 + y) % colours


def pixels(palette):
    return [[palette[index(x, y, len(palette))] for x in range(W)] for y in range(H)]


def runs(values, longest):
    """Splits values into (value, count) runs of equal neighbours, none longer than longest."""
    i = 0
    while i < len(values):
        j = i + 1
        while j < len(values) and values[j] == values[i] and j - i < longest:
            j += 1
        yield values[i], j - i
        i = j


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def magick():
    return "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def convert(source, target, *options):
    target = target if ":" in target else os.path.join(OUT, target)
    subprocess.run([magick(), os.path.join(OUT, source), *options, target], check=True)


# ---------------------------------------------------------------- Netpbm
def netpbm():
    rgb = pixels(COLOURS)
    flat = bytes(c for row in rgb for p in row for c in p)
    write("pattern.ppm", b"P6\n# a comment\n8 6\n255\n" + flat)
    write("pattern-plain.ppm", b"P3\n8 6\n255\n" + " ".join(str(c) for c in flat).encode() + b"\n")
    wide = b"".join(struct.pack(">H", c * 257) for c in flat)
    write("pattern-16bit.ppm", b"P6 8 6 65535\n" + wide)
    grey = [p[0] for row in pixels(GREYS) for p in row]
    write("grey.pgm", b"P5\n8 6\n255\n" + bytes(grey))
    write("grey-plain.pgm", b"P2\n8 6\n3\n" + " ".join(str(g // 85) for g in grey).encode() + b"\n")
    mono = [1 if p == (0, 0, 0) else 0 for row in pixels(MONO) for p in row]
    write("mono-plain.pbm", b"P1\n8 6\n" + "".join(str(b) for b in mono).encode() + b"\n")
    packed = bytes(sum(mono[y * W + x] << (7 - x) for x in range(8)) for y in range(H))
    write("mono.pbm", b"P4\n8 6\n" + packed)


# ---------------------------------------------------------------- BMP
def bmp_file(header, palette_bytes, pixel_bytes):
    offset = 14 + len(header) + len(palette_bytes)
    return b"BM" + struct.pack("<IHHI", offset + len(pixel_bytes), 0, 0, offset) + header + palette_bytes + pixel_bytes


def info_header(width, height, bits, compression=0, colours=0, size=40, masks=()):
    h = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, 0, 2835, 2835, colours, 0)
    h += b"".join(struct.pack("<I", m) for m in masks)
    return h + bytes(size - len(h)) if size > 40 else h


def packed_rows(indices, bits, bottom_up=True):
    rows = []
    for y in (reversed(range(H)) if bottom_up else range(H)):
        value, count, out = 0, 0, bytearray()
        for x in range(W):
            value = (value << bits) | indices[y][x]
            count += bits
            if count == 8:
                out.append(value)
                value, count = 0, 0
        if count:
            out.append(value << (8 - count))
        while len(out) % 4:
            out.append(0)
        rows.append(bytes(out))
    return b"".join(rows)


def bgr0(palette):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in palette)


def rle8(indices):
    """Two encoded runs and one literal run a row."""
    out = bytearray()
    for y in reversed(range(H)):
        row = indices[y]
        out += bytes((2, row[0], 2, row[2], 0, 4)) + bytes(row[4:8]) + bytes((0, 0))
    return bytes(out + bytes((0, 1)))


def rle4(indices):
    """A literal run of four pixels, then two encoded runs (their two nibbles alternate)."""
    out = bytearray()
    for y in reversed(range(H)):
        row = indices[y]
        out += bytes((0, 4, row[0] << 4 | row[1], row[2] << 4 | row[3]))
        out += bytes((2, row[4] << 4 | row[4], 2, row[6] << 4 | row[6], 0, 0))
    return bytes(out + bytes((0, 1)))


def bmp():
    idx = [[index(x, y) for x in range(W)] for y in range(H)]
    rgb = pixels(COLOURS)
    rows24 = b"".join(bytes(c for p in rgb[y] for c in (p[2], p[1], p[0])) for y in reversed(range(H)))
    write("pattern.bmp", bmp_file(info_header(W, H, 24), b"", rows24))
    write("pattern-8bit.bmp", bmp_file(info_header(W, H, 8, colours=4), bgr0(COLOURS), packed_rows(idx, 8)))
    write("pattern-4bit.rle", bmp_file(info_header(W, H, 4, colours=4), bgr0(COLOURS), packed_rows(idx, 4)))
    mono = [[index(x, y, 2) for x in range(W)] for y in range(H)]
    write("mono.bmp", bmp_file(info_header(W, H, 1), bgr0(MONO), packed_rows(mono, 1)))
    write("pattern-rle8.bmp", bmp_file(info_header(W, H, 8, compression=1, colours=4), bgr0(COLOURS), rle8(idx)))
    write("pattern-rle4.bmp", bmp_file(info_header(W, H, 4, compression=2, colours=4), bgr0(COLOURS), rle4(idx)))
    # 16-bit 5-6-5 bit fields, top-down.
    rows16 = b""
    for y in range(H):
        row = b"".join(struct.pack("<H", (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)) for r, g, b in rgb[y])
        rows16 += row
    write("pattern-565.bmp", bmp_file(info_header(W, -H, 16, compression=3, masks=(0xF800, 0x07E0, 0x001F)), b"", rows16))
    rows32 = b"".join(bytes(c for p in rgb[y] for c in (p[2], p[1], p[0], 0)) for y in reversed(range(H)))
    write("pattern-32bit.bmp", bmp_file(info_header(W, H, 32, size=124), b"", rows32))
    core = struct.pack("<IHHHH", 12, W, H, 1, 8)
    write("pattern-core.bmp", bmp_file(core, b"".join(bytes((b, g, r)) for r, g, b in COLOURS) + bytes(3 * 252),
                                       packed_rows(idx, 8)))
    write("pattern.dib", info_header(W, H, 8, colours=4) + bgr0(COLOURS) + packed_rows(idx, 8))


# ---------------------------------------------------------------- ICO
def ico():
    rgb = pixels(COLOURS)
    entries, images = [], []
    # 32-bit with alpha: the left column transparent.
    xor = b"".join(bytes(c for x, p in enumerate(rgb[y]) for c in (p[2], p[1], p[0], 0 if x == 0 else 255))
                   for y in reversed(range(H)))
    mask = bytes(4 * H)
    images.append((32, info_header(W, 2 * H, 32) + xor + mask))
    # 8-bit, smaller: never chosen.
    small = info_header(4, 8, 8, colours=4) + bgr0(COLOURS) + bytes(4 * 4) + bytes(4 * 4)
    images.append((8, small))
    data, offset = b"", 6 + 16 * len(images)
    for (bits, image), size in zip(images, ((W, H), (4, 4))):
        entries.append(struct.pack("<BBBBHHII", size[0], size[1], 0, 0, 1, bits, len(image), offset + len(data)))
        data += image
    write("pattern-alpha.ico", struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + data)
    # 4-bit with an AND mask: the top row transparent.
    idx = [[index(x, y) for x in range(W)] for y in range(H)]
    and_mask = b"".join(bytes((0xFF if y == 0 else 0, 0, 0, 0)) for y in reversed(range(H)))
    image = info_header(W, 2 * H, 4, colours=16) + bgr0(COLOURS + [(0, 0, 0)] * 12) + packed_rows(idx, 4) + and_mask
    write("pattern-mask.ico", struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", W, H, 16, 0, 1, 4, len(image), 22) + image)


# ---------------------------------------------------------------- TGA
def tga_header(image_type, bits, map_type=0, map_length=0, map_bits=0, descriptor=0):
    return struct.pack("<BBBHHBHHHHBB", 0, map_type, image_type, 0, map_length, map_bits, 0, 0, W, H, bits, descriptor)


def tga_rle(pixel_values):
    """pixel_values: list of byte strings; one run packet per equal neighbours, raw otherwise."""
    out = bytearray()
    for value, count in runs(pixel_values, 128):
        out += bytes((0x80 | (count - 1) if count > 1 else 0,)) + value
    return bytes(out)


def tga():
    rgb = pixels(COLOURS)
    bottom_up = [p for y in reversed(range(H)) for p in rgb[y]]
    top_down = [p for y in range(H) for p in rgb[y]]
    bgr = lambda p: bytes((p[2], p[1], p[0]))
    write("pattern.tga", tga_header(2, 24) + b"".join(bgr(p) for p in bottom_up))
    write("pattern-rle32.tga", tga_header(10, 32, descriptor=0x28) + tga_rle([bgr(p) + b"\xff" for p in top_down]))
    idx = [index(x, y) for y in reversed(range(H)) for x in range(W)]
    cmap = b"".join(bgr(c) for c in COLOURS)
    write("pattern-mapped.tga", tga_header(1, 8, 1, 4, 24) + cmap + bytes(idx))
    write("pattern-mapped-rle.vda", tga_header(9, 8, 1, 4, 24) + cmap + tga_rle([bytes((i,)) for i in idx]))
    grey = [p[0] for y in reversed(range(H)) for p in pixels(GREYS)[y]]
    write("grey.tga", tga_header(3, 8) + bytes(grey))
    write("grey-rle.icb", tga_header(11, 8) + tga_rle([bytes((g,)) for g in grey]))
    five = lambda p: struct.pack("<H", (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3))
    write("pattern-16bit.tga", tga_header(2, 16, descriptor=0x20) + b"".join(five(p) for p in top_down))
    # A colour map on a true-colour picture is legal but fails the strict
    # content test: the file is read through its extension.
    write("pattern-unrecognised.tga", tga_header(2, 24, 1, 2, 24) + bytes(6) + b"".join(bgr(p) for p in bottom_up))


# ---------------------------------------------------------------- PCX
def pcx_header(bits, planes, bytes_per_line, palette16=b"", version=5):
    palette16 = palette16.ljust(48, b"\0")
    return (struct.pack("<BBBBHHHHHH", 0x0A, version, 1, bits, 0, 0, W - 1, H - 1, 72, 72) + palette16 +
            struct.pack("<BBHH", 0, planes, bytes_per_line, 1)).ljust(128, b"\0")


def pcx_rle(data):
    out = bytearray()
    for value, count in runs(data, 63):
        if count > 1 or value >= 0xC0:
            out += bytes((0xC0 | count, value))
        else:
            out.append(value)
    return bytes(out)


def pcx():
    idx = [[index(x, y) for x in range(W)] for y in range(H)]
    rgb = pixels(COLOURS)
    palette = b"".join(bytes(c) for c in COLOURS).ljust(768, b"\0")
    write("pattern.pcx", pcx_header(8, 1, 8) + pcx_rle(b"".join(bytes(r) for r in idx)) + b"\x0c" + palette)
    planes = b"".join(bytes(p[c] for p in rgb[y]) for y in range(H) for c in range(3))
    write("pattern-24bit.pcc", pcx_header(8, 3, 8) + pcx_rle(planes))
    ega = b"".join(bytes(c) for c in COLOURS)
    data = b""
    for y in range(H):
        for plane in range(4):
            data += bytes((sum(((idx[y][x] >> plane) & 1) << (7 - x) for x in range(8)), 0))
    write("pattern-ega.scr", pcx_header(1, 4, 2, ega, version=2) + pcx_rle(data))
    mono = b"".join(bytes((sum((index(x, y, 2)) << (7 - x) for x in range(8)), 0)) for y in range(H))
    write("mono.pcx", pcx_header(1, 1, 2) + pcx_rle(mono))


# ---------------------------------------------------------------- RLA
def rla_rle(data):
    out = bytearray()
    for value, count in runs(data, 128):
        out += bytes((count - 1, value) if count > 1 else (0xFF, value))  # 0xFF: a literal of one byte
    return bytes(out)


def rla():
    rgb = pixels(COLOURS)
    header = bytearray(740)
    struct.pack_into(">hhhh hhhh hhhhhH", header, 0, 0, W - 1, 0, H - 1, 0, W - 1, 0, H - 1, 1, 0, 3, 1, 0, 0xFFFE)
    header[580:583] = b"rgb"
    struct.pack_into(">h", header, 658, 8)
    offsets, lines = [], b""
    start = 740 + 4 * H
    for y in reversed(range(H)):  # bottom row first
        offsets.append(start + len(lines))
        for c in range(3):
            packed = rla_rle(bytes(p[c] for p in rgb[y]))
            lines += struct.pack(">H", len(packed)) + packed
        matte = rla_rle(b"\xff" * W)  # a matte channel the reader skips
        lines += struct.pack(">H", len(matte)) + matte
    write("pattern.rla", bytes(header) + b"".join(struct.pack(">I", o) for o in offsets) + lines)


# ---------------------------------------------------------------- SGI
def sgi_header(storage, bpc, dimension, z):
    h = bytearray(512)
    struct.pack_into(">hBBHHHHii", h, 0, 474, storage, bpc, dimension, W, H, z, 0, 255)
    return h


def sgi_rle(data):
    out = bytearray()
    for value, count in runs(data, 127):
        out += bytes((count, value) if count > 1 else (0x81, value))
    return bytes(out + b"\0")


def sgi():
    rgb = pixels(COLOURS)
    channels = [[bytes(p[c] for p in rgb[y]) for y in reversed(range(H))] for c in range(3)]
    write("pattern.sgi", bytes(sgi_header(0, 1, 3, 3)) + b"".join(r for ch in channels for r in ch))
    rows = [sgi_rle(r) for ch in channels for r in ch]
    starts, lengths, data = [], [], b""
    base = 512 + 8 * len(rows)
    for r in rows:
        starts.append(base + len(data))
        lengths.append(len(r))
        data += r
    table = b"".join(struct.pack(">I", s) for s in starts) + b"".join(struct.pack(">I", n) for n in lengths)
    write("pattern-rle.rgb", bytes(sgi_header(1, 1, 3, 3)) + table + data)
    grey = [bytes(p[0] for p in pixels(GREYS)[y]) for y in reversed(range(H))]
    write("grey.bw", bytes(sgi_header(0, 1, 2, 1)) + b"".join(grey))
    wide = b"".join(struct.pack(">" + "H" * W, *(v * 257 for v in r)) for ch in channels for r in ch)
    alpha = b"\xff\xff" * W * H
    write("pattern-16bit.rgba", bytes(sgi_header(0, 2, 3, 4)) + wide + alpha)


# ---------------------------------------------------------------- PSD
def packbits(row):
    out, i = bytearray(), 0
    while i < len(row):
        j = i
        while j + 1 < len(row) and row[j + 1] == row[i] and j - i < 127:
            j += 1
        if j > i:
            out += bytes(((1 - (j - i + 1)) & 0xFF, row[i]))
            i = j + 1
        else:
            out += bytes((0, row[i]))
            i += 1
    return bytes(out)


def psd_file(mode, depth, planes, colour_data=b"", rle=False):
    header = b"8BPS" + struct.pack(">H6xHIIHH", 1, len(planes), H, W, depth, mode)
    sections = struct.pack(">I", len(colour_data)) + colour_data + struct.pack(">I", 0) + struct.pack(">I", 0)
    if not rle:
        return header + sections + struct.pack(">H", 0) + b"".join(b"".join(p) for p in planes)
    packed = [[packbits(r) for r in p] for p in planes]
    counts = b"".join(struct.pack(">H", len(r)) for p in packed for r in p)
    return header + sections + struct.pack(">H", 1) + counts + b"".join(r for p in packed for r in p)


def lab(rgb):
    """sRGB to CIE L*a*b* (D50) as Photoshop stores it in 8 bits."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    x = (0.4360747 * r + 0.3850649 * g + 0.1430804 * b) / 0.9642
    y = 0.2225045 * r + 0.7168786 * g + 0.0606169 * b
    z = (0.0139322 * r + 0.0971045 * g + 0.7141733 * b) / 0.8249
    f = lambda t: t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    lightness, a, b2 = 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))
    clamp = lambda v: max(0, min(255, round(v)))
    return clamp(lightness * 255 / 100), clamp(a + 128), clamp(b2 + 128)


def psd():
    rgb = pixels(COLOURS)
    planes = [[bytes(p[c] for p in rgb[y]) for y in range(H)] for c in range(3)]
    write("pattern.psd", psd_file(3, 8, planes))
    write("pattern-rle.pdd", psd_file(3, 8, planes + [[b"\xff" * W] * H], rle=True))
    # Stored inverted, 255 meaning no ink: cyan, magenta and yellow come out
    # as red, green and blue, and black as 255.
    cmyk = planes + [[b"\xff" * W] * H]
    write("pattern-cmyk.psd", psd_file(4, 8, cmyk))
    table = bytes(c[0] for c in COLOURS).ljust(256, b"\0") + bytes(c[1] for c in COLOURS).ljust(256, b"\0") + \
        bytes(c[2] for c in COLOURS).ljust(256, b"\0")
    write("pattern-indexed.psd", psd_file(2, 8, [[bytes(index(x, y) for x in range(W)) for y in range(H)]], table))
    write("pattern-lab.psd", psd_file(9, 8, [[bytes(lab(p)[c] for p in rgb[y]) for y in range(H)] for c in range(3)]))
    write("grey-16bit.psd", psd_file(1, 16, [[b"".join(struct.pack(">H", p[0] * 257) for p in pixels(GREYS)[y])
                                                for y in range(H)]]))
    mono = [[bytes((sum((1 - index(x, y, 2)) << (7 - x) for x in range(8)),)) for y in range(H)]]
    write("mono.psd", psd_file(0, 1, mono))


# ---------------------------------------------------------------- CEL
def cel():
    header = struct.pack("<HHHHHBBI16x", 0x9119, W, H, 0, 0, 8, 0, W * H)
    palette = b"".join(bytes(v // 4 if v < 255 else 63 for v in c) for c in COLOURS).ljust(768, b"\0")
    write("pattern.cel", header + palette + bytes(index(x, y) for y in range(H) for x in range(W)))
    shutil.copy(os.path.join(OUT, "pattern.cel"), os.path.join(OUT, "pattern.pic"))


# ---------------------------------------------------------------- PCD
PCD_COLOURS = [(200, 40, 40), (40, 200, 40), (40, 40, 200), (200, 200, 40)]


def pcd_colour(x, y):
    """The pattern blown up to 768 x 512: cells of 96 x 64 pixels."""
    return PCD_COLOURS[(x // 96 // 2 + y // 64) % 4]


def to_ycc(r, g, b):
    luma = 0.299 * r + 0.587 * g + 0.114 * b
    clamp = lambda v: max(0, min(255, round(v)))
    return clamp(luma / 1.3584), clamp((b - luma) / 2.2179 + 156), clamp((r - luma) / 1.8215 + 137)


def pcd():
    data = bytearray(0x30000)
    data[0x800:0x807] = b"PCD_IPI"
    for y in range(0, 512, 2):
        luma = bytes(to_ycc(*pcd_colour(x, y + dy))[0] for dy in (0, 1) for x in range(768))
        c1 = bytes(to_ycc(*pcd_colour(x, y))[1] for x in range(0, 768, 2))
        c2 = bytes(to_ycc(*pcd_colour(x, y))[2] for x in range(0, 768, 2))
        data += luma + c1 + c2
    write("pattern.pcd", bytes(data))


# ---------------------------------------------------------------- CUT
def cut():
    out = bytearray(struct.pack("<HHH", W, H, 0))
    for y in range(H):
        row = [index(x, y) for x in range(W)]
        packed = bytes((0x82, row[0], 0x82, row[2], 4)) + bytes(row[4:8]) + b"\0"
        out += struct.pack("<H", len(packed)) + packed
    write("pattern.cut", bytes(out))
    header = struct.pack("<HHHBBHHHHHH", 0x4841, 0, 0, ord("P"), 0, 0, 0, 255, 255, 255, 255).ljust(40, b"\0")
    entries = b"".join(struct.pack("<HHH", *c) for c in COLOURS) + bytes(6 * 252)
    blocks = bytearray(header)
    for i in range(0, len(entries), 6):
        if 512 - len(blocks) % 512 < 6:
            blocks += bytes(512 - len(blocks) % 512)
        blocks += entries[i:i + 6]
    write("pattern.pal", bytes(blocks))
    shutil.copy(os.path.join(OUT, "pattern.cut"), os.path.join(OUT, "grey.cut"))


# ---------------------------------------------------------------- PSP
def psp_block(block_id, first_chunk, rest=b"", version=5):
    """A block of a leading chunk and what follows it. Version 3 gives the
    chunk's length in the block header; later versions start the chunk with
    its own length."""
    if version == 3:
        head = struct.pack("<HII", block_id, len(first_chunk), len(first_chunk) + len(rest))
        return b"~BK\0" + head + first_chunk + rest
    body = (chunk(first_chunk) if first_chunk else b"") + rest
    return b"~BK\0" + struct.pack("<HI", block_id, len(body)) + body


def chunk(body):
    return struct.pack("<I", len(body) + 4) + body


def psp_packed(data, compression):
    if compression == 1:
        packed = bytearray()
        for i in range(0, len(data), 100):
            packed += bytes((len(data[i:i + 100]),)) + data[i:i + 100]
        return packed
    return zlib.compress(data) if compression == 2 else data


def psp_channel(data, compression, channel_type, version=5, bitmap_type=0, packed=None):
    packed = psp_packed(data, compression) if packed is None else packed
    info = struct.pack("<IIHH", len(packed), len(data), bitmap_type, channel_type)
    return psp_block(5, info, bytes(packed), version)


def psp_layer(channels, compression, version):
    """Version 3 keeps the name in 256 bytes, and the mask fields and the
    bitmap and channel counts in the layer's one leading chunk; later
    versions size the name and give the counts a chunk of their own."""
    rectangles = struct.pack("<8i", 0, 0, W, H, 0, 0, W, H)
    counts = struct.pack("<HH", 1, len(channels))
    channel_blocks = b"".join(psp_channel(c[0], compression, c[1], version, *c[2:]) for c in channels)
    if version == 3:
        info = (b"Background".ljust(256, b"\0") + bytes((0,)) + rectangles + bytes((255, 0, 1, 0, 0)) +
                bytes(32) + bytes(3) + struct.pack("<H", 0) + counts)
        return psp_block(4, info, channel_blocks, version)
    name = b"Background"
    info = struct.pack("<H", len(name)) + name + bytes((1,)) + rectangles + bytes((255, 0, 1, 0, 0))
    return psp_block(4, info, chunk(counts) + channel_blocks, version)


def psp_file(bit_depth, compression, channels, palette=None, version=5):
    """channels: (data, channel type[, bitmap type[, packed bytes in place of data's]])."""
    attributes = struct.pack("<iidBHHHIBIiH", W, H, 72.0, 1, compression, bit_depth, 1,
                             256 if bit_depth == 8 else 1 << 24, 0, W * H * 3, 0, 1)
    blocks = psp_block(0, attributes, version=version)
    if palette:
        blocks += psp_block(2, struct.pack("<I", len(palette)),
                            b"".join(bytes((b, g, r, 0)) for r, g, b in palette), version)
    blocks += psp_block(3, b"", psp_layer(channels, compression, version), version)
    signature = b"Paint Shop Pro Image File\n\x1a".ljust(32, b"\0")
    return signature + struct.pack("<HH", version, 0) + blocks


def psp():
    rgb = pixels(COLOURS)
    channels = [(b"".join(bytes(p[c] for p in rgb[y]) for y in range(H)), c + 1) for c in range(3)]
    write("pattern.psp", psp_file(24, 1, channels))
    indices = b"".join(bytes(index(x, y) for x in range(W)) for y in range(H))
    write("pattern-indexed.psp", psp_file(8, 2, [(indices, 0)], COLOURS))
    # As the program's fifth release wrote them: file version 3.
    write("pattern-v3.psp", psp_file(24, 2, channels, version=3))
    write("pattern-indexed-v3.psp", psp_file(8, 0, [(indices, 0)], COLOURS, version=3))
    # Channels that are never painted, each undecodable: a mask, an alpha
    # channel, and a second red one after the first.
    broken = (bytes(W * H), b"\x78\x9c\xff\xff")
    extra = [(broken[0], 0, 1, broken[1]), (broken[0], 0, 0, broken[1]), (broken[0], 1, 0, broken[1])]
    write("pattern-extra-channels.psp", psp_file(24, 2, channels[:1] + extra + channels[1:]))


# ---------------------------------------------------------------- PNG
def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_file(colour_type, bit_depth, rows, extra=b""):
    ihdr = struct.pack(">IIBBBBB", W, H, bit_depth, colour_type, 0, 0, 0)
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra + png_chunk(b"IDAT", zlib.compress(raw)) +
            png_chunk(b"IEND", b""))


# The seven passes of Adam7 interlacing: first column and row, then steps.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png_interlaced_rgb(rgb):
    ihdr = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 1)
    raw = b"".join(b"\0" + bytes(c for x in range(x0, W, dx) for c in rgb[y][x])
                   for x0, y0, dx, dy in ADAM7 for y in range(y0, H, dy) if x0 < W)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"IDAT", zlib.compress(raw)) +
            png_chunk(b"IEND", b""))


def png():
    rgb = pixels(COLOURS)
    write("pattern.png", png_file(2, 8, [bytes(c for p in rgb[y] for c in p) for y in range(H)]))
    # Every pass leaves pixels to the later ones to fill.
    write("pattern-interlaced.png", png_interlaced_rgb(rgb))
    write("pattern-16bit.png", png_file(2, 16, [b"".join(struct.pack(">HHH", *(c * 257 for c in p)) for p in rgb[y])
                                                for y in range(H)]))
    plte = png_chunk(b"PLTE", b"".join(bytes(c) for c in COLOURS))
    two_bit = [bytes((index(0, y) * 0x50 | index(2, y) * 0x05, index(4, y) * 0x50 | index(6, y) * 0x05))
               for y in range(H)]
    write("pattern-indexed.png", png_file(3, 2, two_bit, plte))
    grey = [bytes(p[0] for p in pixels(GREYS)[y]) for y in range(H)]
    write("grey.png", png_file(0, 8, grey))
    # Mid greys in 16 bits must come out as the same greys in 8.
    write("grey-16bit.png", png_file(0, 16, [b"".join(struct.pack(">H", g * 257) for g in row) for row in grey]))
    # Half-transparent red over the pattern's first cell shows over white.
    rgba = [bytes(c for x, p in enumerate(rgb[y]) for c in (p + ((0,) if x == 0 else (255,)))) for y in range(H)]
    write("pattern-alpha.png", png_file(6, 8, rgba))
    # The PNG's name says TGA; its content wins.
    shutil.copy(os.path.join(OUT, "pattern.png"), os.path.join(OUT, "png-named.tga"))
    # Palettes gone wrong.
    bad = os.path.join(HERE, "bad")
    os.makedirs(bad, exist_ok=True)
    with open(os.path.join(bad, "palette-length.png"), "wb") as f:
        f.write(png_file(3, 2, two_bit, png_chunk(b"PLTE", b"\xff\0\0\0\xff")))
    with open(os.path.join(bad, "palette-missing.png"), "wb") as f:
        f.write(png_file(3, 2, two_bit))
    with open(os.path.join(bad, "palette-index.png"), "wb") as f:
        f.write(png_file(3, 2, two_bit, png_chunk(b"PLTE", b"\xff\0\0\0\xff\0")))


# ---------------------------------------------------------------- EPS
def eps():
    tiff = open(os.path.join(OUT, "pattern.tif"), "rb").read()
    postscript = b"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 8 6\n"
    header_size = 30
    header = struct.pack("<4sIIIIIIH", b"\xc5\xd0\xd3\xc6", header_size, len(postscript), 0, 0,
                         header_size + len(postscript), len(tiff), 0xFFFF)
    write("pattern.eps", header + postscript + tiff)


# ---------------------------------------------------------------- WMF and EMF
def wmf_record(function, *words, data=b""):
    body = b"".join(struct.pack("<h", w) if w < 0x8000 else struct.pack("<H", w) for w in words) + data
    return struct.pack("<IH", 3 + len(body) // 2, function) + body


def wmf_file(records, placeable=True):
    records = b"".join(records) + wmf_record(0)
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(records) // 2, 2, 16, 0)
    if not placeable:
        return header + records
    words = struct.unpack("<10H", struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, W, H, 96, 0))
    checksum = 0
    for w in words:
        checksum ^= w
    return struct.pack("<IHhhhhHIH", 0x9AC6CDD7, 0, 0, 0, W, H, 96, 0, checksum) + header + records


def colour_cells(colour):
    """The pattern's 2 x 1 cells of one colour: (left, top)."""
    return [(x, y) for y in range(H) for x in range(0, W, 2) if COLOURS[index(x, y)] == colour]


def wmf():
    records = [wmf_record(0x020B, 0, 0), wmf_record(0x020C, H, W)]  # window origin and extent (y, x)
    for colour in COLOURS:
        colorref = colour[0] | colour[1] << 8 | colour[2] << 16
        records.append(wmf_record(0x02FA, 0, 1, 0, colorref & 0xFFFF, colorref >> 16))  # pen: style, width, colour
        records.append(wmf_record(0x02FC, 0, colorref & 0xFFFF, colorref >> 16, 0))  # brush: style, colour, hatch
        records += [wmf_record(0x012D, 0), wmf_record(0x012D, 1)]  # select both
        for x, y in colour_cells(colour):
            records.append(wmf_record(0x041B, y + 1, x + 2, y, x))  # rectangle: bottom, right, top, left
        records += [wmf_record(0x01F0, 0), wmf_record(0x01F0, 1)]  # delete both: their slots are free again
    records.append(wmf_record(0x0521, 2, 0x6968, 0, 0))  # TextOut "hi": skipped
    records.append(wmf_record(0x0999, 1, 2, 3))  # a record nobody knows
    write("pattern.wmf", wmf_file(records))
    # Without the placeable header the window extent gives the size.
    write("pattern-plain.wmf", wmf_file(records, placeable=False))
    # Figures with a blue pen on a hatched yellow brush, for a looser look.
    shapes = [wmf_record(0x020C, 40, 60),
              wmf_record(0x02FA, 0, 3, 0, 0x0000, 0x00FF),
              wmf_record(0x02FC, 2, 0xFFFF, 0x0000, 4),
              wmf_record(0x012D, 0), wmf_record(0x012D, 1),
              wmf_record(0x0418, 30, 40, 10, 20),  # ellipse
              wmf_record(0x0324, 3, 2, 2, 12, 2, 7, 12),  # polygon of 3 points
              wmf_record(0x0325, 2, 50, 30, 58, 38),  # polyline
              wmf_record(0x061C, 6, 6, 38, 18, 26, 2),  # round rectangle
              wmf_record(0x081A, 0, 59, 0, 41, 20, 59, 0, 41)]  # pie
    write("shapes.wmf", wmf_file(shapes, placeable=False))


def emr(kind, body):
    return struct.pack("<II", kind, 8 + len(body)) + body


def emf():
    header_body = struct.pack("<4i4iIIIIHHIIIii", 0, 0, W - 1, H - 1, 0, 0, 211, 158, 0x464D4520, 0x10000, 0, 0,
                              0, 0, 0, 0, 0, 1024, 768) + struct.pack("<ii", 270, 203)
    rgb = pixels(COLOURS)
    info = info_header(W, H, 24)
    bits = b"".join(bytes(c for p in rgb[y] for c in (p[2], p[1], p[0])) for y in reversed(range(H)))
    offset_info = 8 + 16 + 6 * 4 + 6 * 4 + 8  # record header, bounds, six numbers, six more, destination size
    stretch = struct.pack("<4iiiiiiiIIIIIIii", 0, 0, W - 1, H - 1, 0, 0, 0, 0, W, H, offset_info, len(info),
                          offset_info + len(info), len(bits), 0, 0x00CC0020, W, H) + info + bits
    records = [emr(1, header_body),
               emr(38, struct.pack("<IIiiI", 1, 0, 1, 0, 0x000000FF)),  # a red pen in slot 1
               emr(37, struct.pack("<I", 1)),
               emr(81, stretch),
               emr(37, struct.pack("<I", 0x80000008)),  # the stock null pen
               emr(40, struct.pack("<I", 1)),
               emr(14, struct.pack("<III", 0, 16, 20))]
    data = bytearray(b"".join(records))
    struct.pack_into("<II", data, 48, len(data), len(records))  # file size and record count
    write("pattern.emf", bytes(data))


# ---------------------------------------------------------------- ImageMagick
def imagemagick():
    convert("pattern.ppm", "pattern.tif", "-compress", "none")
    convert("pattern.ppm", "pattern-lzw.tiff", "-compress", "lzw")
    # Strips of four rows (the last one short), and rows stored from the bottom up.
    convert("pattern.ppm", "pattern-strips.tif", "-compress", "lzw", "-define", "tiff:rows-per-strip=4")
    convert("pattern.ppm", "pattern-bottom-up.tif", "-compress", "lzw", "-define", "tiff:rows-per-strip=4",
            "-orient", "bottom-left")
    # ".fax" means raw fax data to ImageMagick; we register it for TIFF.
    convert("mono.pbm", "tiff:" + os.path.join(OUT, "mono-g4.fax"), "-compress", "group4")
    convert("mono.pbm", "mono-g3.tif", "-compress", "fax")
    convert("pattern.ppm", "pattern.jpg", "-quality", "100", "-sampling-factor", "1x1")
    convert("grey.pgm", "grey.jpeg", "-quality", "100")
    convert("pattern.ppm", "pattern-cmyk.jpg", "-colorspace", "CMYK", "-quality", "100", "-sampling-factor", "1x1")
    convert("pattern.ppm", "pattern.gif")
    convert("pattern.ppm", "pattern-interlaced.gif", "-interlace", "GIF")
    convert("pattern.ppm", "pattern-transparent.gif", "-transparent", "red")


def main():
    os.makedirs(OUT, exist_ok=True)
    netpbm()
    bmp()
    ico()
    tga()
    pcx()
    rla()
    sgi()
    psd()
    cel()
    pcd()
    cut()
    psp()
    png()
    imagemagick()
    eps()
    wmf()
    emf()


if __name__ == "__main__":
    main()
