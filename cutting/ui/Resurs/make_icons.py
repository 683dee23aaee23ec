#!/usr/bin/env python3
"""Draws the program's small icons as PNG files (run once; the PNGs are kept in the tree)."""
import os, struct, zlib

def png(path, w, h, pixels):
    raw = b''.join(b'\x00' + bytes(sum((pixels[y][x] for x in range(w)), ())) for y in range(h))
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)

def canvas(n=20):
    return [[(0, 0, 0, 0)] * n for _ in range(n)]

def rect(c, x0, y0, x1, y1, col, fill=True):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if fill or x in (x0, x1) or y in (y0, y1):
                c[y][x] = col

def line(c, x0, y0, x1, y1, col):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        c[round(y0 + (y1 - y0) * i / n)][round(x0 + (x1 - x0) * i / n)] = col

INK = (40, 60, 110, 255); PAPER = (250, 250, 245, 255); GREEN = (60, 150, 60, 255)
RED = (190, 50, 40, 255); WOOD = (205, 160, 100, 255); GREY = (130, 130, 130, 255)

def doc(mark=None):
    c = canvas(); rect(c, 4, 2, 15, 17, PAPER); rect(c, 4, 2, 15, 17, INK, False)
    for y in (6, 9, 12): line(c, 6, y, 13, y, GREY)
    if mark: mark(c)
    return c

def plus(c): rect(c, 13, 10, 15, 18, GREEN); rect(c, 10, 13, 18, 15, GREEN)
def arrow_up(c): line(c, 15, 18, 15, 10, GREEN); line(c, 12, 13, 15, 10, GREEN); line(c, 18, 13, 15, 10, GREEN)
def disk(c): rect(c, 11, 11, 18, 18, INK); rect(c, 13, 11, 16, 13, PAPER)
def disk_dots(c): disk(c); rect(c, 1, 16, 2, 17, INK)
def saw(c):
    rect(c, 2, 6, 17, 13, WOOD); line(c, 10, 1, 10, 18, RED); line(c, 9, 1, 9, 18, RED)
def rotate(c):
    rect(c, 3, 8, 16, 13, WOOD); line(c, 5, 5, 14, 5, GREEN); line(c, 14, 5, 12, 3, GREEN); line(c, 14, 5, 12, 7, GREEN)
def norotate(c):
    rect(c, 3, 8, 16, 13, WOOD); line(c, 3, 3, 16, 17, RED)
def table(c):
    rect(c, 2, 3, 17, 16, PAPER); rect(c, 2, 3, 17, 16, INK, False); line(c, 2, 7, 17, 7, INK); line(c, 8, 3, 8, 16, INK)
def editcut(c):
    rect(c, 3, 3, 16, 16, (192, 220, 192, 255)); rect(c, 3, 3, 16, 16, (0, 0, 128, 255), False)
def question(c):
    rect(c, 5, 3, 14, 5, INK); rect(c, 12, 5, 14, 9, INK); rect(c, 9, 9, 12, 11, INK); rect(c, 9, 14, 11, 16, INK)
def info(c):
    rect(c, 9, 3, 11, 5, INK); rect(c, 9, 8, 11, 16, INK)
def props(c):
    for y in (5, 10, 15): rect(c, 3, y - 1, 5, y + 1, INK); line(c, 8, y, 16, y, INK)
def printer(c):
    rect(c, 5, 2, 14, 8, PAPER); rect(c, 2, 8, 17, 14, GREY); rect(c, 5, 13, 14, 18, PAPER); rect(c, 5, 13, 14, 18, INK, False)
def window(c):
    rect(c, 2, 2, 17, 17, WOOD); rect(c, 2, 2, 17, 17, INK, False); line(c, 2, 9, 17, 9, INK); line(c, 9, 2, 9, 17, INK)
def selectall(c):
    table(c); rect(c, 3, 4, 16, 15, (120, 160, 230, 255))
def unselect(c):
    table(c); line(c, 3, 4, 16, 15, RED)
def copy(c):
    rect(c, 2, 2, 11, 13, PAPER); rect(c, 2, 2, 11, 13, INK, False); rect(c, 7, 6, 17, 17, PAPER); rect(c, 7, 6, 17, 17, INK, False)
def paste(c):
    rect(c, 3, 3, 15, 17, WOOD); rect(c, 7, 6, 17, 17, PAPER); rect(c, 7, 6, 17, 17, INK, False)
def cut(c):
    line(c, 4, 2, 13, 13, INK); line(c, 15, 2, 6, 13, INK); rect(c, 3, 13, 6, 16, INK, False); rect(c, 13, 13, 16, 16, INK, False)
def erase(c):
    line(c, 4, 4, 15, 15, RED); line(c, 15, 4, 4, 15, RED); line(c, 5, 4, 16, 15, RED); line(c, 16, 4, 5, 15, RED)

here = os.path.dirname(os.path.abspath(__file__))
icons = {
    'm_window.png': window, 'document-new.png': lambda c: doc(plus), 'document-open.png': lambda c: doc(arrow_up),
    'document-save.png': lambda c: doc(disk), 'document-save-as.png': lambda c: doc(disk_dots),
    'document-add.png': lambda c: doc(plus), 'start-cutting.png': saw, 'help-command.png': question,
    'help-about.png': info, 'tablebase.png': table, 'editcut.png': editcut, 'rotate.png': rotate,
    'norotate.png': norotate, 'basicproperties.png': props, 'print-preview.png': printer,
}
for name, draw in icons.items():
    c = canvas(); r = draw(c)
    png(os.path.join(here, name), 20, 20, r if isinstance(r, list) else c)
for name, draw in {'selectall.png': selectall, 'unselectall.png': unselect, 'copy.png': copy,
                   'paste.png': paste, 'cut.png': cut, 'erase.png': erase}.items():
    c = canvas(); draw(c); png(os.path.join(here, 'Table', name), 20, 20, c)
# Splitter handles: a 3-pixel stripe.
png(os.path.join(here, 'splv.png'), 3, 20, [[(170, 170, 170, 255), (230, 230, 230, 255), (170, 170, 170, 255)]] * 20)
png(os.path.join(here, 'splh.png'), 20, 3, [[(170, 170, 170, 255)] * 20, [(230, 230, 230, 255)] * 20, [(170, 170, 170, 255)] * 20])

# Pages of the settings tab (48 x 48, drawn on a 24 grid and doubled) and the three systems.
def doubled(c):
    return [[p for p in row for _ in (0, 1)] for row in c for _ in (0, 1)]
def base_page(c):
    for y, x in ((6, 8), (12, 15), (18, 6)):
        rect(c, 3, y, 20, y, GREY); rect(c, x - 1, y - 2, x + 1, y + 2, INK)
def materials_page(c):
    for i, col in enumerate(((205, 160, 100, 255), (170, 120, 70, 255), (230, 200, 150, 255))):
        rect(c, 3 + i * 2, 4 + i * 5, 18 + i * 2, 8 + i * 5, col); rect(c, 3 + i * 2, 4 + i * 5, 18 + i * 2, 8 + i * 5, INK, False)
def system_page(c):
    rect(c, 3, 4, 20, 15, INK); rect(c, 4, 5, 19, 14, (120, 160, 230, 255)); rect(c, 10, 16, 13, 18, INK); rect(c, 7, 19, 16, 20, INK)
def win_small(c):
    for x0, y0, col in ((3, 3, RED), (10, 3, GREEN), (3, 10, (40, 90, 200, 255)), (10, 10, (230, 190, 40, 255))):
        rect(c, x0, y0, x0 + 6, y0 + 6, col)
def lin_small(c):
    rect(c, 6, 3, 13, 16, (20, 20, 20, 255)); rect(c, 8, 8, 11, 15, PAPER); rect(c, 8, 5, 8, 5, PAPER); rect(c, 11, 5, 11, 5, PAPER)
    rect(c, 9, 6, 10, 7, (240, 180, 30, 255)); rect(c, 5, 17, 8, 18, (240, 180, 30, 255)); rect(c, 11, 17, 14, 18, (240, 180, 30, 255))
def apple_small(c):
    for y in range(6, 18):
        for x in range(3, 17):
            if (x - 9.5) ** 2 / 42 + (y - 11.5) ** 2 / 36 <= 1: c[y][x] = (130, 130, 140, 255)
    line(c, 10, 2, 12, 5, GREEN)
os.makedirs(os.path.join(here, 'Settings'), exist_ok=True)
for name, draw in {'base.png': base_page, 'materials.png': materials_page, 'system.png': system_page}.items():
    c = canvas(24); draw(c); png(os.path.join(here, 'Settings', name), 48, 48, doubled(c))
for name, draw in {'win_small.png': win_small, 'lin_small.png': lin_small, 'apple_small.png': apple_small}.items():
    c = canvas(); draw(c); png(os.path.join(here, 'Settings', name), 20, 20, c)
