#!/usr/bin/env python3
"""Compares two screenshots of the same moment pixel by pixel.

    tools/compare-shots.py before.png after.png [--tolerance 8] [--diff diff.png]

Prints how many pixels differ by more than the tolerance (largest channel
difference, 0-255), the largest difference and the box around the differing
pixels; --diff writes a picture: the after shot dimmed, differing pixels red.
Plain Python (zlib only): 8-bit RGB or RGBA PNGs, as the window saves them.
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, color, _, _, interlace = struct.unpack('>IIBBBBB', chunk)
            if depth != 8 or color not in (2, 6) or interlace:
                sys.exit(f'{path}: only 8-bit RGB/RGBA, not interlaced')
            channels = 3 if color == 2 else 4
        elif kind == b'IDAT':
            idat += chunk
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        at = y * (stride + 1)
        ftype, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if ftype == 1:
                line[x] = (line[x] + a) & 255
            elif ftype == 2:
                line[x] = (line[x] + b) & 255
            elif ftype == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\x00' + r for r in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('before')
    ap.add_argument('after')
    ap.add_argument('--tolerance', type=int, default=8)
    ap.add_argument('--diff')
    args = ap.parse_args()
    w0, h0, c0, a = read_png(args.before)
    w1, h1, c1, b = read_png(args.after)
    if (w0, h0) != (w1, h1):
        sys.exit(f'sizes differ: {w0}x{h0} and {w1}x{h1}')
    differing, any_change, largest = 0, 0, 0
    box = [w0, h0, -1, -1]
    out = []
    for y in range(h0):
        ra, rb, line = a[y], b[y], bytearray()
        for x in range(w0):
            pa, pb = ra[x * c0:x * c0 + 3], rb[x * c1:x * c1 + 3]
            d = max(abs(pa[0] - pb[0]), abs(pa[1] - pb[1]), abs(pa[2] - pb[2]))
            if d:
                any_change += 1
                largest = max(largest, d)
            if d > args.tolerance:
                differing += 1
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
                line += b'\xff\x00\x00'
            else:
                line += bytes(v // 3 for v in pb)
        out.append(bytes(line))
    total = w0 * h0
    print(f'{w0}x{h0}: {differing} pixels differ by more than {args.tolerance} '
          f'({100.0 * differing / total:.3f} %), {any_change} differ at all, largest difference {largest}')
    if differing:
        print(f'box of the differing pixels (x, y from the top left): {box[0]},{box[1]} to {box[2]},{box[3]}')
    if args.diff:
        write_png(args.diff, w0, h0, out)


if __name__ == '__main__':
    main()
