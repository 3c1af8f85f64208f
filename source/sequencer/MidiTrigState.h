#pragma once

// What the MIDI trigger key tells the block chainer for one host block.
struct MidiTrigState
{
    int mode = 0; // -1 trigger off, 0 toggle, 1 gate
    bool running = false; // the chainer may play; always false while the trigger is off
};
