#pragma once

// The block chainer's answer for one host block: which block plays, whether and where a new
// chainer step begins, and the chainer's timing, from which the block clocks derive theirs.
struct BcStepInfo
{
    int block = -1;            // 0..7, or -1 none
    int snapshot = -1;         // at a step change the snapshot to restart in, -1 the block's own current one
    int offset = -1;           // host-block sample at which a new step begins, -1 none
    double phaseInc = 0.0;     // the chainer clock's phase increment per sample
    bool chainerOn = false;
    float speedFactor = 1.0f;  // beats per chainer step
    bool changed = false;      // a step began, or the chainer speed changed
};
