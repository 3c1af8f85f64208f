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
        // Every post is a change.
        const auto before = kind.display[0].get();
        kind.renderBlock (1);
        const auto value = kind.display[0].get();

        if (value == before)
            continue;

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
    const auto value = kind.display[0].get();
    const auto block = kind.output.end() - 512;
    EXPECT_TRUE (
        std::any_of (block, kind.output.end(), [value] (float y) { return value <= y && value >= y - 0.00001; }));
}
}

TEST (ModulatorKinds, EachPostsADisplayValueAHairBelowItsOutputEveryPeriod)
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

TEST (ModulatorKinds, ALongerBlockGrowsTheKindsWithoutRestartingThem)
{
    // A host that sends more than it announced: every sample of the longer block is rendered and the
    // phases run on.
    KindRenderer<OrvMod2_LfoEngine, LfoData> lfo;
    lfo.set ("_lfo_wave", 3.0f);
    lfo.set ("_lfo_jit", 0.5f);
    lfo.engine.setRandomSeed (7); // a jitter line that ends at 0 would hide the rendered block
    lfo.prepare (48000.0, 64);
    lfo.render (6400, 64);
    const auto phase = lfo.engine.getPhasor().getPhase();

    juce::dsp::ProcessSpec longer { 48000.0, 4096, 1 };
    lfo.engine.prepareLongerBlocks (longer);
    EXPECT_EQ (lfo.engine.getPhasor().getPhase(), phase);
    lfo.render (4096, 4096);
    EXPECT_GT (lfo.output.back(), 0.0f);

    KindRenderer<OrvMod2_ProbLfoEngine, ProbLfoData> probLfo;
    probLfo.prepare (48000.0, 64);
    probLfo.render (6400, 64);
    const auto probPhase = probLfo.engine.getPhasor().getPhase();
    probLfo.engine.prepareLongerBlocks (longer);
    EXPECT_EQ (probLfo.engine.getPhasor().getPhase(), probPhase);
    probLfo.render (4096, 4096);

    KindRenderer<OrvMod2_SahEngine, SahData> sah;
    sah.set ("_sah_dstrate", 1.0f);
    sah.prepare (48000.0, 64);
    sah.render (6400, 64);
    const auto held = sah.last();
    sah.engine.prepareLongerBlocks (longer);
    EXPECT_GT (sah.engine.getSourcePhasor().getPhase(), 0.0);
    sah.render (4096, 4096);
    EXPECT_EQ (sah.output[6400], held) << "the held value runs on";
    EXPECT_GE (changesOf ({ sah.output.begin() + 6400, sah.output.end() }).size(), 1u);
}
