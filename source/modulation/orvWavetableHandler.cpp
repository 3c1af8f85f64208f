#include "modulation/orvWavetableHandler.h"

#include <cmath>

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
    table.initialise (getWavetableFunc (number), 0.0f, 1.0f, tablePoints);
}

void orvWavetableHandler::readBlock (const WaveTable& table, const float* phases, float* out, int numSamples) noexcept
{
    constexpr auto scale = (float) (tablePoints - 1);
    auto limited = [] (float phase) { return phase >= 0.0f ? (phase <= 1.0f ? phase : 1.0f) : 0.0f; };

    for (int k = 0; k < numSamples;)
    {
        const auto cell = (float) (int) (limited (phases[k]) * scale);
        const auto low = cell / scale, high = (cell + 1.0f) / scale;
        // Most often the whole rest of the block stays in the cell: checked by its lowest and highest
        // phase, which JUCE finds with vector instructions, before a scan for the run's end.
        const auto range = juce::FloatVectorOperations::findMinAndMax (phases + k, numSamples - k);
        auto end = range.getStart() >= low && range.getEnd() < high ? numSamples : k + 1;

        while (end < numSamples && phases[end] >= low && phases[end] < high)
            ++end;

        if (end - k < 4)
        {
            for (; k < end; ++k)
                out[k] = read (table, phases[k]);
            continue;
        }

        // The line through the run's first and last samples, as the table gives them.
        const auto firstPhase = limited (phases[k]);
        const auto lastPhase = limited (phases[end - 1]);
        const auto first = read (table, firstPhase);
        const auto slope = lastPhase > firstPhase ? (read (table, lastPhase) - first) / (lastPhase - firstPhase) : 0.0f;

        for (; k < end; ++k)
            out[k] = first + slope * (limited (phases[k]) - firstPhase);
    }
}
