#!/usr/bin/env python3
"""Generates the interface sounds and the MIDI files of the tuner and the about box.

    python3 gen_media.py OUT_DIR

OUT_DIR/Msnds/Click.WAV, OUT_DIR/Msnds/over.WAV: short, quiet clicks (16-bit mono PCM).
OUT_DIR/Strings/*.mid: one standard MIDI file per open guitar string, E2 A2 D3 G3 B3 E4.
OUT_DIR/Song/*.mid: the theme of the last movement of Beethoven's ninth symphony (1824, in the
public domain), set by us for guitar.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
TICKS = 480  # per quarter note
GUITAR = 25  # General MIDI program 26, steel-string acoustic guitar (0-based)

# (file name, MIDI note) from the lowest string to the highest; the names sort in that order.
STRINGS = [("1-E2.mid", 40), ("2-A2.mid", 45), ("3-D3.mid", 50),
           ("4-G3.mid", 55), ("5-B3.mid", 59), ("6-E4.mid", 64)]

# The theme: (MIDI note, length in quarter notes).
E, F, G, D, C = 64, 65, 67, 62, 60
G3 = 55
ODE = [(E, 1), (E, 1), (F, 1), (G, 1), (G, 1), (F, 1), (E, 1), (D, 1),
       (C, 1), (C, 1), (D, 1), (E, 1), (E, 1.5), (D, 0.5), (D, 2),
       (E, 1), (E, 1), (F, 1), (G, 1), (G, 1), (F, 1), (E, 1), (D, 1),
       (C, 1), (C, 1), (D, 1), (E, 1), (D, 1.5), (C, 0.5), (C, 2),
       (D, 1), (D, 1), (E, 1), (C, 1), (D, 1), (E, 0.5), (F, 0.5), (E, 1), (C, 1),
       (D, 1), (E, 0.5), (F, 0.5), (E, 1), (D, 1), (C, 1), (D, 1), (G3, 2),
       (E, 1), (E, 1), (F, 1), (G, 1), (G, 1), (F, 1), (E, 1), (D, 1),
       (C, 1), (C, 1), (D, 1), (E, 1), (D, 1.5), (C, 0.5), (C, 2)]


def click(path, freq, ms, volume):
    n = int(RATE * ms / 1000)
    frames = bytearray()
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 1000.0 / (ms / 5.0))
        frames += struct.pack("<h", int(32767 * volume * env * math.sin(2 * math.pi * freq * t)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def midi_file(path, events, tempo_us=500000):
    """events: (delta ticks, message bytes). Writes a format 0 file with one track."""
    track = bytearray()
    track += varlen(0) + b"\xff\x51\x03" + tempo_us.to_bytes(3, "big")
    track += varlen(0) + bytes([0xC0, GUITAR])
    for delta, msg in events:
        track += varlen(delta) + msg
    track += varlen(0) + b"\xff\x2f\x00"
    data = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(track)) + track
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def note(n, quarters, velocity=96):
    ticks = int(round(quarters * TICKS))
    return [(0, bytes([0x90, n, velocity])), (ticks, bytes([0x80, n, 0]))]


def main(out):
    for sub in ("Msnds", "Strings", "Song"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    click(os.path.join(out, "Msnds", "Click.WAV"), 1800, 18, 0.25)
    click(os.path.join(out, "Msnds", "over.WAV"), 2600, 10, 0.12)
    for name, n in STRINGS:
        # Four seconds at 60 beats a minute: long enough to tune by.
        midi_file(os.path.join(out, "Strings", name), note(n, 4), tempo_us=1000000)
    events = []
    for n, q in ODE:
        events += note(n, q, 88)
    midi_file(os.path.join(out, "Song", "Ode to Joy.mid"), events, tempo_us=600000)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: gen_media.py OUT_DIR")
    main(sys.argv[1])
