#!/usr/bin/env python3
"""Generates the 34 chord-diagram fonts "Korvella 01" to "Korvella 34".

    python3 gen_fonts.py DATA_DIR OUT_DIR

Each glyph character of the fingering glyph table draws one fingering diagram of the chord that
its font and column stand for: six strings, four frets, the fretted dots and barres, open and
muted marks above the nut, the first fret's number when the diagram does not start at the nut,
and the chord's name. The section sign draws an empty frame; a fingering that the chord does not
have draws a crossed frame. The diagrams are our own drawing; the letters of the chord names are
outlines of DejaVu Sans Condensed Bold (Bitstream Vera licence, which allows this).
"""
import math
import os
import subprocess
import sys
from multiprocessing import Pool

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chord_catalogue as cc  # noqa: E402

UPM = 1000
ADVANCE = 640
ASCENT, DESCENT = 820, 30
# The layout, in font units (y up). The open and muted marks and the fret number are as large
# as the box leaves room for, so that they still read at 60 pt: the grid starts just above the
# descent and the name sits just below the ascent.
STRING_X = [160 + 78 * i for i in range(6)]
GRID_BOTTOM = 15
FRET_H = 128
NUT_Y = GRID_BOTTOM + cc.MAX_FRETS * FRET_H  # 527
LINE = 12
NUT = 3 * LINE
DOT_R = 32
MARK_R, MARK_LINE = 34, 12
MARK_Y = NUT_Y - LINE / 2 + NUT + 12 + MARK_R  # 603
NAME_X, NAME_BASE, NAME_CAP, NAME_MAX_W = 350, 665, 120, 580
FRET_NUMBER_CAP, FRET_NUMBER_CAP_2, FRET_NUMBER_LEFT = 110, 96, 10
FRET_NUMBER_RIGHT = STRING_X[0] - DOT_R - 8
FRAME = (40, 20, 600, 800)

LETTER_FONT_NOTICE = (
    "Chord-name letters: outlines of DejaVu Sans Condensed Bold. Copyright (c) 2003 by "
    "Bitstream, Inc. All Rights Reserved. Bitstream Vera is a trademark of Bitstream, Inc. "
    "DejaVu changes are in public domain. Permission is hereby granted, free of charge, to any "
    "person obtaining a copy of the fonts accompanying this license to reproduce and distribute "
    "the Font Software, including without limitation the rights to use, copy, merge, publish, "
    "distribute, and/or sell copies of the Font Software, subject to the conditions of the "
    "Bitstream Vera license. Diagrams: our own drawing.")


def area(points):
    return sum(points[i][0] * points[i - 1][1] - points[i - 1][0] * points[i][1]
               for i in range(len(points))) / 2.0


class Outline:
    """Collects contours; filled shapes run clockwise, holes counter-clockwise, so that
    overlapping shapes add up under the non-zero rule."""

    def __init__(self):
        self.pen = TTGlyphPen(None)
        self._glyph = None

    def polygon(self, points, hole=False):
        pts = [(int(round(x)), int(round(y))) for x, y in points]
        clockwise = area(pts) > 0  # y up: this sum is positive for clockwise contours
        if clockwise == hole:
            pts.reverse()
        self.pen.moveTo(pts[0])
        for p in pts[1:]:
            self.pen.lineTo(p)
        self.pen.closePath()

    def rect(self, x0, y0, x1, y1, hole=False):
        self.polygon([(x0, y0), (x0, y1), (x1, y1), (x1, y0)], hole)

    def frame(self, x0, y0, x1, y1, w):
        self.rect(x0, y0, x1, y1)
        self.rect(x0 + w, y0 + w, x1 - w, y1 - w, hole=True)

    def circle(self, cx, cy, r, hole=False, n=24):
        self.polygon([(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n))
                      for i in range(n)], hole)

    def ring(self, cx, cy, r, w):
        self.circle(cx, cy, r)
        self.circle(cx, cy, r - w, hole=True)

    def bar(self, x0, y0, x1, y1, w):
        """A straight stroke of width w between two points."""
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1.0
        ox, oy = -dy / n * w / 2, dx / n * w / 2
        self.polygon([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)])

    def glyph(self):
        # The pen forgets its contours once it has made the glyph, so it is made once.
        if self._glyph is None:
            self._glyph = self.pen.glyph()
        return self._glyph

    def lsb(self):
        """The left side bearing: the leftmost point of the outline, control points included,
        as the glyph's bounding box counts it. A renderer moves the outline so that its box
        starts there, so any other value would shift the diagram sideways."""
        coords = getattr(self.glyph(), "coordinates", None)
        return min(x for x, _ in coords) if coords else 0


class Letters:
    """Draws texts with the outlines of a font whose licence allows it."""

    def __init__(self, path):
        self.font = TTFont(path)
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()
        self.hmtx = self.font["hmtx"]
        self.cap = getattr(self.font["OS/2"], "sCapHeight", 0) or self.font["glyf"][self.cmap[ord("H")]].yMax

    def width(self, text):
        return sum(self.hmtx[self.cmap[ord(ch)]][0] for ch in text)

    def draw(self, out, text, cx, base, cap, max_w):
        scale = cap / self.cap
        w = self.width(text) * scale
        if w > max_w:
            scale *= max_w / w
            w = max_w
        x = cx - w / 2
        for ch in text:
            gname = self.cmap[ord(ch)]
            pen = TransformPen(out.pen, (scale, 0, 0, scale, x, base))
            self.glyphs[gname].draw(pen)
            x += self.hmtx[gname][0] * scale

    def draw_right(self, out, text, left, right, middle, cap):
        """The text `cap` high, centred on the height middle and ending at right; narrowed, not
        lowered, when it would reach past left."""
        scale = cap / self.cap
        sx = min(scale, (right - left) / self.width(text))
        x, base = right - self.width(text) * sx, middle - cap / 2
        for ch in text:
            gname = self.cmap[ord(ch)]
            self.glyphs[gname].draw(TransformPen(out.pen, (sx, 0, 0, scale, x, base)))
            x += self.hmtx[gname][0] * sx


def diagram(letters, name, voicing):
    out = Outline()
    letters.draw(out, name, NAME_X, NAME_BASE, NAME_CAP, NAME_MAX_W)
    frets = voicing["frets"]
    fretted = [f for f in frets if f > 0]
    base = 1 if not fretted or max(fretted) <= cc.MAX_FRETS else min(fretted)
    # strings and frets
    for x in STRING_X:
        out.rect(x - LINE / 2, GRID_BOTTOM, x + LINE / 2, NUT_Y)
    for i in range(cc.MAX_FRETS + 1):
        y = NUT_Y - i * FRET_H
        thick = NUT if (i == 0 and base == 1) else LINE
        out.rect(STRING_X[0] - LINE / 2, y - LINE / 2, STRING_X[-1] + LINE / 2, y - LINE / 2 + thick)
    if base > 1:
        # Beside the first fret row; two digits come out a little lower and narrower, within the
        # same room.
        letters.draw_right(out, str(base), FRET_NUMBER_LEFT, FRET_NUMBER_RIGHT, NUT_Y - FRET_H / 2,
                           FRET_NUMBER_CAP if base < 10 else FRET_NUMBER_CAP_2)

    def fret_y(f):
        return NUT_Y - (f - base + 0.5) * FRET_H

    # The barres the fingering needs, from the first string to the last that they hold.
    for b, s0, s1 in voicing["barres"]:
        y = fret_y(b)
        out.rect(STRING_X[s0], y - DOT_R * 0.75, STRING_X[s1], y + DOT_R * 0.75)
    for s, f in enumerate(frets):
        x = STRING_X[s]
        if f < 0:
            d = MARK_R * 0.78
            out.bar(x - d, MARK_Y - d, x + d, MARK_Y + d, MARK_LINE + 1)
            out.bar(x - d, MARK_Y + d, x + d, MARK_Y - d, MARK_LINE + 1)
        elif f == 0:
            out.ring(x, MARK_Y, MARK_R, MARK_LINE)
        else:
            out.circle(x, fret_y(f), DOT_R)
    return out


def empty_frame():
    out = Outline()
    out.frame(*FRAME, 14)
    return out


def no_fingering(letters, name):
    """A fingering that the chord does not have: its name over a crossed frame."""
    out = Outline()
    if name:
        letters.draw(out, name, NAME_X, NAME_BASE, NAME_CAP, NAME_MAX_W)
    x0, y0, x1, y1 = STRING_X[0], GRID_BOTTOM, STRING_X[-1], NUT_Y
    out.frame(x0 - 10, y0 - 10, x1 + 10, y1 + 10, 12)
    out.bar(x0 + 30, y0 + 30, x1 - 30, y1 - 30, 14)
    out.bar(x0 + 30, y1 - 30, x1 - 30, y0 + 30, 14)
    return out


def glyph_name(ch):
    return "uni%04X" % ord(ch)


def build_font(args):
    number, drawings, chars, letter_path, out_dir = args
    letters = Letters(letter_path)
    family = "Korvella %02d" % number
    order = [".notdef", "space"]
    glyphs, metrics, cmap = {}, {}, {0x20: "space"}
    nd = empty_frame()
    glyphs[".notdef"], metrics[".notdef"] = nd.glyph(), (ADVANCE, nd.lsb())
    glyphs["space"], metrics["space"] = TTGlyphPen(None).glyph(), (ADVANCE, 0)
    for ch in sorted(chars):
        if ch == cc.NO_FINGERING:
            o = empty_frame()
        elif ch in drawings:
            name, voicing = drawings[ch]
            o = diagram(letters, name, voicing) if voicing else no_fingering(letters, name)
        else:
            o = no_fingering(letters, "")
        g = glyph_name(ch)
        order.append(g)
        glyphs[g], metrics[g] = o.glyph(), (ADVANCE, o.lsb())
        cmap[ord(ch)] = g
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({
        "familyName": family, "styleName": "Regular", "fullName": family,
        "uniqueFontIdentifier": family + " diagrams", "psName": "Korvella%02d" % number,
        "version": "Version 1.0", "licenseDescription": LETTER_FONT_NOTICE,
    })
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=DESCENT, sCapHeight=NAME_CAP, sxHeight=NAME_CAP,
                achVendID="KVLA", fsType=0)
    fb.setupPost()
    path = os.path.join(out_dir, "Korvella%02d.ttf" % number)
    tmp = path + ".tmp"
    fb.save(tmp)
    os.replace(tmp, path)
    return path


def letter_font():
    path = os.environ.get("KV_LETTER_FONT")
    if not path:
        try:
            path = subprocess.run(["fc-match", "-f", "%{file}", "DejaVu Sans Condensed:bold"],
                                  capture_output=True, text=True, check=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            # Without fontconfig's tools: where fonts-dejavu-extra puts the font.
            path = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
            if not os.path.isfile(path):
                path = ""
    if not path or "DejaVuSansCondensed-Bold" not in os.path.basename(path):
        sys.exit("gen_fonts: DejaVu Sans Condensed Bold not found (Debian package fonts-dejavu-extra)")
    return path


def main(data_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    records, drawings, table = cc.build(data_dir)
    chars = cc.all_glyph_chars(table) | {cc.NO_FINGERING}
    lf = letter_font()
    jobs = [(n, drawings[n], chars, lf, out_dir) for n in range(1, 35)]
    with Pool(min(8, os.cpu_count() or 1)) as pool:
        for _ in pool.imap_unordered(build_font, jobs):
            pass


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: gen_fonts.py DATA_DIR OUT_DIR")
    main(sys.argv[1], sys.argv[2])
