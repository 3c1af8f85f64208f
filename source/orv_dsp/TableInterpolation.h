#pragma once

#include "orv_dsp/WideRegisters.h"

#include <juce_core/juce_core.h>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#if ORV_WIDE_REGISTERS
#include <immintrin.h>
#endif

namespace orv::orvdsp
{

// Linear interpolation in a table of points with a guard point after the last: position x * scale
// falls between point k = (int) (x * scale) and point k + 1.
struct TableInterpolation
{
    static float read (const float* points, float scale, float x) noexcept
    {
        const auto pos = x * scale;
        const auto k = (int) pos;
        return points[k] + (points[k + 1] - points[k]) * (pos - (float) k);
    }

    // read for n values of x, each already in 0..1 or, with limitFirst, limited to 0..1 as
    // juce::jlimit does; out may be in. Eight at a time where the processor
    // has the registers for it, else four at a time where the processor
    // works out four positions at once: only the eight point reads stay one by one, the arithmetic
    // is the same operations in the same order, so every value is the one read gives.
#if defined(__SSE2__) || defined(_M_X64)
    // read at the four positions x * scale in pos, with read's arithmetic in its order.
    forcedinline static __m128 readFour (const float* points, __m128 pos) noexcept
    {
        const auto k = _mm_cvttps_epi32 (pos);
        const auto f = _mm_sub_ps (pos, _mm_cvtepi32_ps (k));

        alignas (16) int index[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (index), k);

        // Each point with the next in one load, then sorted into the four lower and upper points.
        auto pair = [points] (int at)
        { return _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (points + at)); };
        const auto pairs01 = _mm_unpacklo_ps (pair (index[0]), pair (index[1]));
        const auto pairs23 = _mm_unpacklo_ps (pair (index[2]), pair (index[3]));
        const auto low = _mm_movelh_ps (pairs01, pairs23);
        const auto high = _mm_movehl_ps (pairs23, pairs01);
        return _mm_add_ps (low, _mm_mul_ps (_mm_sub_ps (high, low), f));
    }
#endif

    template <bool limitFirst = false>
    static void readBlock (const float* points, float scale, const float* in, float* out, int n) noexcept
    {
        auto i = 0;

#if ORV_WIDE_REGISTERS
        if (hasWideRegisters && n >= 8)
            i = readEightAtATime<limitFirst> (points, scale, in, out, n);
#endif

#if defined(__SSE2__) || defined(_M_X64)
        const auto scales = _mm_set1_ps (scale), ones = _mm_set1_ps (1.0f), zeros = _mm_setzero_ps();

        for (; i + 4 <= n; i += 4)
        {
            auto x = _mm_loadu_ps (in + i);

            // min (1, x) and max (0, that) keep a value that is not a number, as jlimit does.
            if constexpr (limitFirst)
                x = _mm_max_ps (zeros, _mm_min_ps (ones, x));

            _mm_storeu_ps (out + i, readFour (points, _mm_mul_ps (x, scales)));
        }
#endif

        for (; i < n; ++i)
            out[i] = read (points, scale, limitFirst ? juce::jlimit (0.0f, 1.0f, in[i]) : in[i]);
    }

#if ORV_WIDE_REGISTERS
    // readBlock's loop eight at a time with readEight; returns how many values it wrote.
    template <bool limitFirst>
    __attribute__ ((target ("avx2"))) static int readEightAtATime (const float* points, float scale, const float* in,
                                                                  float* out, int n) noexcept
    {
        const auto scales = _mm256_set1_ps (scale), ones = _mm256_set1_ps (1.0f), zeros = _mm256_setzero_ps();
        auto i = 0;

        for (; i + 8 <= n; i += 8)
        {
            auto x = _mm256_loadu_ps (in + i);

            if constexpr (limitFirst)
                x = _mm256_max_ps (zeros, _mm256_min_ps (ones, x));

            _mm256_storeu_ps (out + i, readEight (points, _mm256_mul_ps (x, scales)));
        }

        return i;
    }

    // read at the eight positions x * scale in pos. Most groups of eight lie between the same two
    // points, which two broadcasts fetch; the others go four at a time through readFour, whose
    // plain loads some processors run faster than a gather.
    __attribute__ ((target ("avx2"))) forcedinline static __m256 readEight (const float* points, __m256 pos) noexcept
    {
        const auto k = _mm256_cvttps_epi32 (pos);
        const auto first = _mm_cvtsi128_si32 (_mm256_castsi256_si128 (k));

        if (_mm256_movemask_ps (_mm256_castsi256_ps (_mm256_cmpeq_epi32 (k, _mm256_set1_epi32 (first)))) != 0xff)
            return _mm256_set_m128 (readFour (points, _mm256_extractf128_ps (pos, 1)),
                                    readFour (points, _mm256_castps256_ps128 (pos)));

        const auto f = _mm256_sub_ps (pos, _mm256_cvtepi32_ps (k));
        const auto low = _mm256_broadcast_ss (points + first), high = _mm256_broadcast_ss (points + first + 1);
        return _mm256_add_ps (low, _mm256_mul_ps (_mm256_sub_ps (high, low), f));
    }
#endif
};

} // namespace orv::orvdsp
