#pragma once

#include "sequencer/SeqRandomSource.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// Timing fields shared by the step clocks and the mapping of a clock position to the step
// that plays in a running direction. positionsPerCycle is what one counted clock cycle adds
// to the position; pendulum orders exist for sizes 1..maxSize; "R2" shuffles up to
// shuffleSize steps.
template <int positionsPerCycle, int maxSize, int shuffleSize>
class OrvStepClockBase
{
public:
    static constexpr int positionMapSize = 256;
    using PositionMap = std::array<int, positionMapSize>;

    OrvStepClockBase();
    virtual ~OrvStepClockBase() = default;

    virtual void setBpm (float bpm) = 0;
    virtual void prepare (juce::dsp::ProcessSpec& spec);
    virtual void reset();
    virtual void resetRnd2List (int size);
    virtual void syncToHost (double ppq);

    // The step for a clock position; callers pass first = 0 and the base's own map, so the
    // result is the step index 0..size-1 itself.
    virtual int processSeqDirPos (int pos, int dir, int first, int size, int cycles, PositionMap& map);

    // Makes "R1" and "R2" repeatable.
    void setRandomSeed (juce::int64 seed) { random.setSeed (seed); }

    int getCurrentPosition() const noexcept { return currentPosition; }
    int getCycleCount() const noexcept { return cycleCount; }
    const std::array<int, (size_t) shuffleSize>& getShuffleList()
    {
        applyPendingShuffle();
        return shuffleList;
    }

protected:
    double sampleRate = 1000.0;
    double samplePeriod = 0.001;
    double samplesPerBeat = 0.0;
    double tempo = 10.0;
    int currentPosition = -1;
    int cycleCount = 0;
    bool reshufflePending = true;
    PositionMap positionMap;
    SeqRandomSource random;

private:
    // A reshuffle takes its seed at once but shuffles only when the order is read: the clocks reshuffle
    // at every cycle and restart, mostly in directions that never read it.
    void applyPendingShuffle();

    std::uint32_t pendingShuffleSeed = 0;
    int pendingShuffleSize = 0;
    bool shufflePending = false;

    // Per size, the orders of "><1" and "><2".
    std::vector<std::vector<int>> pendulumTables;
    std::vector<std::vector<int>> pendulumRepeatTables;
    std::array<int, (size_t) shuffleSize> shuffleList;
    std::array<int, (size_t) shuffleSize> identityList;

    JUCE_LEAK_DETECTOR (OrvStepClockBase)
};

// The chainer's base: 64 positions per cycle, up to 64 steps.
using VuvEDO2_BcEngineBase = OrvStepClockBase<64, 64, 64>;

// A block's base: 16 positions per counted cycle, pendulum orders up to 16 steps, 8 to shuffle.
using VuvEDO2_SeqBlockEngineBase = OrvStepClockBase<16, 16, 8>;

extern template class OrvStepClockBase<64, 64, 64>;
extern template class OrvStepClockBase<16, 16, 8>;
