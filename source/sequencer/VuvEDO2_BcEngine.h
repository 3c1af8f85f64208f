#pragma once

#include "sequencer/BcData.h"
#include "sequencer/BcStepInfo.h"
#include "sequencer/MidiTrigState.h"
#include "sequencer/OrvAtomicPlayhead.h"
#include "sequencer/OrvStepSeq.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <tuple>

/** The block chainer: once per host block, on the audio thread, it runs the chainer clock and
    answers which block plays and whether, where and in which snapshot a new step restarts it.

    It reads the chainer model without a lock, writes its current snapshot when a chainer key
    arrives, and shows the playing step on the chainer playhead.
*/
class VuvEDO2_BcEngine
{
public:
    static constexpr int numBlocks = ParamLayout::numBlocks;

    VuvEDO2_BcEngine (BcData& model, OrvAtomicPlayhead& playhead);

    void setBpm (double bpm);
    void prepare (juce::dsp::ProcessSpec& spec);
    void reset();

    /** One host block of n samples. started: the transport plays and the sequence has started;
        ppq: the song position at the block's first sample; startOffset: where a start held back
        to a whole beat begins in this block; key: a chainer snapshot key 0..7 (first element) or
        -1; loopRestart: the sample at which the host's loop jumps back, -1 none; hold: the last
        moments before a loop end. notesOff is only ever set.
    */
    BcStepInfo processBlock (juce::MidiBuffer& midi, bool started, double ppq, int startOffset, MidiTrigState& trig,
                             std::tuple<int, int>& key, bool& notesOff, int loopRestart, bool hold, int n);

    bool isOn() const noexcept { return model.onOff.get(); }

    /** Samples from a block starting at song position ppq in which no new chainer step can begin, 0 when
        that cannot be told (a key may change the snapshot, and with it the speed).
    */
    int samplesBeforeNextStep (double ppq, bool keyPending) const noexcept;

    /** The owner sets its host-sync flag and re-phases it to a loop start. */
    OrvStepSeq& getStepClock() noexcept { return stepClock; }

    /** Makes the random blocks and the random directions repeatable. */
    void setRandomSeed (juce::int64 seed);

private:
    int blockFor (int stepBlockValue);

    OrvAtomicPlayhead& playhead;
    OrvStepSeq stepClock;
    int lastBlock = -1;
    BcData& model;
    juce::Random random;

    static constexpr std::array<float, OrvStepSeq::numSpeeds> speedFactors {
        1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 64.0f
    };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_BcEngine)
};
