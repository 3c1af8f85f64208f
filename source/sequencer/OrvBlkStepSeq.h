#pragma once

#include "params/ParamLayout.h"
#include "sequencer/BlkStepQueue.h"
#include "sequencer/MasterClock.h"
#include "sequencer/PhaseRamp.h"
#include "sequencer/StepClockBase.h"

#include <array>
#include <limits>
#include <optional>

// The step clock of one sequencer block. It is slaved to the chainer: driven with an
// increment derived from the chainer's and restarted at every chainer step, it counts 32
// positions to a clock cycle, one per block step, moves each start by the step's timing
// shift and the swing, and reports the steps that start in a host block with their samples.
// A position starts at the first sample whose phase, less the position's own offset, reaches
// it; no more than steps x multiplier start between two restarts. A clock placed ahead of where
// it ran (setPhase) passes several positions at once: each starts, in order, a sample after the
// one before. How the host divides the samples into blocks changes none of this.
class OrvBlkStepSeq : public VuvEDO2_SeqBlockEngineBase
{
public:
    static constexpr int positionsPerCycle = 32;
    static constexpr int maxSteps = ParamLayout::stepsPerBlock;
    static constexpr int maxMultiplier = 4;

    OrvBlkStepSeq();
    ~OrvBlkStepSeq() override = default;

    void setBpm (float bpm) override;
    void prepare (juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void syncToHost (double ppq) override;

    // Places the clock at a phase of its cycle, keeping the position it has reached: it catches up from there,
    // starting every position it passes, where skipTo lands. A phase a little below 0 has it wait there.
    void setPhase (double phase) noexcept;

    // After a reset, the share of the chainer step the restarted clock has left (a loop restart inside the
    // step): only the positions that begin within it start, however early their timing shifts them.
    void setShareOfStep (double share) noexcept { shareOfStep = juce::jlimit (0.0, 1.0, share); }

    // Places the clock, restarted, at a phase it did not run through, a little below 0 where its first
    // position is still to start: the positions that start at or before startedThrough count as started,
    // unreported, and the others start as the clock reaches them; the last position that starts within crossed,
    // where the song passed unheard before it moved on, starts at the next call's first sample. The other
    // arguments are those of processBlock.
    void skipTo (double phase, double startedThrough, int steps, double multiplier, float swing,
                 const std::array<float, maxSteps>& shifts, juce::Range<double> crossed = {});

    // Catches up past the end of the chainer step: every position still to start before the next restart starts,
    // in order, from the next call's first sample on.
    void passRest (int steps, double multiplier);

    // Renders numSamples phases and appends (step, offset + sample) for every position that
    // starts among them. direction is the block's 0..3, steps its count 1..8, multiplier 1..4,
    // swing -0.9..0.9, shifts the played snapshot's timing shifts 0..1.
    void processBlock (double increment, int offset, int direction, int steps, double multiplier, float swing,
                       const std::array<float, maxSteps>& shifts, BlkStepQueue& stepQueue, int numSamples);

    // The timing offset, in clock cycles, of the position after currentPosition; always less
    // than one position either way.
    double getTimingOffset (int steps, double multiplier, float swing, const std::array<float, maxSteps>& shifts) const;

    // Counts numSamples at once where no step can start among them, as processBlock would; false, with
    // nothing done, where one might. nextShift is the timing shift of nextStep (steps).
    bool countIfNoneStarts (double increment, int steps, double multiplier, float swing, float nextShift,
                            int numSamples);

    // The phase at which the next position starts, its timing offset included; none where no position may start
    // before the next restart, or where one the clock passed is still to start. The arguments are those of
    // processBlock.
    std::optional<double> nextStart (int steps, double multiplier, float swing,
                                     const std::array<float, maxSteps>& shifts) const;

    // The step whose offset the next start waits for, steps already limited to 1..maxSteps.
    int nextStep (int steps) const noexcept { return (currentPosition + 1) % steps; }

    // Where the next call's first sample lies in the host block; its phases are summed afresh from
    // each multiple of interval samples of the host block (0 never), so the steps do not depend on how
    // the host block is cut into calls.
    void setHostGrid (int offset, int interval) noexcept
    {
        gridOffset = offset;
        gridInterval = interval;
    }

    double getSamplesPerBeat() const noexcept { return samplesPerBeat; }
    int getStepCount() const noexcept { return stepCount; }
    double getPhase() const noexcept { return unsummed.phaseAfter (clock.phase); }

private:
    void updateRate();

    // getTimingOffset of steps and multiplier already limited, each step's offset kept while its settings hold.
    double nextTimingOffset (int steps, double multiplier, float swing, float shift);
    // Passes the positions up to position, within the limit of those that may start before the next restart.
    void passThrough (int position, double positionLimit, int steps);
    bool startsNone (int numSamples, double increment, double u, double positionLimit) const noexcept;
    static double shapeShift (float shift) noexcept;

    // How many positions may start before the next restart.
    double startLimit (int steps, double multiplier) const noexcept;
    static double offsetFrom (double shaped, int j, int steps, double multiplier, float swing) noexcept;

    static constexpr int rateEntry = 9;

    // Far below where a count of samples could overflow.
    static constexpr int maxUnsummed = 1 << 30;

    // Far above the rounding of a phase less an offset.
    static constexpr double belowTargetMargin = 1.0e-12;

    // The largest timing offset, in clock cycles: nine tenths of a position.
    static constexpr double maxOffset = 0.9 / positionsPerCycle;

    MasterClock clock { false };
    int capacity = 0;
    int stepCount = 0;

    // The position skipTo found crossed, to start at the next call's first sample; -1 none.
    int crossedPosition = -1;

    // How many of the positions up to currentPosition the clock has passed but not yet started.
    int unstarted = 0;
    double shareOfStep = 1.0;
    int gridOffset = 0, gridInterval = 0;

    // Whether the last countIfNoneStarts found that a step might start.
    bool refusedQuiet = false;

    // The samples of the calls since the phase was last summed, in which no step could start.
    UnsummedSamples unsummed;

    // Per step, the settings of the last offset worked out and the offset; NaN matches no shift.
    struct KeptOffset
    {
        float shift = std::numeric_limits<float>::quiet_NaN();
        float swing = 0.0f;
        int steps = 0;
        double multiplier = 0.0;
        double offset = 0.0;
    };

    std::array<KeptOffset, maxSteps> keptOffsets {};

    // Entry C - 1 is 1 / (4 C), the largest shift of a block of C steps before scaling.
    static constexpr std::array<double, maxSteps> shiftRange { 0.25, 0.125,       0.0833333333,  0.0625,
                                                               0.05, 0.041666666, 0.03571428571, 0.03125 };

    // Swing weight of a step of even and of odd index.
    static constexpr std::array<double, 2> swingByParity { 0.0, 0.5 };

    JUCE_LEAK_DETECTOR (OrvBlkStepSeq)
};
