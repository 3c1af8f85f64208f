#pragma once

#include <juce_dsp/juce_dsp.h>

namespace orv::orvdsp
{

// A phase ramp 0..1 at a rate in Hz, with a 10 ms ramp on every rate change, a phase offset on its
// output and, while synced, a phase taken from the host's song position. The phase is kept in
// double for either sample type: in float a slow rate drifts by per cents and a high sample rate
// freezes it. A synced phasor placed by the song position works every phase of its blocks out from
// that position, on a grid of 2^-24 cycles, until its rate changes or it is placed again: no ramp
// or summed rounding carries it off the beat, and a phase on a grid point is the same whichever
// block the point falls in.
template <typename T>
class OrvPhasor
{
public:
    OrvPhasor() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void setBpm (double newBpm);
    void setSyncedState (float value) noexcept
    {
        synced = value > 0.5f;
        placed = placed && synced;
    }
    // Called every block: inline, as its work is less than a call's.
    void setPhaseOffset (T value) noexcept
    {
        if (std::isfinite (value) && value != phaseOffset)
            phaseOffset = juce::jlimit (T (0), T (0.9999), value);
    }

    // While synced: the song position in quarter notes at the next sample. The ramp in progress
    // ends, as the position places every phase from here on.
    void syncToHost (double ppq);
    void setRate (T newRate);

    // A rate that holds from the next sample, without the ramp: a synced rate after a tempo change,
    // whose phase the host position sets anyway.
    void setRateAtOnce (T newRate) noexcept;

    // A synced rate as cycles per quarter note, exact where the rate in Hz would round: the song
    // position places the phase by it, and the rate in Hz at the tempo follows it (through the ramp
    // unless atOnce) while no position does.
    void setSyncedRate (double cyclesPerBeat, bool atOnce) noexcept;

    // Writes numSamples phases into channel 0 and the same into channel 1, if the block has one, and
    // advances. True when the phase after the block is below the one before it: it wrapped.
    bool process (juce::dsp::AudioBlock<T>& block, int numSamples);

    // Whether the last process wrote its phases as one rising line: none lies below the one before
    // it, so no wrap falls inside that block (one may still fall at its first sample). False when it
    // cannot tell cheaply (a ramp, a wrap inside, a rate of a cycle per sample or more, or below 0).
    bool wroteRisingLine() const noexcept { return risingLine; }

    // Whether process over numSamples would write one rising line (wroteRisingLine true after it),
    // so that a caller that needs only its first and last phases may advance instead.
    bool risesWithoutWrap (int numSamples) const noexcept;

    // The phases that such a process writes: phase k of the block is at (k).
    struct Line
    {
        double base, increment, whole;
        bool onGrid;

        T at (int k) const noexcept
        {
            return (T) (onGrid ? gridPhase (base + k * increment) : base + k * increment - whole);
        }
    };

    // Advances over numSamples as process would when risesWithoutWrap (numSamples), and returns the
    // line it would have written, for a caller that works each phase out where it uses it.
    Line advanceLine (int numSamples) noexcept;

    // Advances as process would, without writing a block; returns the last phase process would have
    // written (0 for no samples).
    T advance (int numSamples) noexcept;

    // The same, and sets phaseAtProbe to the phase process would have written at sample probe
    // (0..numSamples - 1; another probe leaves it alone).
    T advance (int numSamples, int probe, T& phaseAtProbe) noexcept;

    double getPhase() const noexcept { return phase; }
    void setPhase (double newPhase) noexcept;
    T getCurrentRate() const noexcept { return currentRate; }
    T getTargetRate() const noexcept { return targetRate; }
    T getPhaseOffset() const noexcept { return phaseOffset; }
    bool isSynced() const noexcept { return synced; }
    double getSampleRate() const noexcept { return sampleRate; }
    double getBpm() const noexcept { return bpm; }
    int getRampLength() const noexcept { return rampLength; }

    // The fractional part, floor-based so that a negative value gives a phase in 0..1 too.
    static double frac (double x) noexcept;

    // The fractional part of a count of cycles on a grid of 2^-24 cycles: finer than a float phase
    // resolves, and coarse enough that the rounding of a song position never moves a point of a
    // beat's binary or triplet subdivision off its grid value.
    static double gridPhase (double cycles) noexcept;

private:
    // Advances by numSamples and returns the last phase, writing every phase into out unless it is
    // null, and the one at sample probe into phaseAtProbe when probe is one of the block's.
    T run (T* out, int numSamples, int probe, T& phaseAtProbe) noexcept;

    // count phases frac(base + k * increment) for a base of 0 or more and an increment in 0..1;
    // true when no phase lies below the one before it.
    static bool writeRisingPhases (T* out, int count, double base, double increment) noexcept;

    static constexpr double gridSteps = 16777216.0;

    // x rounded to the nearest whole number (a tie to the even one) for |x| below maxGridCount:
    // plain arithmetic that the compiler keeps as written and can vectorise.
    static double nearestWhole (double x) noexcept
    {
        constexpr auto shift = 6755399441055744.0; // 1.5 * 2^52
        return (x + shift) - shift;
    }

    static constexpr double maxGridCount = 1125899906842624.0; // 2^50

    // The count of grid steps nearest to a count of cycles; false where it would not fit.
    static bool gridCount (double cycles, juce::int64& count) noexcept;

    // run for a phasor placed by the song position.
    T runPlaced (T* out, int numSamples, int probe, T& phaseAtProbe) noexcept;

    // Phase k of a placed block from its cycles at the first sample, with the offset, and all of them.
    static T placedPhase (double cycles, double increment, double offset, int k) noexcept;
    static void writePlaced (T* out, int numSamples, double cycles, double increment, double offset) noexcept;

    // The cycles at the next sample and per sample of a phasor placed by the song position.
    double placedCycles() const noexcept { return placedCyclesPerBeat * placedPpq; }
    double placedIncrement() const noexcept { return placedCyclesPerBeat / samplesPerBeat; }

    // The rate change of setRate and setRateAtOnce, whichever way the rate was given.
    void startRate (T newRate, bool atOnce) noexcept;

    static constexpr double minSampleRate = 1000.0;
    static constexpr double minBpm = 10.0;
    static constexpr double rampSeconds = 0.01;

    bool synced = false;
    T currentRate = T (0.1);
    T targetRate = T (0.1);
    int rampCounter = 0;
    T rampStep = 0;
    int rampLength = 0;
    double sampleRate = 48000.0;
    double samplePeriod = 1.0 / 48000.0;
    double samplesPerBeat = 24000.0;
    double bpm = 120.0;
    double phase = 0.0;
    T phaseOffset = 0;
    bool risingLine = false;

    // The synced rate in cycles per quarter note; 0 while the rate was given in Hz.
    double cyclesPerBeat = 0.0;

    // Set while the song position places the phases: that at the next sample and the rate in force.
    bool placed = false;
    double placedPpq = 0.0;
    double placedCyclesPerBeat = 0.0;

    JUCE_LEAK_DETECTOR (OrvPhasor)
};

extern template class OrvPhasor<float>;
extern template class OrvPhasor<double>;

} // namespace orv::orvdsp
