#pragma once

// The block chainer's answer for one host block: which block plays, and whether, where and in
// which snapshot a new chainer step restarts it.
struct BcStepInfo
{
    int block = -1; // 0..7, or -1 none
    int snapshot = -1; // at a step change the snapshot to restart in, -1 the block's own
    int offset = -1; // sample of this host block at which the new step begins, -1 none
    double phaseInc = 0.0; // the chainer clock's phase increment per sample, 0 while it does not run
    bool chainerOn = false;
    float speedFactor = 1.0f; // beats per chainer step
    bool changed = false; // a step began, or the chainer speed changed since the previous block
    int quietFrom = -1; // sample from which the step playing before has ended, its successor not yet begun; -1 none
    double phaseIntoStep = 0.0; // at a step change, the phase the step had run where a jump of the host landed in it
    // With it, the phase at which the song landed: below it where the song crossed in, also where it caught up onto the
    // step's very start, which leaves phaseIntoStep 0.
    double landingIntoStep = 0.0;
    double ranIntoStep = 0.0; // at a step change, the phase the song ran past its report's delay, below 0 short of it
    double shareLeft = 1.0; // at a step change, the share of the step still to come: less than 1 after a loop restart
};
