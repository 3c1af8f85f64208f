#!/usr/bin/env python3
"""Checks the MIDI that ORV-KEL2 sent in Ardour through tempo maps against the sixteenths of Ardour's own map.

Every run must play the default pattern from the start: each sixteenth of the map struck by exactly one note-on
of key 60, velocity 120, channel 1, each note ended before the next begins. A note-on belongs to the sixteenth
it lies nearest to; its lateness, the samples from that sixteenth to it, must lie within the map's bounds.
Usage: check_tempo_notes.py EVENTS_FILE GRID_FILE
  EVENTS_FILE lines: run (map-format), timeline sample, status, data 1, data 2
  GRID_FILE lines: map, sixteenth, timeline sample
"""
import bisect
import collections
import sys

from check_notes import ON_AT, TOLERANCE, pair_notes, read_runs
from lateness_report import print_problems

KEY, VELOCITY = 60, 120
# Through tempo steps the notes keep the constant-tempo grid's timing.
STEPS_LATENESS = (ON_AT - TOLERANCE, ON_AT + TOLERANCE)
# Through ramps Ardour reports the tempo a section starts with and the beat rounded to 1/1920 of a quarter
# note: a note may lie up to a quarter of the shortest sixteenth (at 180 BPM) from its place.
RAMPS_LATENESS = (ON_AT - 1000, ON_AT + 1000)
LATENESS = {'steps': STEPS_LATENESS, 'ramps': RAMPS_LATENESS}


def read_grids(path):
    grids = collections.OrderedDict()
    for line in open(path):
        name, k, sample = line.split('\t')
        grids.setdefault(name, []).append(int(sample))
    return grids


def nearest_sixteenth(grid, pos):
    k = bisect.bisect_left(grid, pos)
    if k == len(grid) or (k > 0 and pos - grid[k - 1] < grid[k] - pos):
        k -= 1
    return k


def check_run(events, grid, lateness):
    """Problems of one run and, per sixteenth, the lateness of each note-on that struck it: the note-on nearest to
    it."""
    # The transport stops at the sixteenth after the last: what comes after half of it is not judged.
    end = grid[-1] + (grid[-1] - grid[-2]) // 2
    notes, problems = pair_notes([e for e in events if e[0] <= end])
    struck = [[] for _ in grid]
    for n, (on, off, key, velocity, channel) in enumerate(notes):
        if (key, velocity, channel) != (KEY, VELOCITY, 0):
            problems.append('the note at %d is key %d velocity %d channel %d' % (on, key, velocity, channel + 1))
        if off is None and n + 1 < len(notes):
            problems.append('the note at %d never ends' % on)
        k = nearest_sixteenth(grid, on - ON_AT)
        struck[k].append(on - grid[k])
    low, high = lateness
    for k, late in enumerate(struck):
        if not late:
            problems.append('sixteenth %d (sample %d) is not struck' % (k, grid[k]))
        elif len(late) > 1:
            problems.append('sixteenth %d (sample %d) is struck %d times, %s samples after it'
                            % (k, grid[k], len(late), ', '.join('%+d' % x for x in late)))
        for x in late:
            if not low <= x <= high:
                problems.append('sixteenth %d (sample %d) is struck %+d samples after it, not %+d..%+d'
                                % (k, grid[k], x, low, high))
    return problems, struck


def summary(struck):
    late = [x for xs in struck for x in xs]
    lost = sum(1 for xs in struck if not xs)
    doubled = sum(1 for xs in struck if len(xs) > 1)
    span = '%+d..%+d' % (min(late), max(late)) if late else 'none'
    return 'lost %d, struck twice or more %d, lateness %s' % (lost, doubled, span), late


def main(events_path, grid_path):
    grids = read_grids(grid_path)
    runs = read_runs(events_path)
    failed = False
    expected = ['%s-%s' % (name, fmt) for name in grids for fmt in ('LV2', 'VST3')]
    if sorted(runs) != sorted(expected):
        print('runs %s, not %s' % (list(runs), expected))
        failed = True
    for run, events in runs.items():
        name = run.split('-')[0]
        grid, lateness = grids[name], LATENESS[name]
        problems, struck = check_run(events, grid, lateness)
        counts, late = summary(struck)
        off_grid = sum(1 for x in late if not lateness[0] <= x <= lateness[1])
        verdict = 'as expected' if not problems else 'WRONG'
        print('%s: %d sixteenths, %s, %d outside %+d..%+d: %s'
              % (run, len(grid), counts, off_grid, lateness[0], lateness[1], verdict))
        if problems:
            failed = True
            print_problems(problems, [list(enumerate(struck))])
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
