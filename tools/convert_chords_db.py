#!/usr/bin/env python3
"""Converts the guitar voicings of the chords-db package (MIT licence) into our own table.

Run once by hand with the package's lib/guitar.json; the build reads only the table it writes:

    python3 tools/convert_chords_db.py path/to/guitar.json data/fingering/guitar-voicings.tsv

Frets are written as absolute fret numbers (-1 muted string, 0 open string), strings from the
low E to the high E, so that no reader has to know the source's base-fret convention.
"""
import json
import sys

KEY_NAMES = {"Csharp": "C#", "Fsharp": "F#"}


def absolute(fret, base):
    return fret if fret <= 0 else fret + base - 1


def main(src, dst):
    with open(src, encoding="utf-8") as f:
        data = json.load(f)
    lines = [
        "# Guitar voicings converted from chords-db 0.5.1, lib/guitar.json",
        "# (https://github.com/tombatossals/chords-db, MIT licence, see LICENSE.chords-db).",
        "# key, source chord type, position, frets (low E to high E; -1 muted, 0 open, else the",
        "# absolute fret), fingers (0 none), barre frets (absolute), base fret of the diagram",
        "key\tsuffix\tposition\tfrets\tfingers\tbarres\tbasefret",
    ]
    for key, chords in data["chords"].items():
        name = KEY_NAMES.get(key, key)
        for chord in chords:
            for n, pos in enumerate(chord["positions"]):
                base = pos.get("baseFret", 1)
                frets = [absolute(f, base) for f in pos["frets"]]
                fingers = pos.get("fingers", [0] * 6)
                barres = [absolute(b, base) for b in pos.get("barres", [])]
                lines.append("\t".join([
                    name, chord["suffix"], str(n + 1),
                    ",".join(map(str, frets)), ",".join(map(str, fingers)),
                    ",".join(map(str, barres)), str(base)]))
    with open(dst, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: convert_chords_db.py guitar.json out.tsv")
    main(sys.argv[1], sys.argv[2])
