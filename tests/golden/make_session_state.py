#!/usr/bin/env python3
"""Writes session_state.xml: the session element that the processor saves after the set-up in
SessionStateTest's golden test, with its children's own attributes but not their contents.

Run from anywhere: python3 tests/golden/make_session_state.py
Parameter ids and defaults come from param_table.tsv; numbers are written the way JUCE writes a
double attribute (its serialiseDouble), values that the processor keeps in single precision are
widened from float first.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def reduce_length(s):
    """JUCE's reduceLengthOfFloatString: drops trailing zeros of the fraction and of the exponent."""
    start, end = 0, len(s)
    trim_start = trim_end = end
    exp_start = exp_end = end
    current = "\0"
    c = end - 1
    while c > start:
        current = s[c]
        if current == "0" and c + 1 == trim_start:
            trim_start -= 1
        elif current == ".":
            if trim_start == c + 1 and trim_start != end and s[trim_start] == "0":
                trim_start += 1
            break
        elif current in "eE":
            n = c + 1
            if n != end:
                if s[n] == "-":
                    n += 1
                exp_start = n
                if n != end and s[n] == "+":
                    n += 1
                exp_end = n
            while n != end:
                ch = s[n]
                n += 1
                if ch != "0":
                    break
                exp_end = n
            if exp_end == end:
                exp_start = c
            trim_start = trim_end = c
        c -= 1
    if (trim_start != trim_end and current == ".") or exp_start != exp_end:
        if trim_start == trim_end:
            return s[start:exp_start] + s[exp_end:end]
        if exp_start == exp_end:
            return s[start:trim_start] + s[trim_end:end]
        if trim_end == exp_start:
            return s[start:trim_start] + s[exp_end:end]
        return s[start:trim_start] + s[trim_end:exp_start] + s[exp_end:end]
    return s


def serialise(x):
    """JUCE's serialiseDouble."""
    a = abs(x)
    if a >= 1.0e6 or a <= 1.0e-5:
        return reduce_length("%.15e" % x)
    if float(int(x)) == x:
        return "%.1f" % x
    if a < 1.0:
        places = 16 if a >= 1e-1 else 17 if a >= 1e-2 else 18 if a >= 1e-3 else 19 if a >= 1e-4 else 20
    elif a < 1e3:
        places = 15 if a < 1e1 else 14 if a < 1e2 else 13
    else:
        places = 12 if a < 1e4 else 11 if a < 1e5 else 10
    return reduce_length("%.*f" % (places, x))


def real(x):
    return serialise(f32(x))


# The set-up of the golden test, in the units the editor's setters and the parameters take.
PRESET_NAME = "Golden session"
UI_STATE = [  # (name, value written): setters store reals or ints, the writer reads them back
    ("scalelock", "1"),              # setScaleLockState (true) stores the real 1.0
    ("bcpanel_autoscroll", "1"),     # setBcAutoScrollState (true)
    ("maintab", "2"),
    ("modtab", "3"),
    ("mainscrollpos", real(0.25)),
    ("bcscrollpos", real(0.7)),
    ("mwtoslider", "1"),             # setMwToMslider (true) stores the real 1.0
    ("rndrange1", real(1.0)),
    ("rndrange2", real(1.0)),
    ("rndrange3", real(0.3)),
    ("rndrange4", real(1.0)),
    ("rndrange5", real(1.0)),
    ("rndrange6", real(1.0)),
    ("midich", "9"),                 # setMidiCh (10)
    ("midichlock", "0"),             # never held by "uistate"
    ("octlock", "1"),
    ("swinglock", "0"),
]
PARAMS = {
    "blk1_pitch_stp1": 5,
    "blk2_vel_stp3": 0.3,
    "scaler_n_root": 4,
    "global_oct": 3,
    "global_swg": 1.5,
    "bc_seqsize": 20,
    "record_leng": 64,
}


def main():
    rows = []
    with open(os.path.join(HERE, "param_table.tsv")) as f:
        next(f)
        for line in f:
            index, pid, _name, _end, _interval, default = line.rstrip("\n").split("\t")
            rows.append((pid, float(default)))
    assert len(rows) == 1373

    attributes = [("pluginVersion", real(1.6)), ("presetName", PRESET_NAME), ("lastPresetFolder", "")]
    attributes += UI_STATE
    attributes += [(pid, real(PARAMS.get(pid, default))) for pid, default in rows]
    attributes += [("grxtblstr%d" % k, "") for k in range(1, 5)]
    attributes.append(("midithru", "1"))

    children = ["seqblk%d" % k for k in range(1, 9)] + ["bc", 'MidiBc midibc="1"'] + ["grx%d" % k for k in range(1, 5)]

    with open(os.path.join(HERE, "session_state.xml"), "w", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write("<!-- Written by make_session_state.py; children keep their own attributes only. -->\n")
        f.write("<VUVEDO2")
        for name, value in attributes:
            f.write('\n    %s="%s"' % (name, value))
        f.write(">\n")
        for child in children:
            f.write("  <%s/>\n" % child)
        f.write("</VUVEDO2>\n")


main()
