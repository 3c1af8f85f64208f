#!/usr/bin/env python3
"""Checks the MIDI that ORV-KEL2 sent in Ardour (lines: run, timeline sample, status, data 1, data 2).

Every run must play the default pattern from the start: a note every sixteenth (6000 samples at 120 BPM and
48 kHz), 6 samples after it, velocity 120, channel 1, each note ended after half a step and before the next.
"create" runs play key 60; "reload" runs, after the saved session set "Global Octave" to 3, key 72.
Usage: check_notes.py FORMAT=EVENTS_FILE ...
"""
import collections
import sys

SIXTEENTH, ON_AT, LENGTH = 6000, 6, 2999
# Ardour hands a VST3 its beat position rounded to 1/1920 of a quarter note (12.5 samples here); the plug-in
# carries its position forward instead, so both formats keep to the grid alike.
TOLERANCE = 2


def pair_notes(events):
    """The notes of a run's events in time order, each [note-on, note-off or None, key, velocity, channel],
    and the events that do not fit."""
    problems = []
    notes, sounding = [], {}
    for pos, status, d1, d2 in events:
        kind = status & 0xF0
        if kind == 0x90 and d2 > 0:
            if d1 in sounding:
                problems.append('note-on of key %d at %d while it sounds' % (d1, pos))
            sounding[d1] = len(notes)
            notes.append([pos, None, d1, d2, status & 0x0F])
        elif kind == 0x80 or (kind == 0x90 and d2 == 0):
            if d1 not in sounding:
                problems.append('note-off of key %d at %d without a note-on' % (d1, pos))
            else:
                notes[sounding.pop(d1)][1] = pos
        else:
            problems.append('unexpected event %02x %d %d at %d' % (status, d1, d2, pos))
    return notes, problems


def read_runs(path):
    """The events of each run in a file, in time order."""
    runs = collections.OrderedDict()
    for line in open(path):
        run, pos, status, d1, d2 = line.split('\t')
        runs.setdefault(run, []).append((int(pos), int(status), int(d1), int(d2)))
    return collections.OrderedDict((run, sorted(events, key=lambda e: e[0])) for run, events in runs.items())


def check_run(events, key, tolerance):
    notes, problems = pair_notes(events)
    if len(notes) < 30:
        problems.append('%d notes, not the 32 sixteenths of two bars' % len(notes))
    for k, (on, off, note_key, velocity, channel) in enumerate(notes):
        expected = k * SIXTEENTH + ON_AT
        if abs(on - expected) > tolerance:
            problems.append('note %d starts at %d, not %d' % (k, on, expected))
        if (note_key, velocity, channel) != (key, 120, 0):
            problems.append('note %d is key %d velocity %d channel %d' % (k, note_key, velocity, channel + 1))
        if off is not None and abs(off - on - LENGTH) > tolerance:
            problems.append('note %d lasts %d samples, not %d' % (k, off - on, LENGTH))
        if off is None and k + 1 < len(notes):
            problems.append('note %d never ends' % k)
    return len(notes), problems


def main(arguments):
    failed = False
    for argument in arguments:
        fmt, path = argument.split('=', 1)
        runs = read_runs(path)
        if sorted(r.split('-')[0] for r in runs) != ['create', 'reload']:
            print('%s: runs %s, not one create and one reload' % (fmt, list(runs)))
            failed = True
        for run, events in runs.items():
            count, problems = check_run(events, 72 if run.startswith('reload') else 60, TOLERANCE)
            print('%s %s: %d notes, %s' % (fmt, run, count, 'as expected' if not problems else 'WRONG'))
            for p in problems[:10]:
                print('    ' + p)
            failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
