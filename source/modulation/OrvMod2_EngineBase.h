#pragma once

#include "modulation/orvWavetableHandler.h"
#include "orv_dsp/ModDisplayValue.h"
#include "orv_dsp/OnePoleLp.h"
#include "orv_dsp/OrvPlainAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

// Base of the modulator kinds. The modulation host owns five of them per slot and drives them only
// through these calls; they are audio processors for the interface alone and never reach a host.
// Every kind renders its slot's channel of the modulation signal block through one render call.
class OrvMod2_EngineBase : public OrvPlainAudioProcessor, public juce::HighResolutionTimer
{
public:
    // Note values of the tempo-synced rates, from "16/1" to "1/64".
    static constexpr int numNoteValues = 27;

    explicit OrvMod2_EngineBase (int slot);
    ~OrvMod2_EngineBase() override;

    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    using OrvPlainAudioProcessor::processBlock;

    virtual void prepare (juce::dsp::ProcessSpec& newSpec) = 0;

    // A block longer than any prepared for arrived in the middle of a song at the same sample rate:
    // a kind that keeps work blocks grows them and keeps its phases. The fallback prepares anew.
    virtual void prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec);
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context);
    virtual void processBlock (juce::dsp::AudioBlock<float>& block, juce::MidiBuffer& midi);

    // The render call, audio thread: writes n values 0..1 into the slot's one-channel view of the
    // modulation signal block (through the filter when smoothOn) and posts the display values.
    // hostPpq is the song position at the block start, loopWrapIdx -1 or the sample at which the
    // host loop jumps back, loopFlag set while a loop jump is expected.
    void processBlock (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values,
                       orv::orvdsp::OnePoleLp<float>& filter, bool smoothOn, double hostPpq, bool running,
                       int loopWrapIdx, bool loopFlag, int n);

    // The render call in two halves, so that the host can smooth its four slots side by side in
    // between. The first renders without smoothing and returns how many samples from the block's
    // start the smoothing and postOutput take (0: none; the kind posted what it had to itself).
    virtual int renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values, bool smoothOn,
                                  double hostPpq, bool running, int loopWrapIdx, bool loopFlag, int n) = 0;

    // The second posts the display values that show the (smoothed) output.
    virtual void postOutput (ModDisplayPair& values, const float* output, int numSamples) noexcept;

    // Fills the kind's wave tables; each kind's constructor calls it last.
    virtual void initialize() = 0;

    virtual void parameterChanged (const juce::String& parameterId, float newValue);
    virtual void setBpm (float newBpm);
    void hiResTimerCallback() override;
    virtual void syncToHost (double ppq);

    // A note-value knob 0..1 as cycles per quarter note: index int(v * 26.9999) into the note
    // values, dotted ones two thirds and triplets one and a half times the plain rate; 0 for an
    // index outside 0..26. In double, with exact thirds: a song position of hours places it on
    // the beat.
    static double getSyncedCyclesPerBeat (float v) noexcept;

    // The same as a rate in Hz at the tempo; 0 Hz for a tempo that is not positive.
    static float getSyncedLfoRate (float v, float bpm) noexcept;

    // A free-rate knob 0..1 as a rate in Hz: 0.01 Hz at 0 to 20 Hz at 1, exponentially.
    static float getFreeLfoRate (float v) noexcept;

    // Limited to 0..1; a value that is not a number becomes 0.
    static float clipToUnit (float y) noexcept { return y > 0.0f ? (y < 1.0f ? y : 1.0f) : 0.0f; }

    // y[i] = clipToUnit (y[i] + offset) for n values.
    static void offsetAndClipToUnit (float* y, int n, float offset) noexcept;

    // Tests: from now on the kind's random draws follow this seed instead of being seeded afresh
    // from the clock.
    virtual void setRandomSeed (juce::int64 seed);

    // Whether a matrix row reads the slot's channel in the coming blocks (the host says so before
    // each render). A kind whose channel nobody reads and that posts and smooths nothing in a block
    // may leave out its waves and stages, but keeps every phase, wrap and draw running, so that a
    // row added later hears what it would have heard all along. Its channel then holds whatever it
    // held: the host renders a slot in full from the block in which a row starts to read it.
    void setOutputRead (bool isRead) noexcept { outputRead = isRead; }
    bool isOutputRead() const noexcept { return outputRead; }

    int getSlotIndex() const noexcept { return slotIndex; }
    float getBpm() const noexcept { return bpm; }

protected:
    // Seeds the kind's draws afresh where a new cycle draws, unless a test fixed the seed. Reads only
    // clocks: no random device on the audio thread.
    void reseedRandomly() noexcept;

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    float bpm = 120.0f;
    int slotIndex = 0;
    bool outputRead = true;

    juce::Random random;
    bool seededForTests = false;
    juce::SharedResourcePointer<orvWavetableHandler> wavetables;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_EngineBase)
};
