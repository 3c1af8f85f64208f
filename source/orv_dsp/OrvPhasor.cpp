#include "orv_dsp/OrvPhasor.h"

#include "orv_dsp/WideRegisters.h"

#include <cmath>
#include <type_traits>

#if ORV_WIDE_REGISTERS
#include <immintrin.h>
#endif

namespace orv::orvdsp
{

namespace
{
// Phases from..to - 1 of a rising line: base + k * increment less the wraps before them.
template <typename T>
forcedinline void writeLine (T* out, int from, int to, double base, double increment, double whole) noexcept
{
    for (int k = from; k < to; ++k)
        out[k] = (T) (base + k * increment - whole);
}

#if ORV_WIDE_REGISTERS
// The same loop for the processors with four doubles to a register: every phase is the same.
// Eight phases a step, their sample numbers kept as doubles that count up by eight (exact for any
// block length) in place of a conversion each.
template <typename T>
__attribute__ ((target ("avx2"))) void writeLineWide (T* out, int from, int to, double base, double increment,
                                                      double whole) noexcept
{
    const auto bases = _mm256_set1_pd (base), increments = _mm256_set1_pd (increment),
               wholes = _mm256_set1_pd (whole), eights = _mm256_set1_pd (8.0);
    auto k0 = _mm256_setr_pd (from, from + 1, from + 2, from + 3);
    auto k1 = _mm256_add_pd (k0, _mm256_set1_pd (4.0));
    auto k = from;

    for (; k + 8 <= to; k += 8)
    {
        const auto p0 = _mm256_sub_pd (_mm256_add_pd (bases, _mm256_mul_pd (k0, increments)), wholes);
        const auto p1 = _mm256_sub_pd (_mm256_add_pd (bases, _mm256_mul_pd (k1, increments)), wholes);

        if constexpr (std::is_same_v<T, float>)
        {
            _mm_storeu_ps (out + k, _mm256_cvtpd_ps (p0));
            _mm_storeu_ps (out + k + 4, _mm256_cvtpd_ps (p1));
        }
        else
        {
            _mm256_storeu_pd (out + k, p0);
            _mm256_storeu_pd (out + k + 4, p1);
        }

        k0 = _mm256_add_pd (k0, eights);
        k1 = _mm256_add_pd (k1, eights);
    }

    writeLine (out, k, to, base, increment, whole);
}
#endif

template <typename T>
void writeLineFast (T* out, int from, int to, double base, double increment, double whole) noexcept
{
#if ORV_WIDE_REGISTERS
    // Fewer than eight phases would pay its set-up for nothing.
    if (hasWideRegisters && to - from >= 8)
    {
        writeLineWide (out, from, to, base, increment, whole);
        return;
    }
#endif

    writeLine (out, from, to, base, increment, whole);
}
} // namespace

template <typename T>
double OrvPhasor<T>::frac (double x) noexcept
{
    // For the non-negative values of every running phase truncation is the floor, and a single
    // instruction where std::floor is a library call.
    const auto f = x >= 0.0 && x < 1.0e18 ? x - (double) (juce::int64) x : x - std::floor (x);

    // A tiny negative x rounds to exactly 1.
    return f < 1.0 ? f : 0.0;
}

template <typename T>
bool OrvPhasor<T>::gridCount (double cycles, juce::int64& count) noexcept
{
    const auto scaled = cycles * gridSteps;

    if (! (std::abs (scaled) < maxGridCount))
        return false;

    count = (juce::int64) nearestWhole (scaled);
    return true;
}

template <typename T>
double OrvPhasor<T>::gridPhase (double cycles) noexcept
{
    // The low 24 bits of a two's complement count are its remainder modulo 2^24, for a negative
    // count too.
    juce::int64 count = 0;
    return gridCount (cycles, count) ? (double) (count & 0xffffff) / gridSteps : frac (cycles);
}

template <typename T>
void OrvPhasor<T>::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto rate = (double) (T) spec.sampleRate;
    sampleRate = std::isfinite (rate) ? juce::jmax (minSampleRate, rate) : minSampleRate;
    samplePeriod = 1.0 / sampleRate;
    rampLength = (int) std::floor (sampleRate * rampSeconds);
    currentRate = targetRate;
    rampCounter = 0;
    samplesPerBeat = sampleRate * 60.0 / bpm;
    phase = 0.0;
    placed = false;
}

template <typename T>
void OrvPhasor<T>::setBpm (double newBpm)
{
    if (! std::isfinite (newBpm))
        return;

    bpm = juce::jmax (minBpm, newBpm);
    samplesPerBeat = sampleRate * 60.0 / bpm;
}

template <typename T>
void OrvPhasor<T>::setPhase (double newPhase) noexcept
{
    phase = std::isfinite (newPhase) ? frac (newPhase) : 0.0;
    placed = false;
}

template <typename T>
void OrvPhasor<T>::syncToHost (double ppq)
{
    if (! synced || ! std::isfinite (ppq))
        return;

    // The target rate, not the ramping one: the cycles since the song start at the rate asked for.
    placedCyclesPerBeat = cyclesPerBeat > 0.0 ? cyclesPerBeat : (double) targetRate * samplePeriod * samplesPerBeat;
    placedPpq = ppq;
    placed = true;
    phase = gridPhase (placedCycles());
    currentRate = targetRate;
    rampCounter = 0;
}

template <typename T>
void OrvPhasor<T>::setRate (T newRate)
{
    if (! std::isfinite (newRate) || newRate == targetRate)
        return;

    placed = false;
    cyclesPerBeat = 0.0;
    startRate (newRate, false);
}

template <typename T>
void OrvPhasor<T>::setSyncedRate (double newCyclesPerBeat, bool atOnce) noexcept
{
    if (! std::isfinite (newCyclesPerBeat))
        return;

    // A new rate leaves the grid of the old one until the song position places the phase again; a
    // tempo change keeps it.
    placed = placed && newCyclesPerBeat == cyclesPerBeat;
    cyclesPerBeat = newCyclesPerBeat;
    startRate ((T) (newCyclesPerBeat * bpm / 60.0), atOnce);
}

template <typename T>
void OrvPhasor<T>::startRate (T newRate, bool atOnce) noexcept
{
    if (atOnce)
    {
        targetRate = currentRate = newRate;
        rampCounter = 0;
        return;
    }

    if (newRate == targetRate)
        return;

    targetRate = newRate;

    if (rampLength > 0)
    {
        rampCounter = rampLength;
        rampStep = (newRate - currentRate) / (T) rampLength;
    }
    else
    {
        currentRate = newRate;
        rampCounter = 0;
    }
}

template <typename T>
void OrvPhasor<T>::setRateAtOnce (T newRate) noexcept
{
    if (! std::isfinite (newRate))
        return;

    placed = placed && newRate == targetRate;
    cyclesPerBeat = 0.0;
    startRate (newRate, true);
}

template <typename T>
bool OrvPhasor<T>::writeRisingPhases (T* out, int count, double base, double increment) noexcept
{
    // Between two wraps the whole part stays the same, so each stretch is a plain line that the
    // compiler can vectorise; its ends are found with the very expression the line uses, so every
    // value lies in 0..1. For a base of 0 or more truncation is the floor, without a library call.
    auto whole = (double) (juce::int64) base;
    auto valueAt = [&] (int k) { return base + k * increment - whole; };

    // Most blocks hold no wrap.
    if (count > 0 && valueAt (count - 1) < 1.0)
    {
        writeLineFast (out, 0, count, base, increment, whole);
        return true;
    }

    for (int k = 0; k < count;)
    {
        auto end = (int) juce::jlimit ((double) k, (double) count, std::ceil ((whole + 1.0 - base) / increment));

        while (end > k && valueAt (end - 1) >= 1.0)
            --end;
        while (end < count && valueAt (end) < 1.0)
            ++end;

        writeLineFast (out, k, end, base, increment, whole);
        k = juce::jmax (k, end);
        whole += 1.0;
    }

    return false;
}

template <typename T>
bool OrvPhasor<T>::risesWithoutWrap (int numSamples) const noexcept
{
    if (placed)
    {
        // The grid counts only rise, so a block rises when its first and last lie in the same cycle;
        // with an offset process writes it.
        const auto increment = placedIncrement();
        const auto first = placedCycles();
        juce::int64 firstCount = 0, lastCount = 0;

        return numSamples > 0 && phaseOffset == 0 && increment > 0.0 && increment < 1.0 && gridCount (first, firstCount)
            && gridCount (first + (numSamples - 1) * increment, lastCount) && (firstCount >> 24) == (lastCount >> 24);
    }

    // The test that process and writeRisingPhases make, on the same values.
    const auto increment = (double) currentRate * samplePeriod;

    if (numSamples < 1 || rampCounter > 0 || ! (increment > 0.0 && increment < 1.0))
        return false;

    const auto base = phase + (double) phaseOffset;
    return base + (numSamples - 1) * increment - (double) (juce::int64) base < 1.0;
}

template <typename T>
typename OrvPhasor<T>::Line OrvPhasor<T>::advanceLine (int numSamples) noexcept
{
    jassert (risesWithoutWrap (numSamples));
    risingLine = true;

    if (placed)
    {
        const Line line { placedCycles(), placedIncrement(), 0.0, true };
        placedPpq += numSamples / samplesPerBeat;
        phase = gridPhase (placedCycles());
        return line;
    }

    // run's values for a block without a ramp, and the line that writeRisingPhases writes.
    const auto increment = (double) currentRate * samplePeriod;
    const auto base = phase + (double) phaseOffset;
    phase = frac (phase + numSamples * increment);
    return { base, increment, (double) (juce::int64) base, false };
}

template <typename T>
T OrvPhasor<T>::placedPhase (double cycles, double increment, double offset, int k) noexcept
{
    const auto p = gridPhase (cycles + k * increment) + offset;
    return (T) (p < 1.0 ? p : p - 1.0);
}

template <typename T>
void OrvPhasor<T>::writePlaced (T* out, int numSamples, double cycles, double increment, double offset) noexcept
{
    // In grid steps; scaling by a power of two keeps every sum and product as it was.
    const auto first = cycles * gridSteps, step = increment * gridSteps;

    if (! (step >= 0.0 && step < gridSteps && std::abs (first) < maxGridCount
           && std::abs (first + numSamples * step) < maxGridCount))
    {
        for (int k = 0; k < numSamples; ++k)
            out[k] = placedPhase (cycles, increment, offset, k);

        return;
    }

    // Cycle by cycle: within one, each phase is its grid count less the cycle's start, plus the
    // offset, less one from where that sum reaches 1; each run a loop that the compiler can
    // vectorise. The ends are found with the very expressions the loops use.
    auto phaseAt = [first, step, offset] (int i, double whole)
    { return (nearestWhole (first + i * step) - whole) / gridSteps + offset; };

    for (int k = 0; k < numSamples;)
    {
        const auto whole = std::floor (nearestWhole (first + k * step) / gridSteps) * gridSteps;
        const auto next = whole + gridSteps;
        auto end = step > 0.0
            ? (int) juce::jlimit ((double) k + 1.0, (double) numSamples, std::ceil ((next - 0.5 - first) / step))
            : numSamples;

        while (end - 1 > k && nearestWhole (first + (end - 1) * step) >= next)
            --end;
        while (end < numSamples && nearestWhole (first + end * step) < next)
            ++end;

        auto reachesOne = end;
        for (auto low = k; low < reachesOne;)
        {
            const auto mid = (low + reachesOne) / 2;

            if (phaseAt (mid, whole) < 1.0)
                low = mid + 1;
            else
                reachesOne = mid;
        }

        for (int i = k; i < reachesOne; ++i)
            out[i] = (T) ((nearestWhole (first + i * step) - whole) / gridSteps + offset);

        for (int i = reachesOne; i < end; ++i)
            out[i] = (T) ((nearestWhole (first + i * step) - whole) / gridSteps + offset - 1.0);

        k = end;
    }
}

template <typename T>
T OrvPhasor<T>::runPlaced (T* out, int numSamples, int probe, T& phaseAtProbe) noexcept
{
    const auto offset = (double) phaseOffset;
    const auto cycles = placedCycles();
    const auto increment = placedIncrement();
    risingLine = false;

    if (out != nullptr)
    {
        writePlaced (out, numSamples, cycles, increment, offset);

        auto drops = 0;
        for (int k = 1; k < numSamples; ++k)
            drops += out[k] < out[k - 1] ? 1 : 0;

        risingLine = drops == 0;
    }

    // Without a block, only the phases asked for are worked out.
    if (probe >= 0 && probe < numSamples)
        phaseAtProbe = placedPhase (cycles, increment, offset, probe);

    placedPpq += numSamples / samplesPerBeat;
    phase = gridPhase (placedCycles());
    return placedPhase (cycles, increment, offset, numSamples - 1);
}

// Inlined into both callers: at a block size of one its call cost more than its work.
template <typename T>
forcedinline T OrvPhasor<T>::run (T* out, int numSamples, int probe, T& phaseAtProbe) noexcept
{
    if (placed)
        return runPlaced (out, numSamples, probe, phaseAtProbe);

    const auto offset = (double) phaseOffset;
    auto p = phase;
    auto i = 0;
    T last = 0;
    risingLine = false;

    // Behind its own test, so that the blocks without a ramp skip its set-up too.
    if (rampCounter > 0)
    {
        for (; i < numSamples && rampCounter > 0; ++i)
        {
            last = (T) frac (p + offset);

            if (out != nullptr)
                out[i] = last;

            if (i == probe)
                phaseAtProbe = last;

            if (--rampCounter == 0)
                currentRate = targetRate;
            else
                currentRate += rampStep;

            p = frac (p + (double) currentRate * samplePeriod);
        }
    }

    // Without a ramp every phase follows from the one where the ramp ended, free of summed rounding.
    const auto count = numSamples - i;
    const auto increment = (double) currentRate * samplePeriod;
    const auto start = p;

    if (count > 0)
    {
        const auto k = probe - i;

        if (increment > 0.0 && increment < 1.0)
        {
            const auto base = start + offset;

            // Phases of a ramp before the line may wrap.
            if (out != nullptr)
                risingLine = writeRisingPhases (out + i, count, base, increment) && i == 0;

            // The rising line's values less the wraps before them, as writeRisingPhases finds them;
            // for a line that starts at 0 or more frac is exactly x - floor(x), without a library call.
            if (k >= 0 && k < count)
                phaseAtProbe = (T) frac (base + k * increment);

            last = (T) frac (base + (count - 1) * increment);
        }
        else
        {
            if (out != nullptr)
                for (int j = 0; j < count; ++j)
                    out[i + j] = (T) frac (start + j * increment + offset);

            if (k >= 0 && k < count)
                phaseAtProbe = (T) frac (start + k * increment + offset);

            last = (T) frac (start + (count - 1) * increment + offset);
        }
    }

    phase = frac (start + count * increment);
    return last;
}

template <typename T>
T OrvPhasor<T>::advance (int numSamples) noexcept
{
    T unused {};
    return numSamples > 0 ? run (nullptr, numSamples, -1, unused) : T (0);
}

template <typename T>
T OrvPhasor<T>::advance (int numSamples, int probe, T& phaseAtProbe) noexcept
{
    return numSamples > 0 ? run (nullptr, numSamples, probe, phaseAtProbe) : T (0);
}

template <typename T>
bool OrvPhasor<T>::process (juce::dsp::AudioBlock<T>& block, int numSamples)
{
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples());

    if (numSamples < 1 || block.getNumChannels() == 0)
        return false;

    auto* out = block.getChannelPointer (0);
    const auto before = phase;
    T unused {};
    run (out, numSamples, -1, unused);

    if (block.getNumChannels() > 1)
        juce::FloatVectorOperations::copy (block.getChannelPointer (1), out, numSamples);

    return phase < before;
}

template class OrvPhasor<float>;
template class OrvPhasor<double>;

} // namespace orv::orvdsp
