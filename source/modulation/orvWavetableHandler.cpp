#include "modulation/orvWavetableHandler.h"

#include "orv_dsp/WideRegisters.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// 2^1.8: half of (2x)^2.8 below the middle.
constexpr double sCurveScale = 3.482202253184496;

float bell (float x)
{
    const auto y = 0.46f - 0.5f * std::cos ((float) twoPi * x) + 0.04f * std::cos (2.0f * (float) twoPi * x);
    return juce::jlimit (0.0f, 1.0f, y);
}

float triangle (float x)
{
    const auto t = 2.0f * x;
    return t <= 1.0f ? t : 2.0f - t;
}

double sCurveUp (double x)
{
    return x < 0.5 ? sCurveScale * std::pow (x, 2.8) : 1.0 - sCurveScale * std::pow (1.0 - x, 2.8);
}
}

orvWavetableHandler::WaveFunction orvWavetableHandler::getWavetableFunc (int number) const
{
    switch (number)
    {
        case 1: return bell;
        case 2:
            return [] (float x)
            {
                const auto u = x + 0.5f;
                return 0.46f - 0.5f * std::cos ((float) twoPi * u) + 0.04f * std::cos (2.0f * (float) twoPi * u);
            };
        case 3: return triangle;
        case 4: return [] (float x) { return triangle (x + 0.5f < 1.0f ? x + 0.5f : x - 0.5f); };
        case 6:
            return [] (float x)
            {
                const auto w = 1.0f - 2.0f * std::abs (x - 0.5f);
                return x <= 0.5f ? std::pow (w, 2.8f) : std::pow (w, 0.3f);
            };
        case 7: return [] (float x) { return x; };
        case 8: return [] (float x) { return (float) sCurveUp ((double) x); };
        case 10: return [] (float x) { return 1.0f - x; };
        case 11: return [] (float x) { return (float) (1.0 - sCurveUp ((double) x)); };
        case 13:
            return [] (float x)
            {
                const auto d = (double) x;
                return (float) (d < 0.35 ? 1.85714 * d : (d < 0.65 ? 1.0 - d : 1.85714 * d - 0.85714));
            };
        case 14:
            return [] (float x)
            {
                const auto d = (double) x;
                return (float) (d < 0.35 ? 1.0 - 1.85714 * d : (d < 0.65 ? d : 1.85714 - 1.85714 * d));
            };
        case 15: return [] (float x) { return x > 0.5f ? 1.0f : 0.0f; };
        case 16: return [] (float x) { return x <= 0.5f ? 1.0f : 0.0f; };
        case 17: return [] (float) { return 1.0f; };
        default: return [] (float) { return 0.0f; };
    }
}

void orvWavetableHandler::fillTable (WaveTable& table, int number) const
{
    // The points where JUCE's LookupTableTransform over 0..1 puts them.
    const auto shape = getWavetableFunc (number);
    constexpr auto last = (float) (tablePoints - 1);

    for (size_t i = 0; i < tablePoints; ++i)
        table.points[i] = shape (juce::jlimit (0.0f, 1.0f, juce::jmap ((float) i, 0.0f, last, 0.0f, 1.0f)));

    table.points[tablePoints] = table.points[tablePoints - 1];
}

namespace
{
// How many of the count phases from p on lie in low..high (high excluded) before the first that
// does not; four at a time where the processor compares four at once.
int countWithin (const float* p, int count, float low, float high) noexcept
{
    auto i = 0;

#if defined(__SSE2__) || defined(_M_X64)
    const auto lowest = _mm_set1_ps (low), highest = _mm_set1_ps (high);
    auto insideAt = [&] (int at)
    {
        const auto v = _mm_loadu_ps (p + at);
        return _mm_movemask_ps (_mm_and_ps (_mm_cmpge_ps (v, lowest), _mm_cmplt_ps (v, highest)));
    };
    auto leadingInside = [] (int inside)
    {
        auto n = 0;

        for (; (inside & 1) != 0; inside >>= 1)
            ++n;

        return n;
    };

    for (; i + 4 <= count; i += 4)
        if (const auto inside = insideAt (i); inside != 0xf)
            return i + leadingInside (inside);

    // The rest as the last four, of which those before i are known to lie inside.
    if (i < count && count >= 4)
    {
        const auto at = count - 4;
        return at + leadingInside (insideAt (at) | ((1 << (i - at)) - 1));
    }
#endif

    while (i < count && p[i] >= low && p[i] < high)
        ++i;

    return i;
}

#if ORV_WIDE_REGISTERS
// countWithin eight at a time.
__attribute__ ((target ("avx2"))) int countWithinWide (const float* p, int count, float low, float high) noexcept
{
    const auto lowest = _mm256_set1_ps (low), highest = _mm256_set1_ps (high);
    auto i = 0;

    for (; i + 8 <= count; i += 8)
    {
        const auto v = _mm256_loadu_ps (p + i);
        const auto inside = _mm256_movemask_ps (
            _mm256_and_ps (_mm256_cmp_ps (v, lowest, _CMP_GE_OQ), _mm256_cmp_ps (v, highest, _CMP_LT_OQ)));

        if (inside != 0xff)
            return i + __builtin_ctz ((unsigned int) ~inside);
    }

    // The rest as the last eight, of which those before i are known to lie inside.
    if (i < count && count >= 8)
    {
        const auto at = count - 8;
        const auto v = _mm256_loadu_ps (p + at);
        const auto inside = _mm256_movemask_ps (_mm256_and_ps (_mm256_cmp_ps (v, lowest, _CMP_GE_OQ),
                                                               _mm256_cmp_ps (v, highest, _CMP_LT_OQ)))
            | ((1 << (i - at)) - 1);
        return at + __builtin_ctz ((unsigned int) ~inside);
    }

    return i + countWithin (p + i, count - i, low, high);
}
#endif

int countWithinFast (const float* p, int count, float low, float high) noexcept
{
#if ORV_WIDE_REGISTERS
    if (orv::orvdsp::hasWideRegisters)
        return countWithinWide (p, count, low, high);
#endif

    return countWithin (p, count, low, high);
}

// The end of the run from sample k of phases that never fall: the first sample after k at or above
// high, or k + 1 when the next lies below low; countWithin's end. Guessed from the mean step and
// put right by the samples on either side.
int risingRunEnd (const float* p, int k, int n, float low, float high, float meanStep) noexcept
{
    if (k + 1 >= n || p[k + 1] < low)
        return k + 1;

    auto end = n;

    if (meanStep > 0.0f)
        end = k + 1 + (int) juce::jlimit (0.0f, (float) (n - k - 1), (high - p[k]) / meanStep);

    while (end > k + 1 && p[end - 1] >= high)
        --end;

    while (end < n && p[end] < high)
        ++end;

    return end;
}

// out[i] = first + slope * (p[i] - from) for n values; out may be p.
void writeLine (const float* p, float* out, int n, float first, float slope, float from) noexcept
{
    auto i = 0;

#if defined(__SSE2__) || defined(_M_X64)
    if (n >= 4)
    {
        const auto firsts = _mm_set1_ps (first), slopes = _mm_set1_ps (slope), froms = _mm_set1_ps (from);
        auto lineAt = [&] (int at)
        { return _mm_add_ps (firsts, _mm_mul_ps (slopes, _mm_sub_ps (_mm_loadu_ps (p + at), froms))); };

        // The last four are worked out before anything is written, then written over the rest.
        const auto last = lineAt (n - 4);

        for (; i < n - 4; i += 4)
            _mm_storeu_ps (out + i, lineAt (i));

        _mm_storeu_ps (out + n - 4, last);
        return;
    }
#endif

    for (; i < n; ++i)
        out[i] = first + slope * (p[i] - from);
}

#if ORV_WIDE_REGISTERS
// writeLine eight at a time.
__attribute__ ((target ("avx2"))) void writeLineWide (const float* p, float* out, int n, float first, float slope,
                                                      float from) noexcept
{
    if (n < 8)
    {
        writeLine (p, out, n, first, slope, from);
        return;
    }

    const auto firsts = _mm256_set1_ps (first), slopes = _mm256_set1_ps (slope), froms = _mm256_set1_ps (from);

    // The last eight are worked out before anything is written, then written over the rest.
    const auto last =
        _mm256_add_ps (firsts, _mm256_mul_ps (slopes, _mm256_sub_ps (_mm256_loadu_ps (p + n - 8), froms)));

    for (int i = 0; i < n - 8; i += 8)
        _mm256_storeu_ps (
            out + i, _mm256_add_ps (firsts, _mm256_mul_ps (slopes, _mm256_sub_ps (_mm256_loadu_ps (p + i), froms))));

    _mm256_storeu_ps (out + n - 8, last);
}
#endif

void writeLineFast (const float* p, float* out, int n, float first, float slope, float from) noexcept
{
#if ORV_WIDE_REGISTERS
    if (orv::orvdsp::hasWideRegisters)
    {
        writeLineWide (p, out, n, first, slope, from);
        return;
    }
#endif

    writeLine (p, out, n, first, slope, from);
}
}

void orvWavetableHandler::readBlock (const WaveTable& table, const float* phases, float* out, int numSamples,
                                     bool rising) noexcept
{
    constexpr auto scale = (float) (tablePoints - 1);
    const auto* points = table.points.data();
    auto limited = limitPhase;
    const auto meanStep =
        rising && numSamples > 1 ? (phases[numSamples - 1] - phases[0]) / (float) (numSamples - 1) : 0.0f;

    for (int k = 0; k < numSamples;)
    {
        const auto cell = (float) (int) (limited (phases[k]) * scale);
        const auto low = cell / scale, high = (cell + 1.0f) / scale;

        // The run goes on from the first sample while the phases stay in the cell.
        const auto end = rising ? risingRunEnd (phases, k, numSamples, low, high, meanStep)
                                : k + 1 + countWithinFast (phases + k + 1, numSamples - k - 1, low, high);

        if (end - k < 4)
        {
            for (; k < end; ++k)
                out[k] = readLimited (points, limited (phases[k]));
            continue;
        }

        // The line through the run's first and last samples, as the table gives them.
        const auto firstPhase = limited (phases[k]);
        const auto lastPhase = limited (phases[end - 1]);
        const auto first = readLimited (points, firstPhase);
        const auto slope =
            lastPhase > firstPhase ? (readLimited (points, lastPhase) - first) / (lastPhase - firstPhase) : 0.0f;

        out[k] = first + slope * (limited (phases[k]) - firstPhase);

        // After the first, the run's phases lie in the cell, inside 0..1 below the last cell: the
        // limit leaves them as they are.
        if (cell < scale)
        {
            writeLineFast (phases + k + 1, out + k + 1, end - k - 1, first, slope, firstPhase);
            k = end;
        }
        else
        {
            for (++k; k < end; ++k)
                out[k] = first + slope * (limited (phases[k]) - firstPhase);
        }
    }
}
