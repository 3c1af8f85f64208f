#!/usr/bin/env python3
"""Writes one-bar takes at 120 bpm and 48 kHz as the recorder's drag files:
midirec_one_bar.mid (a pattern that tries the take's rules) and midirec_default_pattern.mid (the
plug-in's default pattern: sixteen sixteenths of note 60 at velocity 120, gate one half, each note-on
six samples after its step and its note-off three thousand samples later).

Run from anywhere: python3 tests/golden/make_midirec_one_bar.py
The patterns are given in samples after the start; ticks, the take's limits and the file layout are
worked out here from the Standard MIDI File rules, without the plug-in's code.
"""

import os
from fractions import Fraction

BPM, SAMPLE_RATE, PPQ, BARS = 120, 48000, 960, 1

# (sample after the start, message bytes) in the order the sequencer sends them.
PATTERN = [
    (0,     [0x90, 60, 100]),
    (12000, [0x80, 60, 0]),
    (24000, [0x90, 64, 90]),
    (30000, [0xB0, 1, 64]),
    (36000, [0x90, 64, 0]),     # a note-on of velocity 0 ends the note
    (48000, [0x90, 67, 80]),
    (48012, [0xE0, 0x00, 0x50]),  # tick 1920.48, written as 1920
    (60013, [0x80, 67, 0]),     # tick 2400.52, written as 2401
    (72000, [0x90, 72, 127]),   # still sounding when the take ends
    (95500, [0x90, 74, 100]),   # tick 3820: past the last tick that takes a note-on
    (95600, [0xB0, 1, 0]),
    (95900, [0x80, 74, 0]),     # a note-off is still taken
    (96000, [0x90, 60, 100]),   # tick 3840: the take is over
]

DEFAULT_PATTERN = []
for step in range(17):
    DEFAULT_PATTERN.append((6000 * step + 6, [0x90, 60, 120]))
    DEFAULT_PATTERN.append((6000 * step + 3005, [0x80, 60, 0]))

ticks_per_sample = Fraction(PPQ * BPM, 60 * SAMPLE_RATE)
bar = 4 * PPQ
note_on_limit = (BARS - 1) * bar + Fraction(9945, 10000) * bar
end_tick = (BARS - 1) * bar + Fraction(9997, 10000) * bar


def is_note_on(msg):
    return msg[0] & 0xF0 == 0x90 and msg[2] > 0


def is_note_off(msg):
    return msg[0] & 0xF0 == 0x80 or (msg[0] & 0xF0 == 0x90 and msg[2] == 0)


def write_take(pattern, file_name):
    take = []  # (tick, bytes), in the order recorded
    sounding = {}  # (channel, key) -> onset ticks
    for sample, msg in pattern:
        tick = sample * ticks_per_sample
        if tick >= end_tick:
            break
        if is_note_on(msg):
            if tick >= note_on_limit:
                continue
            sounding.setdefault((msg[0] & 0x0F, msg[1]), []).append(tick)
        elif is_note_off(msg) and sounding.get((msg[0] & 0x0F, msg[1])):
            sounding[(msg[0] & 0x0F, msg[1])].pop(0)
        take.append((tick, msg))

    close_tick = int(end_tick) - 10
    for (channel, key), onsets in sorted(sounding.items()):
        for onset in onsets:
            take.append((max(Fraction(close_tick), onset + Fraction(5, 100)), [0x80 | channel, key, 0]))

    tempo = 60_000_000 // BPM
    events = [(Fraction(0), [0xFF, 0x51, 0x03] + list(tempo.to_bytes(3, "big")))]
    events += sorted(take, key=lambda e: e[0])  # stable: equal ticks keep their order
    name = b"MidiRec"
    at_zero = sum(1 for t, _ in events if t == 0)
    events.insert(at_zero, (Fraction(0), [0xFF, 0x03, len(name)] + list(name)))


    def vlq(value):
        out = [value & 0x7F]
        value >>= 7
        while value:
            out.insert(0, (value & 0x7F) | 0x80)
            value >>= 7
        return bytes(out)


    def nearest(t):
        return int(t + Fraction(1, 2))  # no event here lies half-way between two ticks


    track = bytearray()
    last_tick, last_status = 0, None
    for t, msg in events:
        tick = nearest(t)
        track += vlq(tick - last_tick)
        last_tick = tick
        if msg[0] < 0xF0 and msg[0] == last_status:
            track += bytes(msg[1:])
        else:
            track += bytes(msg)
        last_status = msg[0]
    track += b"\x00\xFF\x2F\x00"

    smf = b"MThd" + (6).to_bytes(4, "big") + (1).to_bytes(2, "big") + (1).to_bytes(2, "big") + PPQ.to_bytes(2, "big")
    smf += b"MTrk" + len(track).to_bytes(4, "big") + bytes(track)

    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), file_name), "wb") as f:
        f.write(smf)


write_take(PATTERN, "midirec_one_bar.mid")
write_take(DEFAULT_PATTERN, "midirec_default_pattern.mid")
