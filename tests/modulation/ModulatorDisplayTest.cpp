#include "modulation/OrvMod2_LfoEngine.h"
#include "modulation/OrvMod2_ProbLfoEngine.h"
#include "modulation/OrvMod2_SahEngine.h"
#include "support/KindRenderer.h"

#include <gtest/gtest.h>

namespace
{
    // Rendered sample by sample, a kind posts at the first sample and then once a period, the value
    // of the sample where the period ran out, lowered by at most 0.00001.
    template <typename Renderer>
    void expectPostsEvery (Renderer& kind, int period)
    {
        std::vector<juce::int64> postedAt;

        while (kind.rendered < 10 * period + 1)
        {
            const auto posts = kind.display.getPostCount (0);
            kind.renderBlock (1);

            if (kind.display.getPostCount (0) == posts)
                continue;

            const auto value = kind.display.getLastPost (0);
            EXPECT_LE (value, (double) kind.last());
            EXPECT_GE (value, (double) kind.last() - 0.00001);
            postedAt.push_back (kind.rendered - 1);
        }

        EXPECT_EQ (kind.engine.getDisplayPeriod(), period);
        ASSERT_EQ (postedAt.size(), 11u);
        for (size_t i = 0; i < postedAt.size(); ++i)
            EXPECT_EQ (postedAt[i], (juce::int64) i * period);

        // In longer blocks a post shows the sample inside the block where the period ran out.
        kind.render (5000, 512);
        const auto value = kind.display.getLastPost (0);
        const auto block = kind.output.end() - 512;
        EXPECT_TRUE (std::any_of (block, kind.output.end(), [value] (float y) { return value <= y && value >= y - 0.00001; }));
    }
}

TEST (ModulatorDisplay, EachKindPostsAValueAHairBelowItsOutputEveryPeriod)
{
    KindRenderer<OrvMod2_LfoEngine, LfoData> lfo;
    lfo.set ("_lfo_rate", 1.0f);
    expectPostsEvery (lfo, 667); // 13.9 ms at 48 kHz

    KindRenderer<OrvMod2_ProbLfoEngine, ProbLfoData> probLfo;
    probLfo.set ("_plfo_rate", 1.0f);
    expectPostsEvery (probLfo, 864); // 18 ms

    KindRenderer<OrvMod2_SahEngine, SahData> sah;
    sah.set ("_sah_dstrate", 1.0f);
    expectPostsEvery (sah, 571); // 11.9 ms
}
