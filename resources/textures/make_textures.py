#!/usr/bin/env python3
"""Draws the textures of the starter material library (resources/app/textures).

Everything is computed here from simple formulas and a seeded random generator, so the
pictures are our own and the same on every run: python3 make_textures.py <folder>.
"""
import math
import random
import struct
import sys
import zlib

SIZE = 256


def write_png(path, pixels, width=SIZE, height=SIZE):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixels[y * width + x])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def noise_grid(rng, cells):
    return [[rng.random() for _ in range(cells + 1)] for _ in range(cells + 1)]


def smooth_noise(grid, cells, x, y):
    """Value noise that tiles over the picture."""
    fx, fy = x / SIZE * cells, y / SIZE * cells
    x0, y0 = int(fx) % cells, int(fy) % cells
    x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
    tx, ty = fx - int(fx), fy - int(fy)
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    top = grid[y0][x0] * (1 - tx) + grid[y0][x1] * tx
    bottom = grid[y1][x0] * (1 - tx) + grid[y1][x1] * tx
    return top * (1 - ty) + bottom * ty


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def wood(light, dark, seed, rings=9.0):
    rng = random.Random(seed)
    grid = noise_grid(rng, 8)
    fine = noise_grid(rng, 64)
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            warp = smooth_noise(grid, 8, x, y) * 2.5
            v = math.sin((x / SIZE * rings + warp) * 2 * math.pi)
            grain = smooth_noise(fine, 64, x, y * 0.25)
            pixels.append(mix(light, dark, 0.5 + 0.35 * v + 0.3 * (grain - 0.5)))
    return pixels


def planks(light, dark, seed, count=4):
    rng = random.Random(seed)
    base = wood(light, dark, seed, rings=14.0)
    width = SIZE // count
    shade = [rng.uniform(-0.12, 0.12) for _ in range(count)]
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            r, g, b = base[y * SIZE + x]
            k = 1.0 + shade[x // width]
            if x % width == 0:
                k *= 0.55
            pixels.append(tuple(max(0, min(255, int(c * k))) for c in (r, g, b)))
    return pixels


def tiles(face, grout, seed, count=4):
    rng = random.Random(seed)
    grid = noise_grid(rng, 16)
    step = SIZE // count
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            if x % step < 3 or y % step < 3:
                pixels.append(grout)
            else:
                pixels.append(mix(face, (255, 255, 255), 0.25 * smooth_noise(grid, 16, x, y)))
    return pixels


def stripes(first, second, seed, count=8):
    rng = random.Random(seed)
    grid = noise_grid(rng, 32)
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            band = (x * count // SIZE) % 2
            base = first if band == 0 else second
            pixels.append(mix(base, (0, 0, 0), 0.06 * smooth_noise(grid, 32, x, y)))
    return pixels


def plaster(colour, seed):
    rng = random.Random(seed)
    grid = noise_grid(rng, 32)
    fine = noise_grid(rng, 128)
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            t = 0.6 * smooth_noise(grid, 32, x, y) + 0.4 * smooth_noise(fine, 128, x, y)
            pixels.append(mix(colour, (0, 0, 0), 0.12 * t))
    return pixels


TEXTURES = {
    "oak.png": lambda: wood((214, 176, 120), (150, 105, 60), 1),
    "walnut.png": lambda: wood((130, 88, 58), (70, 44, 28), 2),
    "beech.png": lambda: wood((232, 196, 150), (196, 150, 104), 3),
    "laminate.png": lambda: planks((205, 160, 105), (140, 95, 55), 4),
    "floortile.png": lambda: tiles((196, 196, 190), (120, 120, 115), 5),
    "wallstripes.png": lambda: stripes((236, 228, 206), (214, 200, 170), 6),
    "plaster.png": lambda: plaster((240, 238, 232), 7),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    for name, make in TEXTURES.items():
        write_png(f"{folder}/{name}", make())


if __name__ == "__main__":
    main()
