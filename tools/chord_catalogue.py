#!/usr/bin/env python3
"""The chord catalogue: every root and chord type of the chord data, with its diagram font,
glyphs and voicings. Shared by the font generator and the catalogue file that the database
generator reads.

    python3 chord_catalogue.py DATA_DIR OUT.tsv
"""
import itertools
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
            if len(c) != 8:
                raise ValueError("chord type line needs 8 fields: %r" % line)
            types.append({
                "suffix": c[0], "caption": c[1], "source": c[2],
                "essential": {int(x) for x in c[3].split(",")},
                "allowed": {int(x) for x in c[4].split(",")},
                "parity": c[5], "column": int(c[6]),
                "aliases": [a for a in c[7].split(",") if a],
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


MAX_FINGERS = 4


def finger_plan(frets):
    """The barres a hand needs to play the frets with at most four fingers, as (fret, first
    string, last string); [] when each fretted note can take its own finger (four at most, and
    not four at one fret), None when the voicing needs more than four fingers. A barre lies
    across a run of strings that are all fretted at
    its fret or higher (never across an open or muted string) and starts and ends on strings
    held at its fret. A barre at the lowest fret of the voicing is the first finger's; one
    above it is another finger's, over three strings at most, with every lower note that no
    barre holds on the bass side of it (C9 x32333, Em7b5 012333)."""
    notes = [(s, f) for s, f in enumerate(frets) if f > 0]
    # Four single fingers fit the frets; four at one fret do not, side by side.
    if len(notes) <= MAX_FINGERS and len(notes) - len({f for _, f in notes}) < MAX_FINGERS - 1:
        return []
    candidates = []
    for b in sorted({f for _, f in notes}):
        run = []
        for s, f in enumerate(frets + [-1]):
            if f >= b and f > 0:
                run.append(s)
                continue
            at_b = [t for t in run if frets[t] == b]
            # Every pair of held strings of the run spans a barre; the widest is enough, but a
            # shorter one may leave a string free for a higher finger, so all are candidates.
            for i in range(len(at_b)):
                for j in range(i + 1, len(at_b)):
                    candidates.append((b, at_b[i], at_b[j]))
            run = []
    lowest = min(f for _, f in notes)
    best = None
    for n in (1, 2):
        for combo in _combinations(candidates, n):
            if len({c[0] for c in combo}) != n:
                continue
            covered = {(s, b) for b, s0, s1 in combo for s in range(s0, s1 + 1) if frets[s] == b}
            free = [(s, f) for s, f in notes if (s, f) not in covered]
            if any(c[0] != lowest and not _over_lower_notes(c, free) for c in combo):
                continue
            if any(_cut_off(c, s, frets) for c in combo for s, f in free if f == c[0]):
                continue
            fingers = n + sum(1 for s, f in notes if (s, f) not in covered)
            if fingers <= MAX_FINGERS:
                key = (fingers, -sum(c[2] - c[1] for c in combo))
                if best is None or key < best[0]:
                    best = (key, list(combo))
        if best:
            return best[1]
    return None


def _cut_off(barre, string, frets):
    """Whether a single finger at a barre's own fret is cut off from the barre by an open or
    muted string: a shape no hand holds (Eb/F 111041)."""
    b, s0, s1 = barre
    between = range(s1 + 1, string) if string > s1 else range(string + 1, s0)
    return any(frets[s] <= 0 for s in between)


def _over_lower_notes(barre, notes):
    """Whether another finger than the first can lay the barre above the notes that single
    fingers hold lower."""
    b, s0, s1 = barre
    return s1 - s0 <= 2 and all(s < s0 for s, f in notes if f < b)


def _combinations(items, n):
    if n == 1:
        return [(c,) for c in items]
    return [(a, b) for i, a in enumerate(items) for b in items[i + 1:] if a[0] < b[0]]


def voicing(frets, origin):
    """A voicing as the catalogue keeps it, or None when no hand plays it: the frets (low E to
    high E, -1 muted, 0 open), the barres its fingering needs and where it comes from (0 the
    common open shapes, 1 the source's own key, 2 a source shape moved up the neck, 3 derived
    here), which decides between voicings that the ordering rule ranks alike."""
    if not fits(frets) or max(frets) > 15:
        return None
    plan = finger_plan(frets)
    if plan is None:
        return None
    return {"frets": list(frets), "barres": plan, "origin": origin}


def shifted(v, k):
    """The voicing moved up k frets; its open strings become fretted at k."""
    frets = [f if f < 0 else f + k for f in v["frets"]]
    return voicing(frets, 2)


def open_shape(frets):
    """A shape at the nut that lets open strings ring."""
    return 0 in frets and max(frets) <= MAX_FRETS


def position(frets):
    """The lowest fret the hand holds; 0 for an open shape."""
    return 0 if open_shape(frets) else min([f for f in frets if f > 0] or [0])


def bass_rank(frets, root_pc, t, bass_pc):
    """0 when the lowest note is the chord's root (a slash chord's bass), 1 when it is the
    fifth of a chord without a slash; None for any other bass (a major chord over its third is
    the slash chord's business, not a fingering of the plain chord)."""
    low = min(sounding(frets)) % 12
    if bass_pc is not None:
        return 0 if low == bass_pc else None
    if low == root_pc:
        return 0
    if (low - root_pc) % 12 == 7 and 7 in t["essential"] | t["allowed"]:
        return 1
    return None


def order_key(v, root_pc, t, bass_pc):
    """The order of a chord's fingerings: the root (a slash chord's bass) in the bass before
    the fifth; within each, the open shapes first, then the barre shapes from the lowest up
    the neck."""
    frets = v["frets"]
    return (bass_rank(frets, root_pc, t, bass_pc), 0 if open_shape(frets) else 1, position(frets))


def voicing_ok(v, root_pc, t, bass_pc=None):
    frets = v["frets"]
    if len(sounding(frets)) < 3:
        return False
    ivs = interval_set(frets, root_pc)
    if not t["essential"] <= ivs or not ivs <= t["allowed"]:
        return False
    return bass_rank(frets, root_pc, t, bass_pc) is not None


def spell_bass(root, interval):
    """The bass note a number of semitones above the root, spelled by its scale degree when that
    needs at most one accidental, else with the root's kind of accidental."""
    degree = {2: 1, 3: 2, 4: 2, 5: 3, 7: 4, 9: 5, 10: 6, 11: 6}[interval]
    letter = LETTERS[(LETTERS.index(root[0]) + degree) % 7]
    pc = (PITCH[root] + interval) % 12
    diff = (pc - NATURAL[letter]) % 12
    name = {0: letter, 1: letter + "#", 11: letter + "b"}.get(diff)
    if name in (None, "Cb", "Fb", "E#", "B#"):
        name = (FLAT_NAMES if root.endswith("b") else SHARP_NAMES)[pc]
    return name


# The source's slash chords of a triad; a seventh chord over a bass takes them too when the
# seventh sounds (the essential intervals decide).
SLASH_QUALITY = {"major": "", "minor": "m", "7": "", "m7": "m"}


def slash_sources(voicings, quality, interval):
    """Source voicings of a slash type: {root pitch: [frets]} from the source's slash chords."""
    found = {}
    for (key, suffix), vs in voicings.items():
        if "/" not in suffix:
            continue
        q, bass = suffix.split("/")
        if q != SLASH_QUALITY[quality]:
            continue
        if bass not in PITCH or (PITCH[bass] - PITCH[key]) % 12 != interval:
            continue
        found.setdefault(PITCH[key], []).extend(v["frets"] for v in vs)
    return found


def derived(root_pc, t, bass_pc, windows=range(1, 13)):
    """Voicings found by rule: every way to sound the chord within four frets from a window's
    first fret (open strings besides), on four or more strings with at most one muted string
    among them, that a hand can play."""
    allowed, essential = t["allowed"], t["essential"]
    out, seen = [], set()
    for p in windows:
        options = []
        for s in range(6):
            opts = [-1]
            for f in [0] + list(range(p, p + MAX_FRETS)):
                if (OPEN_STRINGS[s] + f - root_pc) % 12 in allowed:
                    opts.append(f)
            options.append(opts)
        for frets in itertools.product(*options):
            played = [s for s, f in enumerate(frets) if f >= 0]
            if len(played) < 4 or played[-1] - played[0] + 1 - len(played) > 1:
                continue
            if max(frets) < p or tuple(frets) in seen:
                continue
            if not essential <= {(OPEN_STRINGS[s] + frets[s] - root_pc) % 12 for s in played}:
                continue
            v = voicing(list(frets), 3)
            if v and voicing_ok(v, root_pc, t, bass_pc):
                seen.add(tuple(frets))
                out.append(v)
    # Shapes with one barre at most first; then fuller shapes, those with no muted string
    # inside, those with fewer barres, the lower ones.
    def inner_muted(fr):
        played = [s for s, f in enumerate(fr) if f >= 0]
        return played[-1] - played[0] + 1 - len(played)
    out.sort(key=lambda v: (len(v["barres"]) > 1, -len(sounding(v["frets"])), inner_muted(v["frets"]), len(v["barres"]),
                            position(v["frets"])))
    return out


_derived_cache = {}


def voicings_for(t, root, voicings, shapes, wanted):
    """The fingerings of a chord, at most `wanted`, in the order of `order_key`. Candidates: the
    common open shapes, the source's voicings of the key, the source's shapes of the keys below
    moved up the neck and, while these are too few, voicings derived by rule. Each must sound
    the chord, keep its bass, and take at most four fingers."""
    root_pc = PITCH[root]
    kind, _, rest = t["source"].partition(":")
    bass_pc = None
    if kind == "cdb":
        sources = {pc: [v["frets"] for v in voicings.get((SOURCE_KEY[pc], rest), [])] for pc in range(12)}
    else:
        quality, interval = rest.split(":")
        bass_pc = (root_pc + int(interval)) % 12
        sources = slash_sources(voicings, quality, int(interval))
    cands = [voicing(f, 0) for f in shapes.get((root_pc, t["suffix"]), [])]
    cands += [voicing(f, 1) for f in sources.get(root_pc, [])]
    for k in range(1, 12):
        cands += [shifted({"frets": f}, k) for f in sources.get((root_pc - k) % 12, [])]
    out, seen = [], set()
    for v in cands:
        if v and tuple(v["frets"]) not in seen and voicing_ok(v, root_pc, t, bass_pc):
            seen.add(tuple(v["frets"]))
            out.append(v)
    def rooted(v):
        return bass_rank(v["frets"], root_pc, t, bass_pc) == 0

    def add(vs, n):
        vs = [v for v in vs if tuple(v["frets"]) not in seen][:n]
        seen.update(tuple(v["frets"]) for v in vs)
        out.extend(vs)

    # An open shape with the root in the bass that the lists above miss: one that lets at least
    # three strings ring open and holds the rest within the first three frets, as the common
    # open chords do.
    if not any(rooted(v) and open_shape(v["frets"]) for v in out):
        add([v for v in derived(root_pc, t, bass_pc, windows=[1])
             if rooted(v) and v["frets"].count(0) >= 3 and max(v["frets"]) <= 3], 1)
    # Too few, or none with the root in the bass: voicings derived by rule up the neck.
    if len(out) < wanted or not any(rooted(v) for v in out):
        key = (root_pc, t["suffix"], bass_pc)
        if key not in _derived_cache:
            _derived_cache[key] = derived(root_pc, t, bass_pc)
        if not any(rooted(v) for v in out):
            add([v for v in _derived_cache[key] if rooted(v)], 1)
        add(_derived_cache[key], wanted - len(out))
    # Which voicings a chord keeps: root-position ones first, open shapes first, then by where
    # they come from, then the lower ones; the kept ones then follow the ordering rule.
    out.sort(key=lambda v: (bass_rank(v["frets"], root_pc, t, bass_pc), not open_shape(v["frets"]),
                            v["origin"], position(v["frets"])))
    kept = out[:wanted]
    kept.sort(key=lambda v: order_key(v, root_pc, t, bass_pc) + (v["origin"],))
    return kept


def read_shapes(path):
    """The common open shapes: {(root pitch, suffix): [frets]}."""
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            root, suffix, frets = line.rstrip("\n").split("\t")
            out.setdefault((PITCH[root], suffix), []).append([int(x) for x in frets.split(",")])
    return out


SLASH_PREFIX = {"major": "", "minor": "m", "7": "7", "m7": "m7"}


def chord_name(root, t, alias=None):
    """The chord's name in the house spelling, and its bass note when it is a slash chord. An
    alias replaces the suffix, or for a slash chord the part before the slash."""
    if t["source"].startswith("slash:"):
        quality, interval = t["source"][6:].split(":")
        bass = spell_bass(root, int(interval))
        return root + (SLASH_PREFIX[quality] if alias is None else alias) + "/" + bass, bass
    return root + (t["suffix"] if alias is None else alias), None


def build(data_dir):
    """The catalogue: a list of records in database order and, per font number, the drawing
    of every glyph character: {font: {char: (name, voicing or None)}}."""
    table, even_map, even_fixed = read_glyph_table(os.path.join(data_dir, "glyphs", "diagram-glyphs.txt"))
    types = read_types(os.path.join(data_dir, "fingering", "chord-types.tsv"))
    voicings = read_voicings(os.path.join(data_dir, "fingering", "guitar-voicings.tsv"))
    shapes = read_shapes(os.path.join(data_dir, "fingering", "open-shapes.tsv"))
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
            vs = voicings_for(t, root, voicings, shapes, len(fingerings))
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
            records.append({"root": root, "suffix": t["suffix"], "shares": t["suffix"], "name": name,
                            "caption": caption, "font": font, "glyphs": glyphs, "drawn": drawn})
        # The other spellings of a chord that the normaliser writes: records of their own with
        # the glyphs of the chord they name, after the root's chord types.
        for t in types:
            primary = next(r for r in records if r["root"] == root and r["shares"] == t["suffix"])
            for a in t["aliases"]:
                name, _ = chord_name(root, t, a)
                suffix = a + "/" + t["suffix"].split("/")[1] if t["source"].startswith("slash:") else a
                records.append(dict(primary, suffix=suffix, name=name))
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
        # For the data tests: the frets (low E to high E, -1 muted) that each of the five glyphs,
        # and the sixth fingering where the column has one, draws, "-" for a glyph that draws
        # no fingering; the barres drawn on each ("fret:first string-last string", strings
        # counted from 0 at the low E, joined by "+"; "-" for none); the chord type whose
        # glyphs the record shows (its own, or for another spelling of a chord that chord's).
        f.write("name\tcaption\tfont\tglyph1\tglyph2\tglyph3\tglyph4\tglyph5\troot\tsuffix\tfrets\tbarres"
                "\tshares\n")
        for r in records:
            frets = ";".join(",".join(str(x) for x in v["frets"]) if v else "-" for v in r["drawn"])
            barres = ";".join("+".join("%d:%d-%d" % b for b in v["barres"]) or "-" if v else "-"
                              for v in r["drawn"])
            f.write("\t".join([r["name"], r["caption"], "%02d" % r["font"]] + r["glyphs"] +
                              [r["root"], r["suffix"], frets, barres, r["shares"]]) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: chord_catalogue.py DATA_DIR OUT.tsv")
    main(sys.argv[1], sys.argv[2])
