#!/usr/bin/env python3
"""Checks a Qtractor run that the test logger wrote down (tests/host/qtractor/kel2_logger.c): Qtractor's positions
as the plug-in's reading takes them, and the plug-in's notes against the song's map.

Qtractor's positions, while it rolls: one at each beat of the meter, stamped with the frame of the first cycle that
begins at or after the beat; time:beat the beat within the bar, whole and from 1; time:barBeat the beats before the
bar; the tempo in quarter notes. The notes: every sixteenth of the song, from the start until a cycle before the
stop, struck by one note-on, no earlier than its place and within a cycle after it.
Usage: check_qtractor_run.py LOG NUMERATOR DENOMINATOR BPM RATE PERIOD
"""
import math
import sys


def entries(path):
    """The lines of each block, its positions first: Qtractor puts its position after the block's MIDI."""
    with open(path, 'rb') as f:
        text = f.read().split(b'\0', 1)[0].decode()
    blocks = []
    for line in text.splitlines():
        fields = line.split()
        if fields[0] == 'block':
            blocks.append((int(fields[1]), []))
        else:
            blocks[-1][1].append(fields)
    for block, lines in blocks:
        for fields in sorted(lines, key=lambda fields: fields[0] != 'position'):
            yield block, fields


def main():
    path, numerator, denominator, bpm, rate, period = sys.argv[1:]
    numerator, denominator, period = int(numerator), int(denominator), int(period)
    bpm, rate = float(bpm), float(rate)
    beat_frames = 60.0 / bpm * 4.0 / denominator * rate
    sixteenth_frames = 60.0 / bpm / 4.0 * rate
    problems = []

    # The logger counts the frames it ran; Qtractor stamps the transport's. While the transport rolls without a
    # move, the two differ by the same number of frames throughout.
    offset, stopped_at, beats, notes = None, None, [], []
    for block, fields in entries(path):
        if fields[0] == 'position':
            frame, speed, bar, beat, bar_beat, beat_unit, beats_per_bar, tempo = map(float, fields[1:])
            if offset is None:
                if speed != 0:
                    offset = block - int(frame)
                continue
            if block - frame != offset:
                problems.append(f'a position at frame {frame:.0f} lies {block - frame - offset:+.0f} frames off the run:'
                                ' the transport moved or skipped cycles')
            if speed == 0:
                stopped_at = frame
                break
            beats.append((frame, bar, beat, bar_beat, beat_unit, beats_per_bar, tempo))
        elif fields[0] == 'midi' and offset is not None and int(fields[2]) & 0xf0 == 0x90 and int(fields[4]) > 0:
            notes.append(int(fields[1]) - offset)

    if offset is None or stopped_at is None:
        sys.exit('FAIL the transport did not roll and stop in the run')

    for frame, bar, beat, bar_beat, beat_unit, beats_per_bar, tempo in beats:
        index = bar * numerator + beat - 1
        late = frame - round(index * beat_frames)
        if not (beat == int(beat) and 1 <= beat <= numerator and bar_beat == bar * numerator):
            problems.append(f'position at frame {frame:.0f}: bar {bar:.0f}, time:beat {beat}, time:barBeat {bar_beat}')
        if not 0 <= late < period or (beat_unit, beats_per_bar, tempo) != (denominator, numerator, bpm):
            problems.append(f'position at frame {frame:.0f} of beat {index:.0f}: {late:+.0f} frames after the beat,'
                            f' meter {beats_per_bar:g}/{beat_unit:g}, tempo {tempo:g}')
    expected_beats = math.ceil((stopped_at - period) / beat_frames) - 1
    if len(beats) < expected_beats:
        problems.append(f'{len(beats)} positions while rolling, one a beat would be {expected_beats}')

    due = math.floor((stopped_at - period) / sixteenth_frames) + 1
    struck = {}
    for note in notes:
        sixteenth = math.floor(note / sixteenth_frames + 0.5)
        place = round(sixteenth * sixteenth_frames)
        if not 0 <= note - place <= period:
            problems.append(f'note-on at frame {note}: {note - place:+d} frames off sixteenth {sixteenth}')
        if sixteenth in struck:
            problems.append(f'sixteenth {sixteenth} struck twice, at frames {struck[sixteenth]} and {note}')
        struck.setdefault(sixteenth, note)
    missing = [s for s in range(due) if s not in struck]
    if missing:
        problems.append(f'sixteenths never struck: {missing[:20]}')

    for problem in problems[:40]:
        print('FAIL', problem)
    print(f'{len(notes)} note-ons for {due} sixteenths, {len(beats)} positions, meter {numerator}/{denominator}')
    sys.exit(1 if problems else 0)


if __name__ == '__main__':
    main()
