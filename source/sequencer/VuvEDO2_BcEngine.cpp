#include "sequencer/VuvEDO2_BcEngine.h"

#include <cmath>

namespace
{
// Step block values beyond the eight blocks.
constexpr int randomBlockValue = 8;
}

VuvEDO2_BcEngine::VuvEDO2_BcEngine (BcData& modelToUse, OrvAtomicPlayhead& playheadToUse)
    : playhead (playheadToUse)
    , model (modelToUse)
{
}

void VuvEDO2_BcEngine::setBpm (double bpm) { stepClock.setBpm ((float) bpm); }

void VuvEDO2_BcEngine::prepare (juce::dsp::ProcessSpec& spec)
{
    stepClock.prepare (spec);
    stepClock.reset();
}

void VuvEDO2_BcEngine::reset() { stepClock.reset(); }

void VuvEDO2_BcEngine::setRandomSeed (juce::int64 seed)
{
    random.setSeed (seed);
    stepClock.setRandomSeed (seed);
}

int VuvEDO2_BcEngine::blockFor (int stepBlockValue)
{
    if (stepBlockValue == randomBlockValue)
        return random.nextInt (numBlocks);

    // 9 is silent; so is 10, which the parameter's range allows but no block engine answers.
    return juce::isPositiveAndBelow (stepBlockValue, numBlocks) ? stepBlockValue : -1;
}

int VuvEDO2_BcEngine::samplesBeforeNextStep (double ppq, bool keyPending) const noexcept
{
    if (keyPending)
        return 0;

    return stepClock.samplesBeforeNextPosition (model.getCurrentSnapshot().seqSpd.get(), ppq);
}

BcStepInfo VuvEDO2_BcEngine::processBlock (juce::MidiBuffer&, bool started, double ppq, int startOffset,
                                           MidiTrigState& trig, std::tuple<int, int>& key, bool& notesOff,
                                           int loopRestart, bool hold, int n)
{
    const auto chainerOn = model.onOff.get();
    // Read before it is cleared: the exchange, a locked write, is only paid when the speed changed.
    const auto speedChanged = model.speedChanged.load() && model.speedChanged.exchange (false);

    if (! (started && chainerOn))
    {
        playhead.set (-1);
        lastBlock = -1;
        return { -1, -1, -1, 0.0, chainerOn, 1.0f, speedChanged };
    }

    const auto snapKey = std::get<0> (key);

    if (juce::isPositiveAndBelow (snapKey, BcData::numSnapshots))
        model.curSnap = snapKey;

    const auto& snap = model.getCurrentSnapshot();
    const auto speed = juce::jlimit (0, OrvStepSeq::numSpeeds - 1, snap.seqSpd.get());

    auto stopped = false;
    auto [stepChanged, step, offset, increment] = stepClock.processBlock (
        speed, snap.seqDir.get(), snap.seqSize.get() + 1, ppq, trig, stopped, notesOff, loopRestart, hold, n);
    BcStepInfo info;
    info.offset = offset;
    info.phaseInc = increment;
    info.chainerOn = chainerOn;
    info.speedFactor = speedFactors[(size_t) speed];
    info.changed = stepChanged || speedChanged;
    info.quietFrom = stepClock.getQuietFrom();

    if (stepChanged)
    {
        if (startOffset > 0)
        {
            info.offset = juce::jmin (offset + startOffset, n - 1);
            if (info.quietFrom >= 0)
                info.quietFrom = juce::jmin (info.quietFrom + startOffset, n - 1);
        }

        step = juce::jlimit (0, BcSnapshot::numSteps - 1, step);
        lastBlock = blockFor (snap.stpBlk[(size_t) step].get());
        playhead.set (step);
        info.block = lastBlock;
        info.snapshot = juce::jlimit (-1, BcData::numSnapshots - 1, snap.stpSnap[(size_t) step].get() - 1);

        // A song that caught up onto the step's very start crossed into it all the same: the steps it passed before
        // still start.
        if (! stepClock.reportReached())
            info.phaseIntoStep = stepClock.getReportLateness();
        if (! stepClock.reportReached() || stepClock.getReportLanding() < 0.0)
            info.landingIntoStep = stepClock.getReportLanding();

        // A tempo that changed between the step's start and its report left the song further into it than the same
        // samples give at the new tempo where it dropped, and not as far where it rose: the block's steps after the
        // first go on from there. Less than a sample at the new tempo is the phases' own rounding.
        if (const auto ahead = stepClock.getReportAhead(); std::abs (ahead) > increment)
            info.ranIntoStep = ahead;

        info.shareLeft = stepClock.getReportShare();
    }
    else
    {
        info.block = lastBlock;
    }

    if (stopped)
        info.block = -1;

    return info;
}
