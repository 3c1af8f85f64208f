#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The phases a master clock renders from a start phase, sum after sum of its increment, each wrapped
// on its own, handed out in runs instead of one by one. Within one binade of the running sum every
// addition rounds the increment to the same multiple of the binade's spacing, so a run of phases is
// first + j x step, exactly the values the sample-by-sample sum gives. A run keeps one whole part,
// so its phases never fall. Where that rule cannot be shown (a sum near 0, a rounding tie, a binade
// boundary, a value that is not finite) a run holds one sum, computed as the clock computes it.
class PhaseRamp
{
public:
    struct Run
    {
        double first = 0.0;
        double step = 0.0;
        double whole = 0.0;
        int count = 0;

        // The phase of the run's j-th sample, 0 <= j < count.
        double phaseAt (int j) const noexcept { return (first + (double) j * step) - whole; }

        // The first sample j >= from at which rule holds, count if none. rule must stay true once true
        // as the phase rises; threshold is the phase at which it is expected to turn true, and only
        // saves the samples before it from being tried.
        template <typename Rule>
        int firstWhere (int from, double threshold, Rule&& rule) const
        {
            if (from >= count || rule (phaseAt (from)))
                return from;

            if (! (step > 0.0))
                return count;

            const auto estimate = std::ceil ((threshold - (first - whole)) / step);
            auto j = estimate >= (double) count ? count : (estimate > (double) from + 1.0 ? (int) estimate : from + 1);

            while (j > from + 1 && rule (phaseAt (j - 1)))
                --j;

            while (j < count && ! rule (phaseAt (j)))
                ++j;

            return j;
        }
    };

    PhaseRamp (double startPhase, double increment) noexcept
        : inc (increment)
        , next (startPhase + increment)
    {
    }

    // Whether the sums still to come carry a whole part, so that summing afresh from the phase handed
    // out would round differently; while they have none, a phase is its sum and a fresh start changes
    // nothing.
    bool sumsCarryWholePart() const noexcept { return std::trunc (next) != 0.0; }

    // The next run, of at most maxCount samples (maxCount >= 1).
    Run take (int maxCount) noexcept
    {
        Run run { next, 0.0, std::trunc (next), 1 };

        if (maxCount > 1 && std::isfinite (next) && std::isfinite (inc) && inc >= 0.0)
        {
            if (inc == 0.0)
                run.count = maxCount;
            else if (next >= std::numeric_limits<double>::min())
                widen (run, maxCount);
        }

        next = (run.first + (double) (run.count - 1) * run.step) + inc;
        return run;
    }

private:
    // The binary exponent of a positive normal number, or of infinity (1024), read from its bits.
    static int exponentOf (double x) noexcept
    {
        std::uint64_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        return (int) ((bits >> 52) & 0x7ff) - 1023;
    }

    // 2 to the power p, for -1022 <= p <= 1023.
    static double powerOfTwo (int p) noexcept
    {
        const auto bits = (std::uint64_t) (p + 1023) << 52;
        double x;
        std::memcpy (&x, &bits, sizeof x);
        return x;
    }

    void widen (Run& run, int maxCount) const noexcept
    {
        const auto v = run.first;
        const auto e = exponentOf (v);
        const auto w = v + inc;

        // Beyond those bounds the binade's scale has no normal power of two.
        if (e > 52 || e - 52 < -1022 || exponentOf (w) != e)
            return;

        const auto d = w - v;

        // An increment below half the spacing leaves the sum where it is.
        if (d == 0.0)
        {
            run.count = maxCount;
            return;
        }

        const auto scale = powerOfTwo (52 - e);
        const auto spacing = powerOfTwo (e - 52);

        if (std::abs (inc - d) == 0.5 * spacing)
            return;

        // In units of the binade's spacing: the run ends at the binade's top or before the next whole number.
        // Scaling by a power of two is exact here.
        const auto units = [scale] (double x) { return (std::int64_t) (x * scale); };
        auto last = ((std::int64_t) 1 << 53) - 1;
        if (e >= 0)
            last = std::min (last, units (run.whole + 1.0) - 1);

        const auto more = (last - units (v)) / units (d);
        run.step = d;
        run.count = (int) std::min ((std::int64_t) maxCount, 1 + more);
    }

    double inc;
    double next;
};

// Samples a clock has still to sum its phase over, at the increment they ran at: where its position
// provably cannot change, a clock leaves them unsummed until it needs the phase.
struct UnsummedSamples
{
    int count = 0;
    double increment = 0.0;

    // The phase after the count sums from start, as the clock would have summed them.
    double phaseAfter (double start) const noexcept
    {
        PhaseRamp ramp (start, increment);
        auto phase = start;

        for (int sample = 0; sample < count;)
        {
            const auto run = ramp.take (count - sample);
            phase = run.phaseAt (run.count - 1);
            sample += run.count;
        }

        return phase;
    }
};
