#pragma once

#include "orv_dsp/WideRegisters.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstring>
#include <type_traits>

#if ORV_WIDE_REGISTERS
#include <immintrin.h>
#endif

namespace orv::orvdsp
{

// A one-pole low-pass in topology-preserving form with two channel states, cutoff 10 Hz: it smooths
// a modulator slot's output.
template <typename T>
class OnePoleLp
{
public:
    static constexpr int numChannels = 2;

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        const auto rate = (T) spec.sampleRate;
        fs = std::isfinite (rate) ? juce::jmax (T (1000), rate) : T (1000);
        const auto g = std::tan (juce::MathConstants<T>::pi * cutoff / fs);
        coefficient = g / (T (1) + g);
    }

    void reset() noexcept { states = {}; }

    // Channel 0 or 1.
    T processSample (int channel, T x) noexcept
    {
        auto& s = states[(size_t) channel];
        const auto v = (x - s) * coefficient;
        const auto y = v + s;
        s = y + v;
        return y;
    }

    // Filters numSamples of each of the block's first two channels in place; afterwards a state that
    // has all but died away is set to 0, so that it never runs into denormals. The same filter as
    // processSample, arranged so that the state carries one multiply and one add from sample to
    // sample instead of four operations in a row.
    void processBlock (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
    {
        numSamples = juce::jmin (numSamples, (int) block.getNumSamples());
        const auto channels = juce::jmin ((int) block.getNumChannels(), numChannels);
        const auto G = coefficient;
        const auto keep = T (1) - G;
        const auto twoG = T (2) * G;
        const auto keepState = T (1) - twoG;

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* samples = block.getChannelPointer ((size_t) ch);
            auto s = states[(size_t) ch];

            for (int i = 0; i < numSamples; ++i)
            {
                const auto x = samples[i];
                samples[i] = G * x + keep * s;
                s = twoG * x + keepState * s;
            }

            states[(size_t) ch] = s;
        }

        flushTinyStates();
    }

    // Filters channel 0 of up to maxSideBySide blocks, each through its own filter, exactly as
    // processBlock over numSamples of each would, but side by side in the lanes of one vector: the
    // states' chains of one multiply and one add per sample run together instead of one after another.
    static constexpr int maxSideBySide = 4;

    static void processSideBySide (OnePoleLp* const* filters, T* const* channels, int count, int numSamples) noexcept
    {
        switch (count)
        {
            case 1: filters[0]->processChannel0 (channels[0], numSamples); break;
            case 2: processLanes<2> (filters, channels, numSamples); break;
            case 3: processLanes<3> (filters, channels, numSamples); break;
            case 4: processLanes<4> (filters, channels, numSamples); break;
            default: break;
        }
    }

    T getCoefficient() const noexcept { return coefficient; }
    T getSampleRate() const noexcept { return fs; }
    T getState (int channel) const noexcept { return states[(size_t) channel]; }

private:
    void flushTinyStates() noexcept
    {
        for (auto& s : states)
            if (std::abs (s) <= T (1.0e-8))
                s = 0;
    }

    void processChannel0 (T* samples, int numSamples) noexcept
    {
        auto block = juce::dsp::AudioBlock<T> (&samples, 1, (size_t) numSamples);
        processBlock (block, numSamples);
    }

    // Rows become columns: v[r][c] is v[c][r] afterwards.
    template <typename Vector>
    forcedinline static void transpose (Vector (&v)[maxSideBySide]) noexcept
    {
        const Vector t0 = __builtin_shufflevector (v[0], v[1], 0, 4, 1, 5);
        const Vector t1 = __builtin_shufflevector (v[0], v[1], 2, 6, 3, 7);
        const Vector t2 = __builtin_shufflevector (v[2], v[3], 0, 4, 1, 5);
        const Vector t3 = __builtin_shufflevector (v[2], v[3], 2, 6, 3, 7);
        v[0] = __builtin_shufflevector (t0, t2, 0, 1, 4, 5);
        v[1] = __builtin_shufflevector (t0, t2, 2, 3, 6, 7);
        v[2] = __builtin_shufflevector (t1, t3, 0, 1, 4, 5);
        v[3] = __builtin_shufflevector (t1, t3, 2, 3, 6, 7);
    }

    template <int lanes>
    static void processLanes (OnePoleLp* const* filters, T* const* channels, int numSamples) noexcept
    {
#if ORV_WIDE_REGISTERS
        if (hasWideRegisters && numSamples >= maxSideBySide)
        {
            processLanesWide<lanes> (filters, channels, numSamples);
            return;
        }
#endif

        Lanes<lanes> group (filters, channels);
        group.run (0, numSamples);
        group.finish (filters);
    }

#if ORV_WIDE_REGISTERS
    // The same operations in the processor's three-operand form, which spares the register copies;
    // floats eight samples of each lane at a time first.
    template <int lanes>
    __attribute__ ((target ("avx2"))) static void processLanesWide (OnePoleLp* const* filters, T* const* channels,
                                                                   int numSamples) noexcept
    {
        Lanes<lanes> group (filters, channels);
        auto i = 0;

        if constexpr (std::is_same_v<T, float>)
            i = group.runEightAtATime (numSamples);

        group.run (i, numSamples);
        group.finish (filters);
    }
#endif

    // The compiler's vector type, so that the lanes are put together in registers, not through
    // memory.
    typedef T Vector __attribute__ ((vector_size (maxSideBySide * sizeof (T))));

    // Up to four filters' coefficients and states side by side, one lane each; unused lanes read
    // the first channel and run with zero coefficients.
    template <int lanes>
    struct Lanes
    {
        Vector G {}, keep {}, twoG {}, keepState {}, state {};
        T* samples[maxSideBySide];

        forcedinline Lanes (OnePoleLp* const* filters, T* const* channels) noexcept
        {
            for (int l = 0; l < maxSideBySide; ++l)
                samples[l] = channels[l < lanes ? l : 0];

            for (int l = 0; l < lanes; ++l)
            {
                G[l] = filters[l]->coefficient;
                keep[l] = T (1) - G[l];
                twoG[l] = T (2) * G[l];
                keepState[l] = T (1) - twoG[l];
                state[l] = filters[l]->states[0];
            }
        }

        forcedinline Vector step (const Vector& x) noexcept
        {
            const Vector y = G * x + keep * state;
            state = twoG * x + keepState * state;
            return y;
        }

        // Samples from..numSamples - 1.
        forcedinline void run (int from, int numSamples) noexcept
        {
            // Four samples of each lane at a time, turned into four vectors of one sample of every
            // lane in registers and back, instead of gathered and scattered sample by sample.
            auto i = from;

            for (; i + maxSideBySide <= numSamples; i += maxSideBySide)
            {
                Vector rows[maxSideBySide];

                for (int l = 0; l < maxSideBySide; ++l)
                    std::memcpy (&rows[l], samples[l] + i, sizeof (Vector));

                transpose (rows);

                for (auto& row : rows)
                    row = step (row);

                transpose (rows);

                for (int l = 0; l < lanes; ++l)
                    std::memcpy (samples[l] + i, &rows[l], sizeof (Vector));
            }

            for (; i < numSamples; ++i)
            {
                const auto y = step (Vector { samples[0][i], samples[1][i], samples[2][i], samples[3][i] });

                for (int l = 0; l < lanes; ++l)
                    samples[l][i] = y[l];
            }
        }

#if ORV_WIDE_REGISTERS
        // run's steps for floats eight samples at a time: two groups of four turned round in the
        // two halves of a register, and the products of the input for eight samples at once, where
        // step works them out one sample at a time. Every sum is step's, in its order. Returns how
        // many samples it did.
        __attribute__ ((target ("avx2"))) forcedinline int runEightAtATime (int numSamples) noexcept
        {
            const auto wideG = _mm256_set_m128 ((__m128) G, (__m128) G);
            const auto wideTwoG = _mm256_set_m128 ((__m128) twoG, (__m128) twoG);
            auto s = (__m128) state;
            auto i = 0;

            for (; i + 8 <= numSamples; i += 8)
            {
                __m256 v[maxSideBySide];

                for (int l = 0; l < maxSideBySide; ++l)
                    v[l] = _mm256_loadu_ps (samples[l] + i);

                transposeHalves (v);

                // y = G x + keep s, then s = 2G x + (1 - 2G) s, sample by sample.
                __m128 y[8];

                for (int r = 0; r < maxSideBySide; ++r)
                {
                    const auto gx = _mm256_mul_ps (wideG, v[r]);
                    const auto twoGx = _mm256_mul_ps (wideTwoG, v[r]);

                    y[r] = _mm_add_ps (_mm256_castps256_ps128 (gx), _mm_mul_ps ((__m128) keep, s));
                    s = _mm_add_ps (_mm256_castps256_ps128 (twoGx), _mm_mul_ps ((__m128) keepState, s));
                    y[r + 4] = _mm256_extractf128_ps (gx, 1);
                    v[r] = twoGx;
                }

                for (int r = 0; r < maxSideBySide; ++r)
                {
                    y[r + 4] = _mm_add_ps (y[r + 4], _mm_mul_ps ((__m128) keep, s));
                    s = _mm_add_ps (_mm256_extractf128_ps (v[r], 1), _mm_mul_ps ((__m128) keepState, s));
                }

                for (int r = 0; r < maxSideBySide; ++r)
                    v[r] = _mm256_set_m128 (y[r + 4], y[r]);

                transposeHalves (v);

                for (int l = 0; l < lanes; ++l)
                    _mm256_storeu_ps (samples[l] + i, v[l]);
            }

            state = (Vector) s;
            return i;
        }

        // transpose in each half of the registers at once.
        __attribute__ ((target ("avx2"))) forcedinline static void transposeHalves (__m256 (&v)[maxSideBySide]) noexcept
        {
            const auto t0 = _mm256_unpacklo_ps (v[0], v[1]);
            const auto t1 = _mm256_unpackhi_ps (v[0], v[1]);
            const auto t2 = _mm256_unpacklo_ps (v[2], v[3]);
            const auto t3 = _mm256_unpackhi_ps (v[2], v[3]);
            v[0] = _mm256_shuffle_ps (t0, t2, 0x44);
            v[1] = _mm256_shuffle_ps (t0, t2, 0xee);
            v[2] = _mm256_shuffle_ps (t1, t3, 0x44);
            v[3] = _mm256_shuffle_ps (t1, t3, 0xee);
        }
#endif

        void finish (OnePoleLp* const* filters) const noexcept
        {
            for (int l = 0; l < lanes; ++l)
            {
                filters[l]->states[0] = state[l];
                filters[l]->flushTinyStates();
            }
        }
    };

    T fs = 1000;
    std::array<T, numChannels> states {};
    T coefficient = 0;
    T cutoff = 10;
};

} // namespace orv::orvdsp
