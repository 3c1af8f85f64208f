"""How the Ardour note checks show a run that went wrong."""

SHOWN = 20


def print_problems(problems, passes):
    """Prints the first problems of a run and the lateness per sixteenth of each of its passes, a pass given as
    (sixteenth, samples after it of each note-on) pairs; passes are numbered where there are more than one."""
    for p in problems[:SHOWN]:
        print('    ' + p)
    if len(problems) > SHOWN:
        print('    ... and %d more' % (len(problems) - SHOWN))
    print('    lateness per sixteenth (sixteenth: samples after it of each note-on):')
    for n, struck in enumerate(passes):
        if len(passes) > 1:
            print('      pass %d:' % (n + 1))
        cells = ['%d:%s' % (k, '/'.join('%+d' % x for x in late) or '-') for k, late in struck]
        for i in range(0, len(cells), 10):
            print('      ' + '  '.join(cells[i:i + 10]))
