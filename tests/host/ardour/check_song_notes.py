#!/usr/bin/env python3
"""Checks the MIDI that ORV-KEL2's LV2 and VST3 sent side by side in Ardour, each step of the default pattern on
a key of its own, against the sixteenths of Ardour's own map.

Every sixteenth of a run struck by exactly one note-on of its own step's key, velocity 120, channel 1, within
+0..+16 samples of the sixteenth: within a thousand through a ramp, whose tempo Ardour reports as the ramp's first
throughout, and up to half a tick earlier after one. Where the cycle that struck a sixteenth played at a tempo
Ardour reported for all of it, not the one of the sixteenth's place, the grid widens those bounds by how far that
puts it off, early or late. A note-on belongs to the sixteenth it lies nearest to or, where the nearest sixteenth
of its own key lies in a ramp or after one or has its bounds widened, to that one: such a cycle may strike its
sixteenths more than half a sixteenth off their places, and each is judged as its own, struck once. The
sixteenths a run plays before a locate while rolling sound from the first on, in turn, until the transport
leaves. A loop plays its passes alike: at each sixteenth, every pass within a tick of the others, and its
widening, where the passes' cycles lie differently.
Usage: check_song_notes.py EVENTS_FILE GRID_FILE
  EVENTS_FILE lines: run-format, timeline sample, status, data 1, data 2, in the order the tap met them
  GRID_FILE lines: run, pass, sixteenth from the song's start, timeline sample, "exact", "ramp" or "after-ramp",
    "all" or "until", the widening in samples (negative: earlier)
"""
import collections
import sys

from check_tempo_notes import RAMPS_LATENESS, nearest_sixteenth
from lateness_report import print_problems

VELOCITY = 120
# Ardour gives its positions rounded to ticks (1/1920 of a quarter note, 15 samples at 100 BPM): after a ramp,
# where the song follows such a position, a note may come up to half a tick earlier than elsewhere.
LATENESS = {'exact': (0, 16), 'ramp': RAMPS_LATENESS, 'after-ramp': (-8, 16)}
# Samples by which a sixteenth's note may come later in one loop pass than in another: each pass starts on the
# loop start rounded to a tick at another block offset, a tick being 8.3 samples at the loop's 180 BPM.
PASS_SPREAD = 9
FORMATS = ('LV2', 'VST3')


def key_of(sixteenth):
    """Blocks 1-4 play a beat each in turn, an octave apart, their steps two semitones apart."""
    return 36 + 12 * (sixteenth // 4 % 4) + 2 * (sixteenth % 4)


def read_grids(path):
    """Per run, per pass, the rows (sixteenth, sample, nearness, need, widening) in order."""
    grids = collections.OrderedDict()
    for line in open(path):
        run, pass_, k, sample, near, need, widening = line.rstrip('\n').split('\t')
        grids.setdefault(run, collections.OrderedDict()).setdefault(int(pass_), []).append(
            (int(k), int(sample), near, need, int(widening)))
    return grids


def bounds(row):
    """The lateness a row's note-on may have."""
    low, high = LATENESS[row[2]]
    return low + min(0, row[4]), high + max(0, row[4])


def read_note_ons(path):
    """Per run and format, the note-ons in the order the tap met them: (sample, key, velocity, channel)."""
    runs = collections.OrderedDict()
    for line in open(path):
        run, pos, status, d1, d2 = (int(x) if i else x for i, x in enumerate(line.split('\t')))
        notes = runs.setdefault(run, [])
        if status & 0xF0 == 0x90 and d2 > 0:
            notes.append((pos, d1, d2, status & 0x0F))
    return runs


def split_passes(notes):
    """The note-ons of each pass: a loop's wrap takes the transport back."""
    passes = [[]]
    for note in notes:
        if passes[-1] and note[0] < passes[-1][-1][0]:
            passes.append([])
        passes[-1].append(note)
    return passes


def row_of(rows, grid, on, key):
    """The row a note-on belongs to."""
    own = [r for r, row in enumerate(rows) if key_of(row[0]) == key]
    if own:
        r = min(own, key=lambda r: abs(grid[r] - on))
        if rows[r][2] != 'exact' or rows[r][4]:
            return r
    return nearest_sixteenth(grid, on)


def check_pass(notes, rows):
    """Problems of one pass, per row the lateness of each note-on that struck it, and how many note-ons came with
    another step's key."""
    grid = [row[1] for row in rows]
    end = grid[-1] + (grid[-1] - grid[-2]) // 2
    problems, struck, off_step = [], [[] for _ in rows], 0
    for on, key, velocity, channel in notes:
        if on > end:
            continue
        r = row_of(rows, grid, on, key)
        k = rows[r][0]
        struck[r].append(on - grid[r])
        if (key, velocity, channel) != (key_of(k), VELOCITY, 0):
            off_step += 1
            problems.append('sixteenth %d (sample %d) is struck by key %d velocity %d channel %d, not key %d'
                            % (k, grid[r], key, velocity, channel + 1, key_of(k)))
    # Until the locate the sixteenths sound from the first on, in turn, and none after the transport left.
    until = [r for r, row in enumerate(rows) if row[3] == 'until']
    left = next((r for r in until if not struck[r]), None)
    for r, (k, sample, _, need, _) in enumerate(rows):
        low, high = bounds(rows[r])
        late = struck[r]
        if not late and (need == 'all' or r == left == until[0]):
            problems.append('sixteenth %d (sample %d) is not struck' % (k, sample))
        elif late and need == 'until' and left is not None and r > left:
            problems.append('sixteenth %d (sample %d) is struck after sixteenth %d was not'
                            % (k, sample, rows[left][0]))
        elif len(late) > 1:
            problems.append('sixteenth %d (sample %d) is struck %d times, %s samples after it'
                            % (k, sample, len(late), ', '.join('%+d' % x for x in late)))
        for x in late:
            if not low <= x <= high:
                problems.append('sixteenth %d (sample %d) is struck %+d samples after it, not %+d..%+d'
                                % (k, sample, x, low, high))
    return problems, struck, off_step


def check_run(notes, passes):
    """Problems of a run's passes, per pass the lateness per row, and the note-ons on another step's key. A loop
    is stopped in the pass after its last judged one."""
    played = split_passes(notes)
    problems, struck, off_step = [], [], 0
    if len(played) < len(passes) or (len(passes) == 1 and len(played) > 1):
        problems.append('%d passes, not %d' % (len(played), len(passes)))
    for (n, rows), notes_of_pass in zip(passes.items(), played):
        pass_problems, pass_struck, pass_off_step = check_pass(notes_of_pass, rows)
        prefix = 'pass %d: ' % n if len(passes) > 1 else ''
        problems += [prefix + p for p in pass_problems]
        struck.append(pass_struck)
        off_step += pass_off_step
    if len(struck) > 1:
        rows = next(iter(passes.values()))
        for r, (k, _, _, _, widening) in enumerate(rows):
            late = [x for s in struck for x in s[r]]
            spread = PASS_SPREAD + abs(widening)
            if late and max(late) - min(late) > spread:
                problems.append('sixteenth %d is struck %s samples after it in passes 1..%d, not alike within %d'
                                % (k, '/'.join('%+d' % x for x in late), len(struck), spread))
    return problems, struck, off_step


def summary(struck, passes, notes_off_step):
    rows = [(row, s) for pass_struck, pass_rows in zip(struck, passes.values())
            for row, s in zip(pass_rows, pass_struck)]
    late = [x for _, s in rows for x in s]
    lost = sum(1 for row, s in rows if not s and row[3] == 'all')
    doubled = sum(1 for _, s in rows if len(s) > 1)
    outside = sum(1 for row, s in rows for x in s if not bounds(row)[0] <= x <= bounds(row)[1])
    span = '%+d..%+d' % (min(late), max(late)) if late else 'none'
    return ('%d sixteenths, lost %d, struck twice or more %d, on another step\'s key %d, lateness %s, %d outside '
            'their bounds' % (len(rows), lost, doubled, notes_off_step, span, outside))


def main(events_path, grid_path):
    grids = read_grids(grid_path)
    runs = read_note_ons(events_path)
    failed = False
    expected = ['%s-%s' % (run, fmt) for run in grids for fmt in FORMATS]
    if sorted(runs) != sorted(expected):
        print('runs %s, not %s' % (list(runs), expected))
        failed = True
    for run in expected:
        if run not in runs:
            continue
        passes = grids[run.rsplit('-', 1)[0]]
        problems, struck, off_step = check_run(runs[run], passes)
        print('%s: %s: %s' % (run, summary(struck, passes, off_step), 'as expected' if not problems else 'WRONG'))
        if problems:
            failed = True
            print_problems(problems, [[(row[0], s) for row, s in zip(rows, pass_struck)]
                                      for rows, pass_struck in zip(passes.values(), struck)])
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
