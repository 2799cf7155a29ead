#!/usr/bin/env python3
"""The chord catalogue: every root and chord type of the chord data, with its diagram font,
glyphs and voicings. Shared by the font generator and the catalogue file that the database
generator reads.

    python3 chord_catalogue.py DATA_DIR OUT.tsv
"""
import os
import sys

# The 17 note spellings; root k owns the diagram fonts 2k+1 and 2k+2.
ROOTS = ["A", "A#", "Bb", "B", "C", "C#", "Db", "D", "D#", "Eb", "E", "F", "F#", "Gb", "G", "G#", "Ab"]
PITCH = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
         "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
# The source holds one key per pitch; enharmonic roots share its voicings.
SOURCE_KEY = {0: "C", 1: "C#", 2: "D", 3: "Eb", 4: "E", 5: "F", 6: "F#", 7: "G", 8: "Ab",
              9: "A", 10: "Bb", 11: "B"}
OPEN_STRINGS = [40, 45, 50, 55, 59, 64]  # MIDI notes E2 A2 D3 G3 B3 E4
NO_FINGERING = "\u00a7"
LETTERS = "CDEFGAB"
NATURAL = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
SHARP_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
FLAT_NAMES = ["C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"]
MAX_FRETS = 4  # frets a diagram shows


def font_number(root_index, parity):
    return 2 * root_index + (1 if parity == "odd" else 2)


def read_glyph_table(path):
    rows, even_map, even_fixed = {}, {}, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            parts = line.split(" ")
            if parts[0] == "row":
                items = parts[2:]
                if len(items) != 94:
                    raise ValueError("glyph table row %s has %d items" % (parts[1], len(items)))
                rows[int(parts[1])] = items
            elif parts[0] == "even":
                even_map[parts[1]] = parts[2]
            elif parts[0] == "even-fixed":
                even_fixed = parts[1:]
    if sorted(rows) != list(range(6)):
        raise ValueError("glyph table needs rows 0 to 5")
    return [rows[r] for r in range(6)], even_map, even_fixed


def item_glyph(item):
    """An item of two equal characters stands for that one character."""
    return item[0] if len(item) == 2 and item[0] == item[1] else item


def column_glyphs(table, column):
    """The five glyph texts of a record placed in a column (fingerings 1 to 5)."""
    return [item_glyph(table[r][column]) for r in range(5)]


def column_fingerings(table, column):
    """All fingering glyphs of a column, the sixth included, in order, without the gaps."""
    return [item_glyph(table[r][column]) for r in range(6) if table[r][column] != NO_FINGERING]


def odd_columns():
    return range(1, 51)


def even_columns():
    return list(range(51, 94)) + [0]


def read_types(path):
    types = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            c = line.rstrip("\n").split("\t")
            if len(c) != 7:
                raise ValueError("chord type line needs 7 fields: %r" % line)
            types.append({
                "suffix": c[0], "caption": c[1], "source": c[2],
                "essential": {int(x) for x in c[3].split(",")},
                "allowed": {int(x) for x in c[4].split(",")},
                "parity": c[5], "column": int(c[6]),
            })
    return types


def read_voicings(path):
    """{(source key, source type): [voicing]}, a voicing being {'frets': [6 ints],
    'fingers': [6 ints, 0 for none], 'barres': [...]}"""
    out = {}
    with open(path, encoding="utf-8") as f:
        header = None
        for line in f:
            if line.startswith("#"):
                continue
            c = line.rstrip("\n").split("\t")
            if header is None:
                header = c
                continue
            rec = dict(zip(header, c))
            v = {"frets": [int(x) for x in rec["frets"].split(",")],
                 "fingers": [int(x) for x in rec["fingers"].split(",")],
                 "barres": [int(x) for x in rec["barres"].split(",") if x]}
            out.setdefault((rec["key"], rec["suffix"]), []).append(v)
    return out


def sounding(frets):
    return [OPEN_STRINGS[s] + f for s, f in enumerate(frets) if f >= 0]


def interval_set(frets, root_pc):
    return {(n - root_pc) % 12 for n in sounding(frets)}


def fits(frets):
    fretted = [f for f in frets if f > 0]
    return not fretted or max(fretted) - min(fretted) < MAX_FRETS


def shifted(voicing, k):
    """The voicing moved up k frets, open strings becoming the barre of the new first fret."""
    if k == 0:
        return voicing
    frets = [f if f < 0 else f + k for f in voicing["frets"]]
    if max(frets) > 15 or not fits(frets):
        return None
    barres = [b + k for b in voicing["barres"]]
    fingers = list(voicing.get("fingers", [0] * 6))
    if 0 in voicing["frets"]:
        # The new barre takes the first finger; a shape that already needs four has none left.
        if max(fingers) >= 4:
            return None
        barres = sorted(set(barres + [k]))
        fingers = [x + 1 if x > 0 else (1 if f == 0 else 0) for x, f in zip(fingers, voicing["frets"])]
    return {"frets": frets, "fingers": fingers, "barres": barres}


def spell_bass(root, interval):
    """The bass note a number of semitones above the root, spelled by its scale degree when that
    needs at most one accidental, else with the root's kind of accidental."""
    degree = {3: 2, 4: 2, 7: 4, 10: 6, 11: 6}[interval]
    letter = LETTERS[(LETTERS.index(root[0]) + degree) % 7]
    pc = (PITCH[root] + interval) % 12
    diff = (pc - NATURAL[letter]) % 12
    name = {0: letter, 1: letter + "#", 11: letter + "b"}.get(diff)
    if name in (None, "Cb", "Fb", "E#", "B#"):
        name = (FLAT_NAMES if root.endswith("b") else SHARP_NAMES)[pc]
    return name


def slash_sources(voicings, quality, interval):
    """Source voicings of a slash type: {root pitch: [voicing]} from the source's slash chords."""
    found = {}
    for (key, suffix), vs in voicings.items():
        if "/" not in suffix:
            continue
        q, bass = suffix.split("/")
        if (q == "m") != (quality == "minor") or q not in ("", "m"):
            continue
        if bass not in PITCH or (PITCH[bass] - PITCH[key]) % 12 != interval:
            continue
        found.setdefault(PITCH[key], []).extend(vs)
    return found


def voicing_ok(v, root_pc, t, bass_pc=None):
    frets = v["frets"]
    if not fits(frets) or len(sounding(frets)) < 3:
        return False
    ivs = interval_set(frets, root_pc)
    if not t["essential"] <= ivs or not ivs <= t["allowed"]:
        return False
    if bass_pc is not None and min(sounding(frets)) % 12 != bass_pc:
        return False
    return True


def lowest_fret(v):
    return min([f for f in v["frets"] if f > 0] or [0])


def voicings_for(t, root, voicings, wanted):
    """The voicings of a chord: the source's own for its key first; when they are fewer than
    wanted (or a slash chord), the source's shapes of the nearest keys below, moved up."""
    root_pc = PITCH[root]
    kind, _, rest = t["source"].partition(":")
    bass_pc = None
    if kind == "cdb":
        sources = {pc: voicings.get((SOURCE_KEY[pc], rest), []) for pc in range(12)}
    else:
        quality, interval = rest.split(":")
        bass_pc = (root_pc + int(interval)) % 12
        sources = slash_sources(voicings, quality, int(interval))
    own = [v for v in sources.get(root_pc, []) if voicing_ok(v, root_pc, t, bass_pc)]
    if kind == "cdb" and len(own) >= wanted:
        return own
    out = list(own)
    for k in range(1, 12):
        for v in sources.get((root_pc - k) % 12, []):
            w = shifted(v, k)
            if w and voicing_ok(w, root_pc, t, bass_pc) and w["frets"] not in [o["frets"] for o in out]:
                out.append(w)
    if kind == "cdb":
        # The source's own voicings keep their order; borrowed ones follow, lowest first.
        return own + sorted(out[len(own):], key=lowest_fret)[:wanted - len(own)]
    return sorted(out, key=lowest_fret)


def chord_name(root, t):
    if t["source"].startswith("slash:"):
        quality, interval = t["source"][6:].split(":")
        bass = spell_bass(root, int(interval))
        return root + ("m" if quality == "minor" else "") + "/" + bass, bass
    return root + t["suffix"], None


def build(data_dir):
    """The catalogue: a list of records in database order and, per font number, the drawing
    of every glyph character: {font: {char: (name, voicing or None)}}."""
    table, even_map, even_fixed = read_glyph_table(os.path.join(data_dir, "glyphs", "diagram-glyphs.txt"))
    types = read_types(os.path.join(data_dir, "fingering", "chord-types.tsv"))
    voicings = read_voicings(os.path.join(data_dir, "fingering", "guitar-voicings.tsv"))
    used = set()
    for t in types:
        cols = odd_columns() if t["parity"] == "odd" else even_columns()
        if t["column"] not in cols:
            raise ValueError("type %r: column %d is not a %s-font column" % (t["suffix"], t["column"], t["parity"]))
        if (t["parity"], t["column"]) in used:
            raise ValueError("type %r: column %d used twice" % (t["suffix"], t["column"]))
        used.add((t["parity"], t["column"]))
    records = []
    drawings = {n: {} for n in range(1, 35)}
    for k, root in enumerate(ROOTS):
        for t in types:
            font = font_number(k, t["parity"])
            name, bass = chord_name(root, t)
            caption = root + " " + t["caption"] + (" " + bass if bass else "")
            fingerings = column_fingerings(table, t["column"])
            vs = voicings_for(t, root, voicings, len(fingerings))
            for i, g in enumerate(fingerings):
                if g in drawings[font]:
                    raise ValueError("glyph %r of font %02d would draw both %s and %s"
                                     % (g, font, drawings[font][g][0], name))
                drawings[font][g] = (name, vs[i] if i < len(vs) else None)
            glyphs = column_glyphs(table, t["column"])
            # The sixth fingering, which the dictionary offers beside the five, is drawn too.
            sixth = item_glyph(table[5][t["column"]])
            drawn = [drawings[font][g][1] if g != NO_FINGERING else None
                     for g in glyphs + ([sixth] if sixth != NO_FINGERING else [])]
            records.append({"root": root, "suffix": t["suffix"], "name": name, "caption": caption,
                            "font": font, "glyphs": glyphs, "voicings": len(vs), "drawn": drawn})
    return records, drawings, table


def all_glyph_chars(table):
    chars = set()
    for row in table:
        for item in row:
            chars.update(item)
    return chars


def main(data_dir, out):
    records, _, _ = build(data_dir)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        # Last column: the frets (low E to high E, -1 muted) that each of the five glyphs, and
        # the sixth fingering where the column has one, draws; "-" for a glyph that draws no
        # fingering. For the data tests.
        f.write("name\tcaption\tfont\tglyph1\tglyph2\tglyph3\tglyph4\tglyph5\troot\tsuffix\tfrets\n")
        for r in records:
            frets = ";".join(",".join(str(x) for x in v["frets"]) if v else "-" for v in r["drawn"])
            f.write("\t".join([r["name"], r["caption"], "%02d" % r["font"]] + r["glyphs"] +
                              [r["root"], r["suffix"], frets]) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: chord_catalogue.py DATA_DIR OUT.tsv")
    main(sys.argv[1], sys.argv[2])
